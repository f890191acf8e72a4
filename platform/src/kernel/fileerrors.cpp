/*
 * Turns errno values into the platform's last error and decides which files count as read-only. A
 * missing name is settled by looking at its parent folder, other errors by a table search with
 * access denied as the fallback.
 */
#include "fileerrors.h"

#include <unistd.h>

#include <cerrno>

#include "windows.h"

namespace headless {
namespace {

struct ErrnoCode {
    int error;
    DWORD code;
};

constexpr ErrnoCode kCodes[] = {
    {EACCES, ERROR_ACCESS_DENIED},       {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},       {ETXTBSY, ERROR_ACCESS_DENIED},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},     {ELOOP, ERROR_PATH_NOT_FOUND},
    {EEXIST, ERROR_FILE_EXISTS},         {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {ENOSPC, ERROR_DISK_FULL},           {EDQUOT, ERROR_DISK_FULL},
    {EFBIG, ERROR_FILE_TOO_LARGE},       {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES}, {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EROFS, ERROR_WRITE_PROTECT},        {EXDEV, ERROR_NOT_SAME_DEVICE},
    {EBADF, ERROR_INVALID_HANDLE},       {EINVAL, ERROR_INVALID_PARAMETER},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
};

bool folderExists(const std::string& path)
{
    // The search starts before the last character, so a trailing slash does not count as the
    // separator: "/a/b/" starts at index 3, finds the slash at 2 and gives "/a/".
    size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void setLastErrorFromErrno(int error, const std::string& mappedPath)
{
    if (error == ENOENT) {
        SetLastError(folderExists(mappedPath) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return;
    }
    for (const auto& entry : kCodes)
        if (entry.error == error) {
            SetLastError(entry.code);
            return;
        }
    SetLastError(ERROR_ACCESS_DENIED);
}

bool isReadOnly(const std::string& mappedPath, const struct stat& info)
{
    // The mode bit is tested besides access, because access lets a privileged process write a file
    // that has no write bit.
    return !S_ISDIR(info.st_mode) &&
           ((info.st_mode & S_IWUSR) == 0 || access(mappedPath.c_str(), W_OK) != 0);
}

}  // namespace headless
