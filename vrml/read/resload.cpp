/*
 * Stores the module handle and loads string-table texts through it into a buffer that each call
 * overwrites.
 */
#include "resload.h"

#include "kit/moduleinstance.h"
#include "windows.h"

namespace {

char altTextBuffer[256];

}  // namespace

void SetModuleInstance(HINSTANCE instance) {
    hInstance = instance;
}

HINSTANCE ModuleInstance() {
    return hInstance;
}

const char* LoadResTextAlt(int id) {
    if (!hInstance) {
        return nullptr;
    }
    // LoadString cuts longer texts to 255 characters and returns 0 when nothing was loaded.
    return LoadString(hInstance, static_cast<UINT>(id), altTextBuffer, sizeof altTextBuffer) > 0 ? altTextBuffer
                                                                                                 : nullptr;
}
