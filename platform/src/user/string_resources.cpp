// LoadString. A size of 0 gives a read-only pointer to the string itself, as documented.
#include <cstring>

#include "resource_registry.h"
#include "text_copy.h"

using namespace headless;

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    if (!buffer || size < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const rc::String* string = findString(instance, id);
    if (!string) {
        // A size of 0 means the buffer is room for a pointer, so no terminator is written then.
        if (size > 0)
            buffer[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    if (size == 0) {
        // Copies the pointer's own bytes, which needs no alignment of buffer. The length is
        // returned because it, not a terminator, bounds the text.
        const char* text = string->text;
        std::memcpy(buffer, &text, sizeof(text));
        return static_cast<int>(string->length);
    }
    return copyTruncated(std::string(string->text, string->length), buffer, size);
}
