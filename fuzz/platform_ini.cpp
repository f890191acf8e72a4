// The INI reader on outside files: the input becomes a file, whose sections and keys are listed
// and read with roomy and tight buffers, then one key is written back and read again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "windows.h"

namespace {

// Cuts a list of zero-terminated strings into its parts: the five characters of "a", zero, "bc",
// zero give "a" and "bc". Characters after the last zero are dropped, and two zeros in a row yield
// an empty string. The count must not exceed the list's size, as the index is unchecked.
std::vector<std::string> split(const std::vector<char>& list, DWORD count)
{
    std::vector<std::string> strings;
    std::string current;
    for (DWORD i = 0; i < count; ++i) {
        if (list[i]) {
            current += list[i];
        } else {
            strings.push_back(current);
            current.clear();
        }
    }
    return strings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/fuzz_platform_ini_" + std::to_string(getpid()) + ".ini";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    std::vector<char> buffer(4096);
    // Seven bytes hold six characters and the terminator, so longer names and values take the
    // reader's truncation path.
    std::vector<char> tight(7);
    DWORD count = GetPrivateProfileSectionNames(buffer.data(), buffer.size(), path.c_str());
    // A null section asks for the section names, here into the tight buffer.
    GetPrivateProfileString(nullptr, nullptr, nullptr, tight.data(), tight.size(), path.c_str());
    for (const auto& section : split(buffer, count)) {
        std::vector<char> keys(4096);
        // A null key asks for the names of the section's keys, which the inner loop then reads one
        // by one.
        DWORD keyCount = GetPrivateProfileString(section.c_str(), nullptr, "", keys.data(),
                                                 keys.size(), path.c_str());
        GetPrivateProfileSection(section.c_str(), tight.data(), tight.size(), path.c_str());
        for (const auto& key : split(keys, keyCount)) {
            GetPrivateProfileString(section.c_str(), key.c_str(), "d", tight.data(), tight.size(),
                                    path.c_str());
            GetPrivateProfileInt(section.c_str(), key.c_str(), 0, path.c_str());
        }
    }
    // Comes after the listing, so the loops above see the input alone and not this added key.
    WritePrivateProfileString("Fuzz", "key", "value", path.c_str());
    GetPrivateProfileString("Fuzz", "key", "", buffer.data(), buffer.size(), path.c_str());
    std::remove(path.c_str());
    return 0;
}
