/*
 * Exercises the arena through its four calls: Allocate, Resize, Free and BlockCount. Free and
 * Resize are told the object's current size, so the tests carry it beside the pointer. The arena
 * is shared by the whole process, which is why block counts are compared with a count taken at the
 * start and not with fixed numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "qvarena.h"

namespace {

struct Piece {
    unsigned char* bytes;
    size_t size;
};

void Fill(const Piece& piece, unsigned char value) {
    std::memset(piece.bytes, value, piece.size);
}

bool Holds(const Piece& piece, unsigned char value, size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (piece.bytes[i] != value) return false;
    return true;
}

// Objects of many sizes, freed in several orders: none overlaps another, every block goes back
// once its objects are freed, and the blocks of a few kept objects are all that stays.
TEST(QvArena, ObjectsKeepTheirBytesAndBlocksGoBackWithTheirLastObject) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const int before = qvarena::BlockCount();
        std::mt19937 random(seed);
        std::vector<Piece> pieces;
        size_t total = 0;
        // The objects add up to at least five blocks' worth of bytes. The first of them may go
        // into a block that was already there, hence at least four new ones below.
        while (total < 5 * qvarena::kBlockBytes) {
            const size_t size = 1 + random() % qvarena::kLargest;
            pieces.push_back({static_cast<unsigned char*>(qvarena::Allocate(size)), size});
            // The fill value is the low byte of the position plus one: piece 0 holds 1, piece 255
            // holds 0. The check after the loop recomputes it from the index, so it has to come
            // before the shuffle.
            Fill(pieces.back(), static_cast<unsigned char>(pieces.size()));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(pieces.back().bytes) % 8, 0u);
            total += size;
        }
        EXPECT_GE(qvarena::BlockCount(), before + 4) << seed;
        for (size_t i = 0; i < pieces.size(); ++i)
            ASSERT_TRUE(Holds(pieces[i], static_cast<unsigned char>(i + 1), pieces[i].size)) << seed << " " << i;
        std::shuffle(pieces.begin(), pieces.end(), random);
        // Two survivors can pin at most two blocks; the bound of three leaves room for one more
        // that the arena holds on to.
        const Piece kept[2] = {pieces[0], pieces[1]};
        for (size_t i = 2; i < pieces.size(); ++i) qvarena::Free(pieces[i].bytes, pieces[i].size);
        EXPECT_LE(qvarena::BlockCount(), before + 3) << seed;
        for (const Piece& piece : kept) qvarena::Free(piece.bytes, piece.size);
        EXPECT_LE(qvarena::BlockCount(), before + 1) << seed;
    }
}

TEST(QvArena, ResizeKeepsTheBytesAcrossEverySize) {
    const size_t large = qvarena::kLargest;
    // The pairs sit on both sides of kLargest, so growth and shrinking are tried below it, above
    // it and across it in both directions.
    const struct {
        size_t from, to;
    } cases[] = {{8, 16},
                 {16, 8},
                 {100, large},
                 {100, large + 1},
                 {large + 1, 100},
                 {large + 1, 4 * large},
                 {4 * large, large + 8},
                 {4 * large, large},
                 {1, 1}};
    for (const auto& c : cases) {
        auto* other = static_cast<unsigned char*>(qvarena::Allocate(24));
        Piece piece{static_cast<unsigned char*>(qvarena::Allocate(c.from)), c.from};
        Fill(piece, 0x5A);
        piece.bytes = static_cast<unsigned char*>(qvarena::Resize(piece.bytes, c.from, c.to));
        piece.size = c.to;
        // Only the shorter of the two sizes has defined content: 8 -> 16 checks 8 bytes, 16 -> 8
        // also 8.
        EXPECT_TRUE(Holds(piece, 0x5A, std::min(c.from, c.to))) << c.from << " -> " << c.to;
        // Writing the full new size shows that the resized object really has that much room.
        Fill(piece, 0x11);
        qvarena::Free(piece.bytes, piece.size);
        qvarena::Free(other, 24);
    }
}

// A list read value by value grows where it lies while nothing is cut after it.
TEST(QvArena, TheLastObjectGrowsInPlace) {
    std::vector<void*> nearTheEnd;
    void* list = qvarena::Allocate(16);
    // The mask gives the offset inside a block, which needs blocks aligned to their own
    // power-of-two size. An object 2000 bytes before the end is passed over, since 1024 bytes must
    // fit with room to spare. Passed-over objects stay allocated so that the next call moves on.
    while ((reinterpret_cast<uintptr_t>(list) & (qvarena::kBlockBytes - 1)) + 2048 > qvarena::kBlockBytes) {
        nearTheEnd.push_back(list);
        list = qvarena::Allocate(16);
    }
    void* grown = qvarena::Resize(list, 16, 512);
    EXPECT_EQ(grown, list);
    // This object now lies behind the list, so the next growth has to move although the block has
    // room.
    void* after = qvarena::Allocate(8);
    void* moved = qvarena::Resize(grown, 512, 1024);
    EXPECT_NE(moved, grown);
    EXPECT_NE(moved, after);
    qvarena::Free(after, 8);
    qvarena::Free(moved, 1024);
    for (void* piece : nearTheEnd) qvarena::Free(piece, 16);
}

}  // namespace
