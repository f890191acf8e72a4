// The root of the host's plug-in object classes: identity, sub-animatables, AppData, the flag word
// and deletion. The host deletes an instance only through DeleteThis, so a module frees what it
// allocated.
//
// The flag word (SetAFlag, ClearAFlag, TestAFlag) is 32 bits, all clear in a new object:
// - A_OBJ_CREATING (0x20) and A_HELD (0x1000) have a meaning the host defines but are the object's
//   to keep: an object sets A_OBJ_CREATING when it is made and clears it when its first editing
//   ends; it sets A_HELD once it has put the undo record of a drag, and that record clears it when
//   the hold ends, so one drag makes one record. The host never writes either bit.
// - A_PLUGIN1 to A_PLUGIN4 (0x10000000 to 0x80000000) are free for an object's own use; the host
//   gives them no meaning.
// - Every other bit (A_HOST_RESERVED) belongs to the host's own bookkeeping of evaluation,
//   notification and its views; an object leaves them alone. The stand-in sets none of them.
#pragma once

#include <cstdint>
#include <memory>

#include "appdata.h"
#include "classid.h"
#include "cstr.h"
#include "hostapi.h"
#include "superclass.h"
#include "wintypes.h"

constexpr DWORD A_OBJ_CREATING = 0x20;
constexpr DWORD A_HELD = 0x1000;
constexpr DWORD A_PLUGIN1 = 0x10000000;
constexpr DWORD A_PLUGIN2 = 0x20000000;
constexpr DWORD A_PLUGIN3 = 0x40000000;
constexpr DWORD A_PLUGIN4 = 0x80000000;
constexpr DWORD A_HOST_RESERVED = ~(A_OBJ_CREATING | A_HELD | A_PLUGIN1 | A_PLUGIN2 | A_PLUGIN3 | A_PLUGIN4);

class HOST_API Animatable {
public:
    Animatable();
    virtual ~Animatable();
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;

    virtual void GetClassName(CStr& name) { name = ""; }
    virtual Class_ID ClassID() { return Class_ID(0, 0); }
    virtual SClass_ID SuperClassID() = 0;
    virtual void DeleteThis() { delete this; }
    virtual int NumSubs() { return 0; }
    virtual Animatable* SubAnim(int) { return nullptr; }
    virtual CStr SubAnimName(int) { return CStr(""); }

    // AppData: the host takes a block allocated with malloc and frees it with free.
    void AddAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sbid, uint32_t len, void* data);
    AppDataChunk* GetAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sbid);
    int RemoveAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sbid);
    void ClearAllAppData();
    AppDataStore& AppData() { return appData; }

    // The flag word: set or clear the bits of mask; TestAFlag answers 1 when any of them is set.
    void SetAFlag(DWORD mask) { aflag |= mask; }
    void ClearAFlag(DWORD mask) { aflag &= ~mask; }
    int TestAFlag(DWORD mask) const { return (aflag & mask) != 0; }

    // Shared flag that turns false when the object is destroyed; lets the host notice a deletion
    // that happened inside a call it made. Made when first asked for.
    std::shared_ptr<bool> AliveToken() const;

private:
    AppDataStore appData;
    mutable std::shared_ptr<bool> alive;
    DWORD aflag = 0;
};

