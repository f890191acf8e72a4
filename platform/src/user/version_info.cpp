// File version information. The block that GetFileVersionInfo fills is the platform's own layout:
// a header, the VS_FIXEDFILEINFO, the translation pairs, then "block\key" NUL value NUL strings.
// VerQueryValue returns pointers into the caller's block, as the real one does.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "headless.h"
#include "kernel/module_table.h"
#include "resource_registry.h"
#include "text_copy.h"

using namespace headless;

namespace {

// Answers version queries from a flat byte block that holds copies of a module's version record.
// The two GetFileVersionInfo calls share versionBlock, which finds the module, loading it for a
// moment if needed, and has serialise pack its record. A caller asks for the size, allocates that
// much, has the block filled and then passes it to VerQueryValue, which checks the magic and walks
// the block by the counts in its header. No state is kept between calls, so the block is built
// once for the size and again for the data.
const char blockMagic[4] = {'H', 'V', 'I', '1'};

struct BlockHeader {
    char magic[4];
    // Bytes in the whole block, this header included. VerQueryValue derives the end of its string
    // walk from it.
    DWORD size;
    DWORD translationCount;
    DWORD stringCount;
    VS_FIXEDFILEINFO fixed;
};

// Copies the record's contents, so nothing in the result points back into the module.
std::vector<char> serialise(const rc::Version& version)
{
    BlockHeader header{};
    std::memcpy(header.magic, blockMagic, sizeof(blockMagic));
    header.translationCount = version.translationCount;
    header.stringCount = version.stringCount;
    VS_FIXEDFILEINFO& fixed = header.fixed;
    fixed.dwSignature = VS_FFI_SIGNATURE;
    fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
    fixed.dwFileVersionMS = version.fileVersionMS;
    fixed.dwFileVersionLS = version.fileVersionLS;
    fixed.dwProductVersionMS = version.productVersionMS;
    fixed.dwProductVersionLS = version.productVersionLS;
    fixed.dwFileFlagsMask = version.fileFlagsMask;
    fixed.dwFileFlags = version.fileFlags;
    fixed.dwFileOS = version.fileOS;
    fixed.dwFileType = version.fileType;
    fixed.dwFileSubtype = version.fileSubtype;

    // Reserves the header's place; the header itself is copied in last, once the size is known.
    std::vector<char> block(sizeof(header));
    auto append = [&block](const void* data, size_t size) {
        const char* bytes = static_cast<const char*>(data);
        block.insert(block.end(), bytes, bytes + size);
    };
    // Two WORDs per pair: with 2-byte WORDs, 3 pairs take 3 * 2 * 2 = 12 bytes. VerQueryValue uses
    // the same product to find the first string.
    append(version.translations, version.translationCount * 2 * sizeof(WORD));
    for (unsigned i = 0; i < version.stringCount; ++i) {
        const rc::VersionString& s = version.strings[i];
        std::string key = std::string(s.block) + "\\" + s.key;
        append(key.c_str(), key.size() + 1);
        // Both NULs are stored because the reader steps by strlen + 1. Key A\B with value C takes
        // 4 + 2 = 6 bytes.
        append(s.value, std::strlen(s.value) + 1);
    }
    header.size = static_cast<DWORD>(block.size());
    std::memcpy(block.data(), &header, sizeof(header));
    return block;
}

// The version block of a module file: from the loaded module, or from the file opened for it.
bool versionBlock(LPCSTR fileName, std::vector<char>& block)
{
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::string path = MapPath(fileName);
    if (access(path.c_str(), F_OK) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    // Stays null for a module that was already loaded, so the dlclose below drops just the
    // reference taken here.
    void* opened = nullptr;
    HINSTANCE instance = findLoadedFile(path);
    if (!instance) {
        opened = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!opened) {
            SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
            return false;
        }
        instance = findLoadedFile(path);
    }
    const rc::Version* version = instance ? findVersion(instance) : nullptr;
    // Must come before dlclose, which may unmap the library holding the record. After that the
    // pointer is only compared with null.
    if (version)
        block = serialise(*version);
    if (opened)
        dlclose(opened);
    if (!version) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return false;
    }
    return true;
}

// Empty parts are dropped: a lone backslash gives no parts, and \VarFileInfo\Translation gives
// two.
std::vector<std::string> splitPath(const std::string& subBlock)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= subBlock.size()) {
        size_t end = subBlock.find('\\', start);
        if (end == std::string::npos)
            end = subBlock.size();
        if (end > start)
            parts.push_back(subBlock.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

DWORD GetFileVersionInfoSize(LPCSTR fileName, LPDWORD handle)
{
    if (handle)
        *handle = 0;
    std::vector<char> block;
    if (!versionBlock(fileName, block))
        return 0;
    return static_cast<DWORD>(block.size());
}

BOOL GetFileVersionInfo(LPCSTR fileName, DWORD, DWORD size, LPVOID data)
{
    std::vector<char> block;
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!versionBlock(fileName, block))
        return FALSE;
    // A larger buffer is accepted; a smaller one is refused before any byte is written.
    if (size < block.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, block.data(), block.size());
    return TRUE;
}

BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length)
{
    if (length)
        *length = 0;
    // The magic is compared last, after the null checks, because memcmp reads the block.
    if (!block || !subBlock || !buffer || std::memcmp(block, blockMagic, sizeof(blockMagic)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* header = static_cast<const BlockHeader*>(block);
    const char* bytes = static_cast<const char*>(block);
    const char* end = bytes + header->size;
    const char* translations = bytes + sizeof(BlockHeader);
    std::vector<std::string> parts = splitPath(subBlock);

    auto found = [&](const void* data, UINT size) {
        *buffer = const_cast<void*>(data);
        // The length is in bytes, and for a string it counts the NUL: the value 1.0 gives 4.
        if (length)
            *length = size;
        return TRUE;
    };
    if (parts.empty())
        return found(&header->fixed, sizeof(VS_FIXEDFILEINFO));
    if (parts.size() == 2 && equalsNoCase(parts[0], "VarFileInfo") &&
        equalsNoCase(parts[1], "Translation") && header->translationCount > 0)
        return found(translations, header->translationCount * 2 * sizeof(WORD));
    if (parts.size() == 3 && equalsNoCase(parts[0], "StringFileInfo")) {
        std::string wanted = parts[1] + "\\" + parts[2];
        const char* entry = translations + header->translationCount * 2 * sizeof(WORD);
        for (DWORD i = 0; i < header->stringCount && entry < end; ++i) {
            const char* value = entry + std::strlen(entry) + 1;
            if (equalsNoCase(entry, wanted))
                return found(value, static_cast<UINT>(std::strlen(value) + 1));
            entry = value + std::strlen(value) + 1;
        }
    }
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
}
