// Folder listings: FindFirstFile reads the folder once, so a search sees the entries as they were
// when it started.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fileerrors.h"
#include "handle_table.h"
#include "headless.h"
#include "text_copy.h"
#include "wildcard.h"

using namespace headless;

namespace {

// next is the index of the entry to hand out next; names does not change once the search has its
// handle.
struct Search {
    std::string folder;
    std::vector<std::string> names;
    size_t next = 0;
};

HandleTable<Search, HANDLE>& searches()
{
    static auto* table = new HandleTable<Search, HANDLE>;
    return *table;
}

// Names equal but for case are ordered by their bytes, "B" before "b", so the order of a listing
// is always the same.
bool beforeWithoutCase(const std::string& a, const std::string& b)
{
    std::string upperA = upperCase(a), upperB = upperCase(b);
    return upperA != upperB ? upperA < upperB : a < b;
}

FILETIME fileTime(const struct timespec& time)
{
    // 100-nanosecond intervals since 1601.
    constexpr uint64_t kSecondsTo1970 = 11644473600ull;
    // Second 0 of 1970 gives 116444736000000000 ticks, which the return splits into low and high
    // halves.
    uint64_t ticks = (static_cast<uint64_t>(time.tv_sec) + kSecondsTo1970) * 10000000ull +
                     static_cast<uint64_t>(time.tv_nsec) / 100;
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

void describe(const std::string& folder, const std::string& name, WIN32_FIND_DATA& found)
{
    // Clearing first leaves zero attributes, times and size when stat fails, as for a dangling
    // link or a file deleted since the listing; the name is still reported.
    found = WIN32_FIND_DATA{};
    copyTruncated(name, found.cFileName, MAX_PATH);
    std::string path = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return;
    found.dwFileAttributes = GetFileAttributes(path.c_str());
    // Linux's stat has no creation time, so the time of the last status change takes its place.
    found.ftCreationTime = fileTime(info.st_ctim);
    found.ftLastAccessTime = fileTime(info.st_atim);
    found.ftLastWriteTime = fileTime(info.st_mtim);
    // The size of a folder stays 0.
    if (!S_ISDIR(info.st_mode)) {
        found.nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(info.st_size) >> 32);
        found.nFileSizeLow = static_cast<DWORD>(info.st_size);
    }
}

}  // namespace

HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA found)
{
    if (!pattern || !found) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string text(pattern);
    size_t separator = text.find_last_of("\\/");
    // A drive without a slash also ends the folder part: "C:*.txt" splits into "C:" and "*.txt".
    if (separator == std::string::npos && text.size() >= 2 && text[1] == ':')
        separator = 1;
    auto search = std::make_shared<Search>();
    std::string name = separator == std::string::npos ? text : text.substr(separator + 1);
    // The separator stays on the folder part, so the root "/" does not become an empty name. A
    // bare pattern searches the current folder.
    search->folder =
        separator == std::string::npos ? "." : MapPath(text.substr(0, separator + 1).c_str());
    DIR* dir = opendir(search->folder.c_str());
    if (!dir) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // A pattern that ends in a separator has an empty name and matches nothing, so it fails with
    // ERROR_FILE_NOT_FOUND. The entries "." and ".." are matched like the others.
    while (dirent* entry = readdir(dir))
        if (!name.empty() && matchesWildcard(name, entry->d_name))
            search->names.push_back(entry->d_name);
    closedir(dir);
    if (search->names.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // readdir gives no particular order; sorting makes listings repeatable.
    std::sort(search->names.begin(), search->names.end(), beforeWithoutCase);
    // The first entry is used up here, so FindNextFile starts at index 1.
    describe(search->folder, search->names[search->next++], *found);
    return searches().add(search);
}

BOOL FindNextFile(HANDLE handle, LPWIN32_FIND_DATA found)
{
    auto search = searches().get(handle);
    if (!search || !found) {
        SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Reaching the end does not close the search: further calls fail the same way until FindClose
    // removes it.
    if (search->next >= search->names.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    describe(search->folder, search->names[search->next++], *found);
    return TRUE;
}

BOOL FindClose(HANDLE handle)
{
    // Removal drops the table's reference, so closing the same handle twice fails the second time.
    if (!searches().remove(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
