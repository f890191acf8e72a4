// The host's utility plug-ins (super-class 0x1020): objects that the utility panel opens one at a
// time. Picking a utility calls its BeginEditParams, where it adds its rollup pages to the command
// panel; leaving it, or picking another, calls EndEditParams, where it takes them away. The utility
// panel itself (IUtil) lets a utility close itself.
#pragma once

#include "cstr.h"
#include "hostapi.h"

class Interface;

class HOST_API IUtil {
public:
    virtual ~IUtil() = default;
    // Leaves the open utility: its EndEditParams runs and the panel shows none.
    virtual void CloseUtility() = 0;
};

class HOST_API UtilityPluginBase {
public:
    virtual ~UtilityPluginBase() = default;
    virtual void BeginEditParams(Interface* ip, IUtil* iu) = 0;
    virtual void EndEditParams(Interface* ip, IUtil* iu) = 0;
    virtual void SelectionSetChanged(Interface*, IUtil*) {}
    // The panel is done with the object: a utility made afresh frees itself, a static one does not.
    virtual void DeleteThis() = 0;
    // The text given on the host's command line for this utility.
    virtual void SetStartupParam(CStr) {}
};
