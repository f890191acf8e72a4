/*
 * Settles on the first entry call whether the plug-in may go on: the resource module is loaded
 * from the plug-in's own folder and accepted only if both file versions match. The outcome stays
 * in file-level flags, so later calls neither load nor compare again. The plug-in handle is stored
 * first because the resource module's path is derived from it.
 */
#include "ResourceCheck.h"

#include <string>

#include <commctrl.h>

#include "ModuleHandles.h"
#include "PanoramaStrings.h"
#include "customcontrols.h"

HINSTANCE PluginModule = nullptr;
HMODULE ResourceModule = nullptr;

namespace {

// Tried without passed is a lasting refusal; both false means the first call is still to come.
bool resourceCheckTried = false;
bool resourceCheckPassed = false;
bool commonControlsInitialised = false;

// Drive and folder of the plug-in, then the resource module's base name and "dll".
std::string ResourceModulePath(const char* baseName)
{
    // One byte longer than the size passed on, so a path that is cut short still ends in a zero.
    char path[MAX_PATH + 1] = {};
    GetModuleFileName(PluginModule, path, MAX_PATH);
    std::string folder(path);
    size_t slash = folder.find_last_of("\\/");
    // The + 1 keeps the separator; a path without one gives an empty folder, leaving LoadLibrary
    // to its search order.
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return folder + baseName + ".dll";
}

std::string ModulePath(HMODULE module)
{
    char path[MAX_PATH + 1] = {};
    GetModuleFileName(module, path, MAX_PATH);
    return path;
}

}  // namespace

BOOL PluginModuleEntry(HINSTANCE module, DWORD reason, LPVOID)
{
    PluginModule = module;
    if (!commonControlsInitialised) {
        InitCommonControls();
        commonControlsInitialised = true;
    }
    if (resourceCheckTried && !resourceCheckPassed)
        return FALSE;
    if (!resourceCheckTried) {
        ResString baseName(StringResourceModuleName);
        ResourceModule = LoadLibrary(ResourceModulePath(baseName.Text()).c_str());
        resourceCheckTried = true;
        // Without a module the passed flag keeps its initial false, so a failed load and a version
        // mismatch share the branch below.
        if (ResourceModule) {
            resourceCheckPassed = CompareFileVersions(ModulePath(PluginModule).c_str(),
                                                      ModulePath(ResourceModule).c_str()) == 1;
            InitCustomControls(ResourceModule);
        }
        if (!resourceCheckPassed) {
            ResString text(StringLoadFailure);
            ResString caption(StringLoadFailureCaption);
            MessageBox(nullptr, text.Text(), caption.Text(), MB_ICONINFORMATION);
            if (ResourceModule) {
                FreeLibrary(ResourceModule);
                ResourceModule = nullptr;
            }
            return FALSE;
        }
    }
    if (reason == DLL_PROCESS_DETACH && ResourceModule) {
        FreeLibrary(ResourceModule);
        ResourceModule = nullptr;
    }
    return TRUE;
}
