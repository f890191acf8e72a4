/*
 * Makes, enters and removes one directory per engine, with path_ as the only state. An empty path_
 * means there is no folder, so Enter fails until Create has succeeded, and Create works again
 * after Delete.
 */
#include "enginetempfolder.h"

#include <cstdint>
#include <cstdio>

#include <windows.h>

bool EngineTempFolder::Create(const void* engine) {
    if (!path_.empty()) return true;
    char temp[MAX_PATH];
    // GetTempPath returns the needed size when the buffer is too small, so a length at or past the
    // buffer's size means temp was not filled.
    const DWORD length = GetTempPath(sizeof(temp), temp);
    if (length == 0 || length >= sizeof(temp)) return false;
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof(name), "~GV%016llx-%u\\",
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(engine)), attempt);
        const std::string candidate = std::string(temp) + name;
        // CreateDirectory fails on a name already taken, which makes the claim exclusive. The
        // trailing backslash is cut for this call only.
        if (CreateDirectory(candidate.substr(0, candidate.size() - 1).c_str(), nullptr)) {
            path_ = candidate;
            return true;
        }
        // Only a taken name is worth another number; another error ends the search at once.
        if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

bool EngineTempFolder::Enter() const {
    return !path_.empty() && SetCurrentDirectory(path_.c_str());
}

void EngineTempFolder::Delete() {
    if (path_.empty()) return;
    WIN32_FIND_DATA found;
    HANDLE search = FindFirstFile((path_ + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFile((path_ + found.cFileName).c_str());
        } while (FindNextFile(search, &found));
        FindClose(search);
    }
    RemoveDirectory(path_.substr(0, path_.size() - 1).c_str());
    path_.clear();
}
