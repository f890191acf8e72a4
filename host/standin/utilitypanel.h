// The stand-in's utility panel: the utility open now, opened and closed as the user would pick
// and leave it. Opening one first closes the one open; closing calls EndEditParams and then
// DeleteThis. The panel has no list of its own: the shell finds utilities in the class registry.
#pragma once

#include "hostapi.h"
#include "interface.h"
#include "utilityplugin.h"

namespace standin {

HOST_API void OpenUtility(Interface* ip, UtilityPluginBase* utility);
HOST_API void CloseUtility(Interface* ip);
// The utility open now, null for none.
HOST_API UtilityPluginBase* OpenedUtility(Interface* ip);

}  // namespace standin
