// The C runtime's path splitting. Separators and dots are single bytes that never occur inside a
// multibyte character, so the scan goes byte by byte.
#include <cstring>

#include "tchar.h"

namespace {

// Copies count bytes into a buffer of size bytes, cut so that no character loses its tail.
void CopyPart(char* out, size_t size, const char* from, size_t count)
{
    if (!out)
        return;
    if (count >= size) {
        count = size - 1;
        while (count > 0 && (static_cast<unsigned char>(from[count]) & 0xC0) == 0x80)
            --count;
    }
    std::memcpy(out, from, count);
    out[count] = '\0';
}

}  // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext)
{
    if (!path)
        path = "";
    const size_t length = std::strlen(path);
    const size_t driveEnd = length >= 2 && path[1] == ':' ? 2 : 0;
    size_t dirEnd = driveEnd;
    for (size_t i = driveEnd; i < length; ++i)
        if (path[i] == '\\' || path[i] == '/')
            dirEnd = i + 1;
    size_t nameEnd = length;
    for (size_t i = length; i > dirEnd; --i)
        if (path[i - 1] == '.') {
            nameEnd = i - 1;
            break;
        }
    CopyPart(drive, _MAX_DRIVE, path, driveEnd);
    CopyPart(dir, _MAX_DIR, path + driveEnd, dirEnd - driveEnd);
    CopyPart(fname, _MAX_FNAME, path + dirEnd, nameEnd - dirEnd);
    CopyPart(ext, _MAX_EXT, path + nameEnd, length - nameEnd);
}
