/*
 * Loads string resources into one static buffer, which each successful load overwrites.
 */
#include "kit/moduleinstance.h"

namespace {

TCHAR textBuffer[256];

}  // namespace

const TCHAR* LoadResText(int id) {
    if (!hInstance) {
        return nullptr;
    }
    return LoadString(hInstance, id, textBuffer, sizeof textBuffer) > 0 ? textBuffer : nullptr;
}
