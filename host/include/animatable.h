// The root of the host's plug-in object classes: identity, sub-animatables, AppData and deletion.
// The host deletes an instance only through DeleteThis, so a module frees what it allocated.
#pragma once

#include <cstdint>
#include <memory>

#include "appdata.h"
#include "classid.h"
#include "cstr.h"
#include "hostapi.h"
#include "superclass.h"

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

    // Shared flag that turns false when the object is destroyed; lets the host notice a deletion
    // that happened inside a call it made.
    std::shared_ptr<bool> AliveToken() const { return alive; }

private:
    AppDataStore appData;
    std::shared_ptr<bool> alive;
};

