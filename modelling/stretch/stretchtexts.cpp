/*
 * Loads the stretch module's texts from the string resources, most of them once into a buffer
 * each, parameter names anew into one buffer that the next LoadParamName overwrites.
 */
#include "resource.h"
#include "stretch.h"

OnceText descriptionText(IDS_LIB_DESCRIPTION);
OnceText modClassNameText(IDS_CLASS_NAME);
OnceText warpClassNameText(IDS_CLASS_NAME);
OnceText categoryText(IDS_CATEGORY);
OnceText writtenClassNameText(IDS_CLASS_NAME);
OnceText modObjectNameText(IDS_OBJECT_NAME);
OnceText warpObjectNameText(IDS_OBJECT_NAME);
OnceText pageTitleText(IDS_PARAMETERS);

namespace {
TCHAR nameBuffer[1024];
}

const TCHAR* OnceText::Get() {
    if (!loaded) {
        LoadString(hInstance, id, buffer, sizeof buffer);
        loaded = 1;
    }
    return buffer;
}

const TCHAR* LoadParamName(int id) {
    // Cleared first, so that a number without a string gives an empty name.
    nameBuffer[0] = 0;
    LoadString(hInstance, id, nameBuffer, sizeof nameBuffer);
    return nameBuffer;
}
