// The static object through which the host sees one plug-in class. A module keeps one per class
// and hands it out from LibClassDesc; the host never deletes it. The operations that most classes
// answer the same way have the host's usual answers here.
#pragma once

#include "classid.h"
#include "hostapi.h"
#include "superclass.h"
#include "wintypes.h"

class Interface;

class HOST_API PluginClassDescriptor {
public:
    virtual int IsPublicClass() = 0;
    // A new instance, owned by the host from then on; loading says it is being read from a scene.
    // An instance of a class derived from Animatable is handed out as its Animatable*, so the
    // host casts the result back to Animatable* and no further.
    virtual void* CreateInstanceForHost(BOOL loading = FALSE) = 0;
    // A class that runs its own creation mode answers non-zero.
    virtual int BeginCustomCreation(Interface*) { return 0; }
    virtual int EndCustomCreation(Interface*) { return 0; }
    virtual const TCHAR* GetClassNameText() = 0;
    virtual SClass_ID GetSuperClassCode() = 0;
    virtual Class_ID GetClassIdentifier() = 0;
    virtual const TCHAR* GetCategoryText() = 0;
    virtual BOOL MayCreate(Interface*) { return TRUE; }
    virtual BOOL HasClassOptions() { return FALSE; }
    virtual void EditClassOptions(HWND) {}
    // fileReset: the host is starting a new scene.
    virtual void ResetClassDefaults(BOOL) {}
    virtual int ExtraCommandCount() { return 0; }
    virtual int RunExtraCommand(int) { return 0; }
    virtual ULONG_PTR ExtraQuery(int, ULONG_PTR, ULONG_PTR) { return 0; }

protected:
    ~PluginClassDescriptor() = default;
};
