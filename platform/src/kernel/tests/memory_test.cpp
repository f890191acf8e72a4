/*
 * Takes global memory blocks through allocation, locking, resizing and release. Fixed blocks use
 * their address as the handle, while moveable ones have a separate handle and a lock count. The
 * last test passes handles that name no live block and expects failure results.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "windows.h"

TEST(GlobalMemory, FixedBlockHandleIsItsAddressAndKeepsItsSize)
{
    HGLOBAL block = GlobalAlloc(GPTR, 64);
    ASSERT_NE(block, nullptr);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    EXPECT_EQ(static_cast<void*>(bytes), static_cast<void*>(block));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(bytes[i], 0);
    EXPECT_EQ(GlobalSize(block), 64u);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, MoveableBlockCountsLocksAndGrowsWithItsContents)
{
    HGLOBAL block = GlobalAlloc(GHND, 4);
    ASSERT_NE(block, nullptr);
    void* first = GlobalLock(block);
    ASSERT_NE(first, nullptr);
    // A moveable handle is not the data address, so contents are reached through GlobalLock.
    EXPECT_NE(first, static_cast<void*>(block));
    std::memcpy(first, "abc", 4);
    EXPECT_EQ(GlobalLock(block), first);
    // Two locks are held: the first unlock leaves one and gives TRUE, the second reaches zero and
    // gives FALSE.
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));

    // The lock count is back at zero here. The data may move while growing, but the handle must
    // stay the same.
    HGLOBAL grown = GlobalReAlloc(block, 1 << 20, GMEM_ZEROINIT);
    ASSERT_EQ(grown, block);
    auto* bytes = static_cast<char*>(GlobalLock(grown));
    EXPECT_STREQ(bytes, "abc");
    EXPECT_EQ(bytes[(1 << 20) - 1], 0);
    GlobalUnlock(grown);
    EXPECT_EQ(GlobalSize(grown), SIZE_T(1) << 20);
    EXPECT_EQ(GlobalFree(grown), nullptr);
}

TEST(GlobalMemory, FixedBlockDoesNotMoveUnlessAllowed)
{
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 16);
    // Growing could need a new address, so without GMEM_MOVEABLE it is refused and the block stays
    // usable; shrinking to 8 works in place.
    EXPECT_EQ(GlobalReAlloc(block, 1 << 16, 0), nullptr);
    EXPECT_EQ(GlobalReAlloc(block, 8, 0), block);
    EXPECT_EQ(GlobalSize(block), 8u);
    HGLOBAL moved = GlobalReAlloc(block, 1 << 16, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(GlobalSize(moved), SIZE_T(1) << 16);
    EXPECT_EQ(GlobalFree(moved), nullptr);
}

TEST(GlobalMemory, UnknownHandlesFailWithoutTouchingMemory)
{
    int local = 0;
    auto foreign = reinterpret_cast<HGLOBAL>(&local);
    SetLastError(0);
    EXPECT_EQ(GlobalLock(foreign), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalSize(foreign), 0u);
    // GlobalFree reports failure by handing the handle back, and success by null.
    EXPECT_EQ(GlobalFree(foreign), foreign);

    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 8);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(LocalFree(LocalAlloc(LPTR, 8)), nullptr);
}
