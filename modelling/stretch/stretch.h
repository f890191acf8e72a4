// Module-wide state of the stretch module: its handle (the kit's, and a second variable with the
// same handle), its descriptors and its texts. Each text of the module's frame has a loader of its own that loads it
// once into its own 256-byte buffer and hands out that buffer from then on.
#pragma once

#include "kit/classrow.h"
#include "kit/moduleinstance.h"
#include "windows.h"

extern HINSTANCE hModule;

// The modifier and its space-warp form.
extern kit::RowDescriptor stretchModDesc;
extern kit::RowDescriptor stretchWarpDesc;

class OnceText {
public:
    explicit OnceText(int id) : id(id) {}
    const TCHAR* Get();

private:
    int id;
    int loaded = 0;
    TCHAR buffer[256] = {};
};

// The uses, one loader each.
extern OnceText descriptionText;
extern OnceText modClassNameText;
extern OnceText warpClassNameText;
extern OnceText categoryText;
extern OnceText writtenClassNameText;
extern OnceText modObjectNameText;
extern OnceText warpObjectNameText;
extern OnceText pageTitleText;

inline const TCHAR* LoadResTextOnce(OnceText& text) {
    return text.Get();
}

// A parameter name loaded anew into the module's one 1024-byte name buffer.
const TCHAR* LoadParamName(int id);
