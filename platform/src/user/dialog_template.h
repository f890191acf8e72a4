// A dialog template as the dialog engine reads it, from a module's resources or from memory.
#pragma once

#include <string>
#include <vector>

#include "headless_resources.h"
#include "windows.h"

namespace headless {

struct DialogItemTemplate {
    std::string className;
    std::string text;
    WORD textId = 0;  // when the text is a resource id (an ICON control)
    bool textIsId = false;
    DWORD id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::string className;
    std::string menuName;
    WORD menuId = 0;
    std::vector<DialogItemTemplate> items;
};

DialogTemplate templateFromResource(const rc::Dialog& dialog);
// Reads a DLGTEMPLATE or DLGTEMPLATEEX in the real platform's memory layout.
DialogTemplate templateFromMemory(const DLGTEMPLATE* memory);

// Runs a modal dialog that the platform builds itself (the common dialogs) as DialogBoxParam
// runs one from resources, with its driver; templateId is what GetDialogTemplateId answers.
INT_PTR runDialogTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner,
                          DLGPROC procedure, LPARAM initParam, int templateId);

}  // namespace headless
