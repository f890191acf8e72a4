// The current folder and the names the platform gives back: mapped Linux paths (fileapi.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "fileerrors.h"
#include "headless.h"
#include "text_copy.h"

using namespace headless;

namespace {

std::string currentFolder()
{
    // The error code form does not throw; on failure the folder comes back empty.
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

std::string fullPath(const char* name)
{
    std::filesystem::path path(MapPath(name));
    if (path.is_relative())
        path = std::filesystem::path(currentFolder()) / path;
    // Folds "." and ".." by text alone, so the file need not exist and links are not followed.
    return path.lexically_normal().string();
}

std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string tempFolder()
{
    const char* base = std::getenv("TMPDIR");
    // A relative TMPDIR is ignored, since its meaning would change with the current folder. For
    // user 1000 and no TMPDIR the result is "/tmp/headless-1000/".
    std::string folder = base && base[0] == '/' ? base : "/tmp";
    return withSlash(folder) + "headless-" + std::to_string(geteuid()) + "/";
}

}  // namespace

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer)
{
    std::string folder = currentFolder();
    if (folder.empty()) {
        setLastErrorFromErrno(errno, folder);
        return 0;
    }
    return copyPathResult(folder, buffer, size);
}

BOOL SetCurrentDirectory(LPCSTR pathName)
{
    if (!pathName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path = MapPath(pathName);
    struct stat info;
    // Only something that exists and is no folder is answered here; a missing path goes on to
    // chdir, whose errno tells the reason.
    if (stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    if (chdir(path.c_str()) != 0) {
        setLastErrorFromErrno(errno, path);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFullPathName(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string path = fullPath(fileName);
    DWORD length = copyPathResult(path, buffer, size);
    // A length below size is taken to mean that the path fitted, so the pointer may refer into the
    // buffer; otherwise filePart is not written.
    if (filePart && length < size) {
        // In "/a/b.txt" the last slash is at 2, so the file part starts at buffer + 3. A path
        // ending in a slash has none and gives null.
        size_t slash = path.rfind('/');
        *filePart = slash + 1 < path.size() ? buffer + slash + 1 : nullptr;
    }
    return length;
}

DWORD GetShortPathName(LPCSTR longPath, LPSTR shortPath, DWORD size)
{
    if (!longPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // No short form is made up: the answer is the mapped path, provided that it exists.
    std::string path = MapPath(longPath);
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        setLastErrorFromErrno(errno, path);
        return 0;
    }
    return copyPathResult(path, shortPath, size);
}

DWORD GetTempPath(DWORD size, LPSTR buffer)
{
    std::string folder = tempFolder();
    // A folder left by an earlier call is fine, so EEXIST goes on to the checks below.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        setLastErrorFromErrno(errno, folder);
        return 0;
    }
    struct stat info;
    // The name may already be taken by something else. lstat shows a link as a link, so only a
    // real folder owned by this user passes.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    if ((info.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0) {
        setLastErrorFromErrno(errno, folder);
        return 0;
    }
    return copyPathResult(folder, buffer, size);
}

UINT GetTempFileName(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName)
{
    if (!pathName || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder = MapPath(pathName);
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    // At most three characters of the prefix are used; a null prefix adds nothing.
    std::string start = withSlash(folder) + std::string(prefix ? prefix : "").substr(0, 3);
    auto name = [&start](UINT number) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFF);
        return start + digits + ".TMP";
    };
    // Four hex digits make every name equally long, so checking one covers them all, with one more
    // for the terminator.
    if (name(0).size() + 1 > MAX_PATH) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    // A number given by the caller only forms the name and creates no file. The name uses the low
    // 16 bits, so 0x12345 gives "2345.TMP", but the full number is returned.
    if (unique) {
        copyTruncated(name(unique), tempFileName, MAX_PATH);
        return unique;
    }
    // Process id and time vary the starting point between processes, and the atomic counter hands
    // each thread a different next number.
    static std::atomic<UINT> next{static_cast<UINT>(getpid() ^ std::time(nullptr))};
    for (int attempt = 0; attempt < 0xFFFF; ++attempt) {
        UINT number = next.fetch_add(1) & 0xFFFF;
        // 0 is the failure result, so it cannot serve as a number.
        if (number == 0)
            continue;
        std::string candidate = name(number);
        // O_EXCL makes the check and the creation one step, so two callers cannot get the same
        // name. The empty file stays to hold it.
        int descriptor = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            close(descriptor);
            copyTruncated(candidate, tempFileName, MAX_PATH);
            return number;
        }
        // Only a taken name is worth another try; an error such as a folder without write access
        // would repeat each time.
        if (errno != EEXIST) {
            setLastErrorFromErrno(errno, candidate);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}
