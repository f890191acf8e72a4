/*
 * Reads memory figures through a helper that returns a fresh record for each call, then compares
 * fields with one another, since absolute values depend on the machine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "windows.h"

namespace {

MEMORYSTATUS Status()
{
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    return status;
}

}  // namespace

TEST(MemoryStatus, ReportsTheMachineAndTheProcessConsistently)
{
    MEMORYSTATUS status = Status();
    EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUS));
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    EXPECT_GE(status.dwTotalPageFile, status.dwTotalPhys);
    EXPECT_LE(status.dwAvailPageFile, status.dwTotalPageFile);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    EXPECT_GT(status.dwTotalVirtual, status.dwAvailVirtual) << "the process maps something";
}

TEST(MemoryStatus, VirtualMemoryInUseGrowsWithAMapping)
{
    SIZE_T before = Status().dwTotalVirtual - Status().dwAvailVirtual;
    // This is 256 MiB, large enough to stand out from the small changes in address space between
    // two readings.
    constexpr size_t bytes = size_t{256} << 20;
    std::unique_ptr<char[]> block(new char[bytes]);
    block[0] = 1;
    SIZE_T during = Status().dwTotalVirtual - Status().dwAvailVirtual;
    // Asking for only half, 128 MiB, tolerates other mappings going away meanwhile.
    EXPECT_GE(during, before + bytes / 2);
}

TEST(MemoryStatus, ANullRecordIsIgnored)
{
    // There is no result to check: the test passes if the call returns.
    GlobalMemoryStatus(nullptr);
}
