// GlobalMemoryStatus from the system's own accounts: /proc/meminfo for the machine and
// /proc/self/status for the process's mapped size.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "windows.h"

namespace {

// The "Name: value kB" lines of a proc file, in bytes.
std::map<std::string, uint64_t> kilobyteLines(const char* file)
{
    std::map<std::string, uint64_t> values;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::istringstream rest(line.substr(colon + 1));
        uint64_t kilobytes = 0;
        // Lines whose value does not start with a number are left out, so looking them up later
        // gives 0.
        if (rest >> kilobytes)
            values[line.substr(0, colon)] = kilobytes * 1024;
    }
    return values;
}

// Caps the figure where SIZE_T has 32 bits; a plain cast would wrap and report a large machine as
// a small one.
SIZE_T bounded(uint64_t bytes)
{
    return static_cast<SIZE_T>(std::min<uint64_t>(bytes, static_cast<SIZE_T>(-1)));
}

}  // namespace

void GlobalMemoryStatus(LPMEMORYSTATUS status)
{
    if (!status)
        return;
    auto machine = kilobyteLines("/proc/meminfo");
    auto process = kilobyteLines("/proc/self/status");
    uint64_t total = machine["MemTotal"];
    // Falls back to MemFree where the kernel gives no MemAvailable. The cap at total keeps the
    // subtraction for the load from wrapping below zero.
    uint64_t available = std::min(total, machine.count("MemAvailable") ? machine["MemAvailable"]
                                                                       : machine["MemFree"]);
    // The address space open to a process is taken as 128 TB for 64-bit pointers and 2 GB for
    // 32-bit ones.
    uint64_t userSpace = sizeof(void*) == 8 ? uint64_t{1} << 47 : uint64_t{1} << 31;
    uint64_t mapped = std::min(userSpace, process["VmSize"]);

    status->dwLength = sizeof(MEMORYSTATUS);
    // With 8 GB in total and 2 GB available this gives 6 * 100 / 8 = 75 percent; an unreadable
    // meminfo gives 0 instead of a division by zero.
    status->dwMemoryLoad = total ? static_cast<DWORD>((total - available) * 100 / total) : 0;
    status->dwTotalPhys = bounded(total);
    status->dwAvailPhys = bounded(available);
    // The page file figures count physical memory and swap together.
    status->dwTotalPageFile = bounded(total + machine["SwapTotal"]);
    status->dwAvailPageFile =
        bounded(available + std::min(machine["SwapFree"], machine["SwapTotal"]));
    status->dwTotalVirtual = bounded(userSpace);
    status->dwAvailVirtual = bounded(userSpace - mapped);
}
