// Attributes, folders, deleting and moving, on the mapped names.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "fileerrors.h"
#include "headless.h"

using namespace headless;

namespace {

// The mapped name of an existing entry, or empty with the last error set.
std::string existing(LPCSTR name, struct stat& info)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    std::string path = MapPath(name);
    // info is filled here for the caller, which can test the type and permissions without a second
    // stat. stat follows links, so a dangling one counts as missing.
    if (stat(path.c_str(), &info) != 0) {
        setLastErrorFromErrno(errno, path);
        return {};
    }
    return path;
}

}  // namespace

DWORD GetFileAttributes(LPCSTR fileName)
{
    struct stat info;
    std::string path = existing(fileName, info);
    // existing has already set the last error, so callers just pass the failure on.
    if (path.empty())
        return INVALID_FILE_ATTRIBUTES;
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    return isReadOnly(path, info) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES)
{
    if (!pathName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path = MapPath(pathName);
    if (mkdir(path.c_str(), 0777) != 0) {
        // The common table turns EEXIST into ERROR_FILE_EXISTS, but a folder needs
        // ERROR_ALREADY_EXISTS. ENOENT means that a parent is missing, since mkdir makes only the
        // last folder of a path.
        if (errno == EEXIST || errno == ENOENT)
            SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : ERROR_PATH_NOT_FOUND);
        else
            setLastErrorFromErrno(errno, path);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectory(LPCSTR pathName)
{
    struct stat info;
    std::string path = existing(pathName, info);
    if (path.empty())
        return FALSE;
    if (!S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    if (rmdir(path.c_str()) != 0) {
        // POSIX lets rmdir report a folder with entries as EEXIST or ENOTEMPTY; both become
        // ERROR_DIR_NOT_EMPTY.
        setLastErrorFromErrno(errno == EEXIST ? ENOTEMPTY : errno, path);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFile(LPCSTR fileName)
{
    struct stat info;
    std::string path = existing(fileName, info);
    if (path.empty())
        return FALSE;
    // unlink checks the permissions of the folder, not those of the file, so a read-only file has
    // to be refused here.
    if (S_ISDIR(info.st_mode) || isReadOnly(path, info)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(path.c_str()) != 0) {
        setLastErrorFromErrno(errno, path);
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFileEx(LPCSTR existingName, LPCSTR newName, DWORD flags)
{
    struct stat info;
    std::string from = existing(existingName, info);
    if (from.empty())
        return FALSE;
    // Flags other than MOVEFILE_REPLACE_EXISTING are refused rather than silently ignored.
    if (!newName || (flags & ~static_cast<DWORD>(MOVEFILE_REPLACE_EXISTING))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string to = MapPath(newName);
    struct stat target;
    // rename replaces an existing file without asking, so the target is checked first. A move onto
    // the same mapped name skips the checks, and rename then leaves the file as it is.
    if (stat(to.c_str(), &target) == 0 && to != from) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING)) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        if (S_ISDIR(target.st_mode) || isReadOnly(to, target)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        // The source was found above, so the error is judged by the target: with "/gone/b" and no
        // folder "/gone", the result is ERROR_PATH_NOT_FOUND. A move to another file system fails
        // too, as nothing is copied.
        setLastErrorFromErrno(errno, to);
        return FALSE;
    }
    return TRUE;
}
