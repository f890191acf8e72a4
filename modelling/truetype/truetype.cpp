// The truetype module as the host sees it: the entry function, the string loader, the four exports
// and the descriptor of its one class.
#include "truetype.h"

#include "pluginexports.h"
#include "truetypebezfont.h"
#include "resource.h"

HINSTANCE hInstance = nullptr;
TrueTypeBezFontClassDesc trueTypeBezFontDesc;

namespace {
TCHAR textBuffer[256];
}

const TCHAR* LoadResText(int id) {
    if (!hInstance) return nullptr;
    return LoadString(hInstance, id, textBuffer, sizeof textBuffer) > 0 ? textBuffer : nullptr;
}

const TCHAR* TrueTypeBezFontClassDesc::GetClassNameText() { return LoadResText(IDS_CLASS_NAME); }

const TCHAR* TrueTypeBezFontClassDesc::GetCategoryText() { return LoadResText(IDS_CATEGORY); }

// The handle is all the entry function keeps: this module initialises no controls.
PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD, LPVOID) {
    hInstance = hinstDLL;
    return TRUE;
}

PLUGIN_EXPORT const TCHAR* LibDescription() { return LoadResText(IDS_LIB_DESCRIPTION); }

PLUGIN_EXPORT int LibNumberClasses() { return 1; }

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i) { return i == 0 ? &trueTypeBezFontDesc : nullptr; }

PLUGIN_EXPORT ULONG LibVersion() { return PluginApiVersion; }
