/*
 * Tells whether two files carry the same fixed version number. The result is 1 only when both
 * versions can be read and both halves agree; 0 stands for a difference as well as for a file
 * without a readable version.
 */
#include <memory>

#include "ResourceCheck.h"

namespace {

struct FixedVersion {
    bool read = false;
    DWORD mostSignificant = 0;
    DWORD leastSignificant = 0;
};

FixedVersion ReadFixedVersion(const char* path)
{
    FixedVersion version;
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSize(path, &handle);
    if (size == 0)
        return version;
    std::unique_ptr<char[]> block(new (std::nothrow) char[size]);
    if (!block || !GetFileVersionInfo(path, handle, size, block.get()))
        return version;
    // VerQueryValue points this into block, so the numbers are copied out before block is freed on
    // return.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValue(block.get(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length) || fixed == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO))
        return version;
    version.read = true;
    version.mostSignificant = fixed->dwFileVersionMS;
    version.leastSignificant = fixed->dwFileVersionLS;
    return version;
}

}  // namespace

int CompareFileVersions(ResString fileA, ResString fileB)
{
    FixedVersion a = ReadFixedVersion(fileA.Text());
    if (!a.read)
        return 0;
    FixedVersion b = ReadFixedVersion(fileB.Text());
    return b.read && a.mostSignificant == b.mostSignificant && a.leastSignificant == b.leastSignificant;
}
