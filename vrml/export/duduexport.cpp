/*
 * Reads the product version from the module's own version resource. Each 32-bit half holds two
 * 16-bit numbers that become whole part and hundredths, so 2 and 5 give 2.05. A failure returns
 * false before either output is written.
 */
#include "duduexport.h"

#include <vector>

#include "winver.h"
#include "worldwriter.h"

DUDUExport::DUDUExport() = default;

DUDUExport::~DUDUExport() = default;

bool DUDUExport::ModuleVersion(float* version, float* revision) {
    char path[260] = {};
    if (!hInstance || GetModuleFileName(hInstance, path, sizeof path) == 0) return false;
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSize(path, &handle);
    if (size == 0) return false;
    // VerQueryValue returns a pointer into this block, so the block must outlive info.
    std::vector<char> block(size);
    if (!GetFileVersionInfo(path, handle, size, block.data())) return false;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValue(block.data(), "\\", reinterpret_cast<LPVOID*>(&info), &length) || !info ||
        length < sizeof(VS_FIXEDFILEINFO))
        return false;
    *version = static_cast<float>(HIWORD(info->dwProductVersionMS)) + 0.01f * static_cast<float>(LOWORD(info->dwProductVersionMS));
    *revision = static_cast<float>(HIWORD(info->dwProductVersionLS)) + 0.01f * static_cast<float>(LOWORD(info->dwProductVersionLS));
    return true;
}
