/*
 * Tests the chunk container through its raw bytes as well as its methods. The layout they rely on
 * is a 16-byte header (magic, total size at 4, chunk count at 8), then one 16-byte entry per chunk
 * (tag, offset at 4, size at 8, reserved), then the data. Most tests build a container with
 * PutChunk; the damage tests copy its bytes, patch fields at fixed positions with WriteU32 and
 * hand them to FindChunk or ReadFrom. ExpectConsistent holds the layout rules shared by the
 * placement, random and reading tests. The file tests need a POSIX system for their file size
 * limit.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ByteOrder.h"
#include "ChunkContainer.h"
#include "headless.h"
#include "ImageType.h"

namespace {

// A copy, so that a test can damage the bytes without touching the container.
std::vector<uint8_t> Bytes(const ChunkContainer& container)
{
    return std::vector<uint8_t>(container.Block(), container.Block() + container.TotalSize());
}

// The length is given, so exactly four characters are taken and padding stays: a chunk put as "A"
// reads back as "A   ".
std::string TagAt(const ChunkContainer& container, uint32_t index)
{
    return std::string(container.EntryAt(index).tag, 4);
}

std::vector<std::string> Tags(const ChunkContainer& container)
{
    std::vector<std::string> tags;
    for (uint32_t i = 0; i < container.ChunkCount(); ++i)
        tags.push_back(TagAt(container, i));
    return tags;
}

// Often used as a temporary whose data() goes straight to PutChunk; the vector lives until that
// whole expression ends, so the pointer holds during the call.
std::vector<uint8_t> Filled(size_t size, uint8_t value)
{
    return std::vector<uint8_t>(size, value);
}

// Sum rule, data back to back in directory order, unique tags.
void ExpectConsistent(const ChunkContainer& container)
{
    // An empty container has no block, hence no layout to check.
    if (container.Block() == nullptr)
        return;
    uint32_t count = container.ChunkCount();
    uint64_t sum = 0;
    // Data starts right behind the directory, at 64 for three chunks. The sums are 64-bit so that
    // bad 32-bit sizes cannot wrap into a match.
    uint64_t expectedOffset = 16 + 16 * uint64_t(count);
    std::map<std::string, int> seen;
    for (uint32_t i = 0; i < count; ++i) {
        ChunkEntry entry = container.EntryAt(i);
        EXPECT_EQ(entry.offset, expectedOffset) << "entry " << i;
        EXPECT_EQ(entry.reserved, 0u);
        expectedOffset += entry.size;
        sum += entry.size;
        // The count becomes 1 at the first sight of a tag and 2 at a repeat, which fails.
        EXPECT_EQ(++seen[TagAt(container, i)], 1) << "duplicate tag " << TagAt(container, i);
    }
    EXPECT_EQ(container.TotalSize(), 16 + 16 * uint64_t(count) + sum);
}

TEST(ChunkContainer, FirstChunkGivesThe48ByteLayout)
{
    ChunkContainer container;
    std::vector<uint8_t> data(16);
    for (int i = 0; i < 16; ++i)
        data[i] = uint8_t(0xA0 + i);
    EXPECT_EQ(container.PutChunk("INIT", data.data(), 16, 0), 16u);

    // The total of 48 is 16 for the header, 16 for one entry and 16 for data; the data offset is
    // therefore 32.
    std::vector<uint8_t> expected = {'H', 'L', 'G', 'V', 48, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                     'I', 'N', 'I', 'T', 32, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0};
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(Bytes(container), expected);
}

// Lookups pad or cut the name just as PutChunk does, so "TOOLS" finds the chunk stored from
// "TOOLONG": both become "TOOL".
TEST(ChunkContainer, TagsArePaddedOrCut)
{
    ChunkContainer container;
    uint8_t byte = 7;
    container.PutChunk("AB", &byte, 1, 0);
    container.PutChunk("TOOLONG", &byte, 1, 0);
    EXPECT_EQ(Tags(container), (std::vector<std::string>{"AB  ", "TOOL"}));
    EXPECT_EQ(container.ChunkSize("AB"), 1u);
    EXPECT_EQ(container.ChunkSize("AB  "), 1u);
    EXPECT_EQ(container.ChunkSize("TOOLS"), 1u);
    EXPECT_EQ(std::string(PadChunkTag("X")), "X   ");
}

// One way of putting B again into a container holding A, B, C of 8 bytes each, with the directory
// order expected afterwards.
struct PlacementCase {
    const char* name;
    uint32_t size;
    uint32_t flags;
    std::vector<std::string> order;
};

class ChunkPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(ChunkPlacement, ReputtingBMoves)
{
    const PlacementCase& c = GetParam();
    ChunkContainer container;
    container.PutChunk("A", Filled(8, 1).data(), 8, 0);
    container.PutChunk("B", Filled(8, 2).data(), 8, 0);
    container.PutChunk("C", Filled(8, 3).data(), 8, 0);
    // The value 9 differs from the 1, 2 and 3 put before, so old bytes left in B would show.
    std::vector<uint8_t> data = Filled(c.size, 9);
    EXPECT_EQ(container.PutChunk("B", data.data(), c.size, c.flags), c.size);
    EXPECT_EQ(Tags(container), c.order);
    std::vector<uint8_t> back(c.size);
    EXPECT_EQ(container.CopyChunk("B", back.data(), c.size), c.size);
    EXPECT_EQ(back, data);
    EXPECT_EQ(container.ChunkSize("A"), 8u);
    EXPECT_EQ(container.ChunkSize("C"), 8u);
    ExpectConsistent(container);
}

// Without flags only a change of size moves the chunk, and it goes to the end. With both flags
// set, ChunkFirst decides. The names become part of the test names, where googletest accepts only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkPlacement,
    testing::Values(PlacementCase{"SameSizeStays", 8, 0, {"A   ", "B   ", "C   "}},
                    PlacementCase{"OtherSizeGoesLast", 5, 0, {"A   ", "C   ", "B   "}},
                    PlacementCase{"LastFlagMovesToEnd", 8, ChunkLast, {"A   ", "C   ", "B   "}},
                    PlacementCase{"FirstFlagMovesToFront", 8, ChunkFirst, {"B   ", "A   ", "C   "}},
                    PlacementCase{"FirstWinsOverLast", 8, ChunkFirst | ChunkLast, {"B   ", "A   ", "C   "}},
                    PlacementCase{"OtherSizeFirst", 20, ChunkFirst, {"B   ", "A   ", "C   "}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST(ChunkContainer, ChunkInRequestedPlaceIsOverwrittenInPlace)
{
    ChunkContainer container;
    container.PutChunk("A", Filled(4, 1).data(), 4, 0);
    container.PutChunk("B", Filled(4, 2).data(), 4, 0);
    // A is already first and B already last, so the flags ask for no move and the order must stay.
    EXPECT_EQ(container.PutChunk("A", Filled(4, 5).data(), 4, ChunkFirst), 4u);
    EXPECT_EQ(container.PutChunk("B", Filled(4, 6).data(), 4, ChunkLast), 4u);
    EXPECT_EQ(Tags(container), (std::vector<std::string>{"A   ", "B   "}));
    // Two entries put the data at 16 + 2 * 16 = 48: A fills 48 to 51 and B starts at 52.
    EXPECT_EQ(container.Block()[48], 5);
    EXPECT_EQ(container.Block()[52], 6);
}

TEST(ChunkContainer, RemovingTheLastChunkEmptiesIt)
{
    ChunkContainer container;
    // Removing a chunk that is not there is no error and creates no block.
    EXPECT_EQ(container.PutChunk("A", nullptr, 0, 0), 0u);
    EXPECT_EQ(container.Block(), nullptr);
    container.PutChunk("A", Filled(4, 1).data(), 4, 0);
    container.PutChunk("B", Filled(4, 2).data(), 4, 0);
    // A size of 0 removes the chunk even though the data pointer is valid.
    EXPECT_EQ(container.PutChunk("A", Filled(4, 1).data(), 0, 0), 0u);
    EXPECT_EQ(Tags(container), (std::vector<std::string>{"B   "}));
    // A null pointer removes the chunk even though the size is 4. With no chunk left, the block
    // itself goes away.
    EXPECT_EQ(container.PutChunk("B", nullptr, 4, 0), 0u);
    EXPECT_EQ(container.Block(), nullptr);
    EXPECT_EQ(container.ChunkSize("B"), 0u);
}

TEST(ChunkContainer, DataTakenFromTheContainerItselfSurvivesAMove)
{
    ChunkContainer container;
    container.PutChunk("A", Filled(8, 1).data(), 8, 0);
    container.PutChunk("B", Filled(8, 2).data(), 8, 0);
    // This pointer leads into the container's own block, which the next PutChunk rearranges. The
    // bytes of A must be preserved before they are moved behind B.
    const uint8_t* own = nullptr;
    FindChunk(PadChunkTag("A"), container.Block(), container.TotalSize(), &own);
    EXPECT_EQ(container.PutChunk("A", own, 8, ChunkLast), 8u);
    std::vector<uint8_t> back(8);
    container.CopyChunk("A", back.data(), 8);
    EXPECT_EQ(back, Filled(8, 1));
}

// Random puts and removals against a model of tag -> bytes and order.
TEST(ChunkContainer, RandomSequencesMatchAModel)
{
    const char* tags[] = {"NAIL", "INIT", "BTMP", "HSPT", "FILE", "X"};
    // The seeds are fixed and the output of mt19937 is set by the standard, so a failing seed and
    // step can be run again.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        ChunkContainer container;
        // The vector's order stands for the directory order, which a map would lose.
        std::vector<std::pair<std::string, std::vector<uint8_t>>> model;
        for (int step = 0; step < 60; ++step) {
            std::string tag = tags[random() % 6];
            std::string padded = PadChunkTag(tag.c_str());
            // About one step in four has size 0 and so removes; the others put 1 to 40 bytes. With
            // six tags, repeats are frequent.
            uint32_t size = random() % 4 == 0 ? 0 : random() % 40 + 1;
            uint32_t flags = random() % 4;
            std::vector<uint8_t> data(size);
            for (auto& b : data)
                b = uint8_t(random());
            container.PutChunk(tag.c_str(), data.data(), size, flags);

            auto it = std::find_if(model.begin(), model.end(), [&](auto& e) { return e.first == padded; });
            if (size == 0) {
                if (it != model.end())
                    model.erase(it);
            } else {
                bool sameSize = it != model.end() && it->second.size() == size;
                // In an empty model begin() equals end(), so the second test keeps a missing chunk
                // from counting as first.
                bool first = it == model.begin() && it != model.end();
                bool last = it != model.end() && it + 1 == model.end();
                // The chunk is overwritten in place only if its size is unchanged and it already
                // stands where the flags want it. ChunkLast is looked at only without ChunkFirst,
                // so that the model too lets first win.
                bool stays = it != model.end() && sameSize &&
                             !((flags & ChunkFirst) && !first) &&
                             !(!(flags & ChunkFirst) && (flags & ChunkLast) && !last);
                if (stays) {
                    it->second = data;
                } else {
                    // The old entry goes before the new one is added, otherwise the tag would
                    // appear twice. The iterator is invalid after this and is not used again.
                    if (it != model.end())
                        model.erase(it);
                    if (flags & ChunkFirst)
                        model.insert(model.begin(), {padded, data});
                    else
                        model.push_back({padded, data});
                }
            }
            // A fatal check, because the loop below indexes both sides by the same count, and
            // after one difference later steps would differ too.
            ASSERT_EQ(container.ChunkCount(), model.size()) << "seed " << seed << " step " << step;
            ExpectConsistent(container);
            for (uint32_t i = 0; i < model.size(); ++i) {
                ASSERT_EQ(TagAt(container, i), model[i].first);
                ChunkEntry entry = container.EntryAt(i);
                ASSERT_EQ(std::vector<uint8_t>(container.Block() + entry.offset,
                                               container.Block() + entry.offset + entry.size),
                          model[i].second);
            }
        }
    }
}

// The return value is the number of bytes copied, 4 of the 10 stored, and a missing chunk gives 0.
TEST(ChunkContainer, CopyChunkCopiesAtMostTheBuffer)
{
    ChunkContainer container;
    container.PutChunk("A", Filled(10, 4).data(), 10, 0);
    std::vector<uint8_t> small(4, 0);
    EXPECT_EQ(container.CopyChunk("A", small.data(), 4), 4u);
    EXPECT_EQ(small, Filled(4, 4));
    EXPECT_EQ(container.CopyChunk("Q", small.data(), 4), 0u);
}

struct DetectCase {
    std::vector<uint8_t> bytes;
    uint32_t type;
};

// A packed DIB is known by its header size, 40 in the first little-endian word. JPEG data needs
// the FF E0 marker after FF D8, so FF E1 gives 0, and so do three bytes of a four-byte magic.
TEST(DetectImageType, NamesKindsByTheirFirstBytes)
{
    const DetectCase cases[] = {
        {{'B', 'M', 0, 0}, ImageTypeBitmap},
        {{40, 0, 0, 0}, ImageTypeBitmap},
        {{0xFF, 0xD8, 0xFF, 0xE0}, ImageTypeJpeg},
        {{0xFF, 0xD8, 0xFF, 0xE1}, 0},
        {{'R', 'I', 'F', 'F'}, 0},
        {{'H', 'L', 'V', 'S'}, ImageTypeVideoStream},
        {{'H', 'L', 'G', 'V'}, ImageTypeContainer},
        {{'H', 'L', 'G'}, 0},
    };
    for (const DetectCase& c : cases)
        EXPECT_EQ(DetectImageType(c.bytes.data(), c.bytes.size()), c.type);
    // Pins the value itself, so that changing the constant is noticed even while the table above
    // still agrees.
    EXPECT_EQ(ImageTypeBitmap, 0x2020424Du);
}

TEST(FindChunk, DoesNotFollowEntriesOutsideTheBlock)
{
    ChunkContainer container;
    container.PutChunk("A", Filled(8, 1).data(), 8, 0);
    container.PutChunk("B", Filled(8, 2).data(), 8, 0);
    std::vector<uint8_t> bytes = Bytes(container);
    WriteU32(bytes.data() + 16 + 4, 0xFFFFFFF0);  // A's offset far outside
    // B's data starts at 48 + 8 = 56, and 56 + 0xFFFFFFFF would wrap to 55 in 32 bits, which looks
    // like an end inside the 64-byte block.
    WriteU32(bytes.data() + 32 + 8, 0xFFFFFFFF);  // B's size
    const uint8_t* data = nullptr;
    EXPECT_EQ(FindChunk("A   ", bytes.data(), bytes.size(), &data), 0u);
    EXPECT_EQ(FindChunk("B   ", bytes.data(), bytes.size(), &data), 0u);
    // Both lookups failed, and a failed lookup must leave the caller's pointer as it was.
    EXPECT_EQ(data, nullptr);
    // 0x10000000 entries of 16 bytes are 2^32 bytes, which would be 0 in 32 bits; the bound on the
    // count must not be fooled by that.
    WriteU32(bytes.data() + 8, 0x10000000);  // count past the end
    EXPECT_EQ(FindChunk("A   ", bytes.data(), bytes.size(), &data), 0u);
}

TEST(ChunkContainerRead, ReadsBackWhatWasWritten)
{
    ChunkContainer written;
    written.PutChunk("INIT", Filled(16, 1).data(), 16, 0);
    written.PutChunk("BTMP", Filled(100, 2).data(), 100, ChunkLast);
    // Put last but flagged first, so the directory order differs from the order of the calls and
    // must survive the reading.
    written.PutChunk("NAIL", Filled(30, 3).data(), 30, ChunkFirst);
    ChunkContainer read;
    const char* error = nullptr;
    ASSERT_TRUE(read.ReadFrom(written.Block(), written.TotalSize(), &error)) << error;
    EXPECT_EQ(Bytes(read), Bytes(written));
}

TEST(ChunkContainerRead, RefusesDamagedContainersAndKeepsWhatItHeld)
{
    ChunkContainer good;
    good.PutChunk("INIT", Filled(16, 1).data(), 16, 0);
    good.PutChunk("BTMP", Filled(64, 2).data(), 64, 0);
    std::vector<uint8_t> valid = Bytes(good);

    // Either one 32-bit field at "at" is overwritten with "value", or, if "cut" is not 0, that
    // many bytes are taken off the end and the other two are ignored.
    struct Damage {
        const char* name;
        size_t at;
        uint32_t value;
        size_t cut;
    };
    // The valid container has 16 + 32 + 80 = 128 bytes. Position 20 is the offset of INIT and 40
    // the size of BTMP. BTMP starts at 64, so the size 0xFFFFFFF0 would give a 32-bit end of 48.
    // "header only" leaves 12 bytes, less than a header.
    const Damage damages[] = {
        {"magic", 0, 0x58585858, 0},        {"total larger than file", 4, 1000, 0},
        {"count past the end", 8, 100, 0},  {"no chunks", 8, 0, 0},
        {"offset outside", 20, 5000, 0},    {"size outside", 40, 5000, 0},
        {"offset inside directory", 20, 4, 0}, {"size wraps", 40, 0xFFFFFFF0, 0},
        {"file cut short", 0, 0, 10},       {"header only", 0, 0, valid.size() - 12},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bytes = valid;
        if (d.cut)
            bytes.resize(bytes.size() - d.cut);
        else
            WriteU32(bytes.data() + d.at, d.value);
        ChunkContainer read;
        // The reader holds a chunk beforehand, to show that a refused read does not clear it.
        read.PutChunk("KEEP", Filled(4, 9).data(), 4, 0);
        const char* error = nullptr;
        EXPECT_FALSE(read.ReadFrom(bytes.data(), bytes.size(), &error)) << d.name;
        EXPECT_NE(error, nullptr) << d.name;
        EXPECT_EQ(read.ChunkSize("KEEP"), 4u) << d.name;
    }
}

// Each entry taken alone lies within the 364 bytes, so bounds checks on single entries pass.
// Together they claim 900 bytes where only 300 are present.
TEST(ChunkContainerRead, RefusesChunksThatShareTheirBytes)
{
    ChunkContainer good;
    for (const char* tag : {"A", "B", "C"})
        good.PutChunk(tag, Filled(100, 1).data(), 100, 0);
    std::vector<uint8_t> bytes = Bytes(good);
    // Every entry covers all the data.
    for (int i = 0; i < 3; ++i) {
        WriteU32(bytes.data() + 16 + 16 * i + 4, 64);
        WriteU32(bytes.data() + 16 + 16 * i + 8, 300);
    }
    ChunkContainer read;
    const char* error = nullptr;
    EXPECT_FALSE(read.ReadFrom(bytes.data(), bytes.size(), &error));
    EXPECT_STREQ(error, "Damaged panorama file: chunks overlap");
}

// Overlaps that the sizes alone do not show: the chunks' sum fits the file.
TEST(ChunkContainerRead, RefusesChunksOverlappingInsideTheFile)
{
    // Offsets and sizes are given in directory order A, B, C; "overlap" says whether ReadFrom must
    // refuse them. In "one byte shared" A ends at 164 and B starts at 163. Ranges that only touch
    // are accepted, and an empty chunk shares no byte with the one around it.
    struct Layout {
        const char* name;
        uint32_t offsets[3];
        uint32_t sizes[3];
        bool overlap;
    };
    // Data from 64 to 364; three chunks of up to 100 bytes each.
    const Layout layouts[] = {
        {"back to back", {64, 164, 264}, {100, 100, 100}, false},
        {"gaps and any order", {300, 64, 200}, {50, 100, 60}, false},
        {"one byte shared", {64, 163, 300}, {100, 50, 10}, true},
        {"one inside another", {64, 80, 200}, {100, 10, 10}, true},
        {"same start", {100, 100, 300}, {20, 10, 10}, true},
        {"empty chunk inside another", {64, 100, 200}, {100, 0, 10}, false},
    };
    ChunkContainer good;
    for (const char* tag : {"A", "B", "C"})
        good.PutChunk(tag, Filled(100, 1).data(), 100, 0);
    for (const Layout& layout : layouts) {
        std::vector<uint8_t> bytes = Bytes(good);
        for (int i = 0; i < 3; ++i) {
            WriteU32(bytes.data() + 16 + 16 * i + 4, layout.offsets[i]);
            WriteU32(bytes.data() + 16 + 16 * i + 8, layout.sizes[i]);
        }
        ChunkContainer read;
        const char* error = nullptr;
        // An accepted layout with gaps or in another order must come out packed, which
        // ExpectConsistent checks below: the reader may not just keep the bytes as they were.
        EXPECT_EQ(read.ReadFrom(bytes.data(), bytes.size(), &error), !layout.overlap) << layout.name;
        if (layout.overlap)
            EXPECT_STREQ(error, "Damaged panorama file: chunks overlap") << layout.name;
        else
            ExpectConsistent(read);
    }
}

TEST(ChunkContainerRead, KeepsTheFirstOfDuplicateTagsAndMendsTheLayout)
{
    // Two "A" entries, data not in directory order.
    std::vector<uint8_t> bytes(16 + 3 * 16 + 12, 0);
    std::memcpy(bytes.data(), "HLGV", 4);
    WriteU32(bytes.data() + 4, uint32_t(bytes.size()));
    WriteU32(bytes.data() + 8, 3);
    const char* tags[] = {"A   ", "B   ", "A   "};
    // The 76 bytes hold the data from 64 on: B at 64, the second A at 68, the first A at 72. The A
    // that comes first in the directory thus lies last in the data.
    uint32_t offsets[] = {72, 64, 68};
    for (int i = 0; i < 3; ++i) {
        std::memcpy(bytes.data() + 16 + 16 * i, tags[i], 4);
        WriteU32(bytes.data() + 16 + 16 * i + 4, offsets[i]);
        WriteU32(bytes.data() + 16 + 16 * i + 8, 4);
        // Each entry's data gets its own letter: 'a' for the first A, 'b' for B, 'c' for the
        // second A.
        std::memset(bytes.data() + offsets[i], 'a' + i, 4);
    }
    ChunkContainer read;
    const char* error = nullptr;
    ASSERT_TRUE(read.ReadFrom(bytes.data(), bytes.size(), &error)) << error;
    EXPECT_EQ(Tags(read), (std::vector<std::string>{"A   ", "B   "}));
    ExpectConsistent(read);
    uint8_t back[4];
    read.CopyChunk("A", back, 4);
    // 'a' shows that the directory order decided which duplicate stayed; going by data position
    // would have given 'c'.
    EXPECT_EQ(back[0], 'a');
}

}  // namespace

namespace {

std::string TempPath(const char* name)
{
    return testing::TempDir() + name;
}

TEST(ChunkContainerFile, SavesAndLoadsTheBytesOfTheBlock)
{
    ChunkContainer written;
    written.PutChunk("INIT", Filled(16, 1).data(), 16, 0);
    written.PutChunk("BTMP", Filled(300, 2).data(), 300, ChunkLast);
    std::string path = TempPath("saved.hlgv");
    EXPECT_EQ(written.SaveToFile(path.c_str()), written.TotalSize());
    ChunkContainer read;
    const char* error = nullptr;
    ASSERT_TRUE(read.LoadFromFile(path.c_str(), &error)) << error;
    EXPECT_EQ(Bytes(read), Bytes(written));
    // A load that fails must leave the chunks from the earlier load in place, as the comparison
    // below shows.
    EXPECT_FALSE(read.LoadFromFile(TempPath("missing.hlgv").c_str(), &error));
    EXPECT_NE(error, nullptr);
    EXPECT_EQ(Bytes(read), Bytes(written));
}

TEST(ChunkContainerFile, AWindowsNameInAnotherCaseReachesTheSameFile)
{
    ChunkContainer written;
    written.PutChunk("INIT", Filled(16, 1).data(), 16, ChunkLast);
    std::string path = TempPath("Cased.hlgv");
    // A file left by an earlier run must not stand in for the one saved here.
    std::remove(path.c_str());
    ASSERT_EQ(written.SaveToFile(path.c_str()), written.TotalSize());
    // Drive Q: now stands for the temporary directory, so the Windows paths below lead to the file
    // just saved.
    headless::SetDriveRoot('Q', testing::TempDir());
    ChunkContainer read;
    const char* error = nullptr;
    // The result is kept and tested later: a failing ASSERT leaves the test at once and would skip
    // ResetDriveRoots, leaving the drive mapped for other tests.
    bool loaded = read.LoadFromFile("Q:\\CASED.HLGV", &error);
    EXPECT_EQ(written.SaveToFile("q:\\cased.HLGV"), written.TotalSize());
    headless::ResetDriveRoots();
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(Bytes(read), Bytes(written));
    // A save that took the name literally would have made a second file with this spelling.
    EXPECT_FALSE(std::ifstream(TempPath("cased.HLGV"))) << "the save replaced the same file";
}

TEST(ChunkContainerFile, AFailedSaveLeavesTheOldFileWhole)
{
    std::string path = TempPath("kept.hlgv");
    // The temporary stream is closed at the end of the statement, so the old contents are in the
    // file before the save starts.
    std::ofstream(path, std::ios::binary) << "old contents";
    ChunkContainer big;
    big.PutChunk("BTMP", Filled(4096, 2).data(), 4096, ChunkLast);
    // Files may not grow past 100 bytes while the container is saved.
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that SaveToFile can report.
    auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limit;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    DWORD written = big.SaveToFile(path.c_str());
    // Limit and signal are restored before the checks, so that a failing check cannot leave them
    // changed for the rest of the run.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_EQ(written, 0u);
    std::ifstream in(path, std::ios::binary);
    // The brackets around the first argument keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old contents");
}

// An empty container also returns 0, as a failed save does, so the file has to be opened to see
// that its old contents are gone.
TEST(ChunkContainerFile, EmptyContainerWritesAnEmptyFile)
{
    std::string path = TempPath("empty.hlgv");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("old contents", file);
    std::fclose(file);
    ChunkContainer empty;
    EXPECT_EQ(empty.SaveToFile(path.c_str()), 0u);
    file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fgetc(file), EOF);
    std::fclose(file);
}

}  // namespace
