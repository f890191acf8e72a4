// The C runtime's file calls on mapped names.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <string>

#include "headless.h"
#include "tchar.h"

FILE* _tfopen(const TCHAR* fileName, const TCHAR* mode)
{
    if (!fileName || !mode)
        return nullptr;
    std::string linuxMode;
    // The text flag is dropped, so "rt" opens as "r".
    for (const char* c = mode; *c; ++c)
        if (*c != 't')
            linuxMode += *c;
    return std::fopen(headless::MapPath(fileName).c_str(), linuxMode.c_str());
}

int _open(const char* fileName, int flags, ...)
{
    if (!fileName) {
        errno = EINVAL;
        return -1;
    }
    // With neither the read-write nor the write-only bit set, the file opens for reading.
    int access = flags & _O_RDWR ? O_RDWR : flags & _O_WRONLY ? O_WRONLY : O_RDONLY;
    int linuxFlags = access | O_CLOEXEC;
    if (flags & _O_APPEND)
        linuxFlags |= O_APPEND;
    if (flags & _O_TRUNC)
        linuxFlags |= O_TRUNC;
    if (flags & _O_EXCL)
        linuxFlags |= O_EXCL;
    mode_t mode = 0;
    if (flags & _O_CREAT) {
        va_list arguments;
        va_start(arguments, flags);
        // The third argument is read only with _O_CREAT, because callers may leave it out
        // otherwise and reading an absent argument is undefined.
        int permission = va_arg(arguments, int);
        va_end(arguments);
        linuxFlags |= O_CREAT;
        // Only the write permission counts: with it a new file gets 0666, without it 0444, both
        // before the umask.
        mode = permission & _S_IWRITE ? 0666 : 0444;
    }
    return open(headless::MapPath(fileName).c_str(), linuxFlags, mode);
}

int _close(int descriptor)
{
    return close(descriptor);
}
