/*
 * Runs the seven bitmap storages through a common set of tests, then through tests for single
 * layouts. A Case names its layout by index into Layouts, Allocated returns a storage ready for
 * pixels, and SetPalette fills the palette that the paletted layout searches when colours are
 * written. Written pixels are compared with what ReadStoredPixels and ReadGammaPixels give back,
 * which shows how much precision each layout keeps. FailPixelMemoryAfter and gammaMgr keep their
 * state between calls, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bitmapmanager.h"
#include "gamma.h"
#include "pixelmemory.h"
#include "storage16bit.h"
#include "storage1bit.h"
#include "storage8bit.h"
#include "storagewide.h"

namespace {

using Maker = std::function<BitmapStorage*()>;

// make returns a bare new object, which the caller must own.
struct Layout {
    const char* name;
    Maker make;
};

// The order is part of the tests: the case tables and the pinned hashes refer to layouts by
// position, so a new layout belongs at the end.
const Layout Layouts[] = {
    {"1-bit", [] { return new Storage1Bit; }},
    {"8-bit paletted", [] { return new Storage8BitPaletted; }},
    {"8-bit grey", [] { return new Storage8BitGray; }},
    {"16-bit grey", [] { return new Storage16BitGray; }},
    {"16-bit colour", [] { return new Storage16Bit; }},
    {"32-bit", [] { return new Storage32Bit; }},
    {"64-bit", [] { return new Storage64Bit; }},
};

BitmapInfo Description(int width, int height, uint32_t flags = 0, float gamma = 1.0f)
{
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    info.SetFlags(flags);
    info.SetGamma(gamma);
    return info;
}

std::unique_ptr<BitmapStorage> Allocated(const Maker& make, int width, int height,
                                         uint32_t flags = 0)
{
    std::unique_ptr<BitmapStorage> storage(make());
    const BitmapInfo info = Description(width, height, flags);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
    // functions. On failure the caller still gets the storage, without pixels.
    EXPECT_EQ(storage->AllocateStorage(&info, nullptr, 2), 1);
    return storage;
}

// Gives the paletted layout a palette of black, white, red and grey.
void SetPalette(BitmapStorage& storage)
{
    BMM_Color_48 entries[256];
    // Entries 4 to 255 share one dark filler colour, so the four entries set below are the ones
    // that searches for black, white, red and mid grey should find.
    for (BMM_Color_48& e : entries) {
        e = {0x1000, 0x2000, 0x3000};
    }
    entries[0] = {0, 0, 0};
    entries[1] = {0xFFFF, 0xFFFF, 0xFFFF};
    entries[2] = {0xFF00, 0, 0};
    entries[3] = {0x8000, 0x8000, 0x8000};
    ASSERT_EQ(storage.WritePalette(0, 256, entries), 1);
}

// Writes one pixel per case and reads it back both ways. The 8-bit grey layout stores the mean:
// 0x3000, 0x6000 and 0x9000 give 0x6000. The 16-bit grey layout rounds it down: 0x6004 / 3 gives
// 0x2001. The 16-bit colour layout keeps five bits, so 0x1234 becomes 0x1000 and 0x07FF becomes 0,
// and one alpha bit, so an alpha of 1 reads as 0xFFFF.
TEST(Storages, WriteAndReadEveryLayout)
{
    struct Case {
        int layout;
        uint32_t flags;
        BMM_Color_64 written;
        // Here the 32-bit layout repeats its byte, 0x12 as 0x1212, while the 8-bit layouts leave
        // the low byte zero, 0xAB as 0xAB00. Without an alpha plane, alpha reads as 0xFFFF, except
        // in the 16-bit colour layout, which has its own alpha bit.
        BMM_Color_64 stored;  // ReadStoredPixels
        // The identity table maps level i to i * 257, so a stored 0x6000 reads as 0x6060 and
        // 0xF800 as 0xF8F8.
        BMM_Color_64 gamma;   // ReadGammaPixels with the identity table
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, {0xFFFF, 0xFFFF, 0xFFFF, 0}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
        {0, BMM_FLAG_ALPHA, {0xFFFF, 0xFFFF, 0xFFFF, 0}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
        {0, BMM_FLAG_ALPHA, {0, 0, 0, 0xFFFF}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {1, 0, {0xF000, 0x1000, 0, 0x1234}, {0xFF00, 0, 0, 0xFFFF}, {0xFFFF, 0, 0, 0xFFFF}},
        {1, BMM_FLAG_ALPHA, {0x8100, 0x7F00, 0x8000, 0x1234}, {0x8000, 0x8000, 0x8000, 0x1200}, {0x8080, 0x8080, 0x8080, 0x1200}},
        {2, 0, {0x3000, 0x6000, 0x9000, 0}, {0x6000, 0x6000, 0x6000, 0xFFFF}, {0x6060, 0x6060, 0x6060, 0xFFFF}},
        {2, BMM_FLAG_ALPHA, {0xFFFF, 0xFFFF, 0xFFFF, 0xABCD}, {0xFF00, 0xFF00, 0xFF00, 0xAB00}, {0xFFFF, 0xFFFF, 0xFFFF, 0xAB00}},
        {3, BMM_FLAG_ALPHA, {0x1000, 0x2000, 0x3004, 0}, {0x2001, 0x2001, 0x2001, 0xFFFF}, {0x2001, 0x2001, 0x2001, 0xFFFF}},
        {4, 0, {0xFFFF, 0x1234, 0x07FF, 0}, {0xF800, 0x1000, 0, 0}, {0xF8F8, 0x1010, 0, 0}},
        {4, 0, {0, 0, 0, 1}, {0, 0, 0, 0xFFFF}, {0, 0, 0, 0xFFFF}},
        {5, 0, {0x1234, 0xFFFF, 0x00FF, 0x5678}, {0x1212, 0xFFFF, 0, 0xFFFF}, {0x1212, 0xFFFF, 0, 0xFFFF}},
        {5, BMM_FLAG_ALPHA, {0x1234, 0xFFFF, 0x00FF, 0x5678}, {0x1212, 0xFFFF, 0, 0x5656}, {0x1212, 0xFFFF, 0, 0x5656}},
        {6, 0, {0x1234, 0xFFFF, 0x0001, 0x5678}, {0x1234, 0xFFFF, 0x0001, 0xFFFF}, {0x1234, 0xFFFF, 0x0001, 0xFFFF}},
        {6, BMM_FLAG_ALPHA, {0x1234, 0xFFFF, 0x0001, 0x5678}, {0x1234, 0xFFFF, 0x0001, 0x5678}, {0x1234, 0xFFFF, 0x0001, 0x5678}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Layout& layout = Layouts[c.layout];
        // The pixel at (1, 1) lies in the second line and off its start, so a wrong line offset
        // would show too.
        auto storage = Allocated(layout.make, 3, 2, c.flags);
        SetPalette(*storage);
        ASSERT_EQ(storage->WritePixels(1, 1, 1, &c.written), 1) << layout.name;
        BMM_Color_64 stored, gamma;
        ASSERT_EQ(storage->ReadStoredPixels(1, 1, 1, &stored), 1) << layout.name;
        ASSERT_EQ(storage->ReadGammaPixels(1, 1, 1, &gamma), 1) << layout.name;
        EXPECT_EQ(stored, c.stored) << layout.name << " flags " << c.flags;
        EXPECT_EQ(gamma, c.gamma) << layout.name << " flags " << c.flags;
    }
}

// Runs of random colours at random places, some of equal colours, over a line that is no whole
// number of 32-pixel words; what every layout then holds is pinned by its hash.
TEST(Storages, HoldWhatRandomRunsWroteAsPinned)
{
    // The first row is without alpha, the second with it, and the columns follow Layouts. The two
    // 16-bit layouts have equal hashes in both rows because they keep no alpha plane.
    const uint64_t pinned[2][7] = {
        {16186699058933703341ull, 16729829956313705205ull, 4720382196913921365ull,
         17108766209504983552ull, 9786401252356369013ull, 4351367016975614359ull,
         5010728629048044694ull},
        {350627397845209045ull, 2670389057253958789ull, 18109006617317689477ull,
         17108766209504983552ull, 9786401252356369013ull, 12203165409415811011ull,
         1465737512934577138ull},
    };
    for (int withAlpha = 0; withAlpha < 2; ++withAlpha) {
        for (size_t layout = 0; layout < std::size(Layouts); ++layout) {
            // 77 pixels take three 32-bit words in the 1-bit layout, with 13 pixels in the last
            // one.
            constexpr int width = 77, height = 6;
            auto storage =
                Allocated(Layouts[layout].make, width, height, withAlpha ? BMM_FLAG_ALPHA : 0);
            // Seeded anew for each layout, so that all of them get the same runs. The standard
            // fixes the output of mt19937 but not that of its distributions, hence the plain
            // remainders below. Adding, dropping or reordering a draw changes the pinned hashes.
            std::mt19937 random(3);
            BMM_Color_48 palette[256];
            for (BMM_Color_48& e : palette) {
                e = {static_cast<WORD>(random()), static_cast<WORD>(random()),
                     static_cast<WORD>(random())};
            }
            storage->WritePalette(0, 256, palette);
            for (int k = 0; k < 60; ++k) {
                const int x = static_cast<int>(random() % width);
                // Keeps the run inside the line: x + count is at most width, and x = 76 leaves a
                // count of 1.
                const int count = 1 + static_cast<int>(random() % (width - x));
                std::vector<BMM_Color_64> run(count);
                for (int i = 0; i < count; ++i) {
                    // About a third of the pixels repeat their neighbour, which exercises the
                    // paletted layout's reuse of its last search. The test of i comes first, so
                    // pixel 0 neither draws for a repeat nor reads before the run.
                    run[i] = i > 0 && random() % 3 == 0 ? run[i - 1]
                                                        : BMM_Color_64{static_cast<WORD>(random()),
                                                                       static_cast<WORD>(random()),
                                                                       static_cast<WORD>(random()),
                                                                       static_cast<WORD>(random())};
                }
                ASSERT_EQ(
                    storage->WritePixels(x, static_cast<int>(random() % height), count, run.data()),
                    1);
            }
            uint64_t hash = 0xCBF29CE484222325ull;
            std::vector<BMM_Color_64> line(width);
            for (int y = 0; y < height; ++y) {
                ASSERT_EQ(storage->ReadStoredPixels(0, y, width, line.data()), 1);
                for (const BMM_Color_64& p : line) {
                    for (const WORD c : {p.r, p.g, p.b, p.a}) {
                        // Xor before multiply makes the result depend on the order of pixels and
                        // channels as well as on their values; the product wraps at 64 bits.
                        hash = (hash ^ c) * 0x100000001B3ull;
                    }
                }
            }
            EXPECT_EQ(hash, pinned[withAlpha][layout])
                << Layouts[layout].name << " alpha " << withAlpha;
        }
    }
}

// Writes and reads one grey value per layout. The paletted layout refuses the write but reads the
// grey of its entry, here index 3, 0x8000. The 32-bit layout gives 0x1200 for 0x12FF, with a zero
// low byte, unlike the repeated byte of ReadStoredPixels.
TEST(Storages, MoveGreyValuesPerLayout)
{
    struct Case {
        int layout;
        int written;   // -1: WriteGrey16 is refused
        int readBack;  // -1: ReadGrey16 is refused
    } cases[] = {
        {0, -1, -1},         {1, -1, 0x8000},     {2, 0x12FF, 0x1200}, {3, 0x1234, 0x1234},
        {4, 0x1234, 0x1000}, {5, 0x12FF, 0x1200}, {6, 0x1234, 0x1234},
    };
    for (const Case& c : cases) {
        auto storage = Allocated(Layouts[c.layout].make, 2, 1);
        SetPalette(*storage);
        const BYTE grey = 3;
        // Matters to the paletted layout alone, so the result is not checked for the others.
        storage->WriteIndices(0, 0, 1, &grey);
        WORD value = static_cast<WORD>(c.written < 0 ? 0 : c.written);
        EXPECT_EQ(storage->WriteGrey16(0, 0, 1, &value), c.written < 0 ? 0 : 1)
            << Layouts[c.layout].name;
        WORD back = 0xEEEE;
        EXPECT_EQ(storage->ReadGrey16(0, 0, 1, &back), c.readBack < 0 ? 0 : 1)
            << Layouts[c.layout].name;
        if (c.readBack >= 0) {
            EXPECT_EQ(back, c.readBack) << Layouts[c.layout].name;
        }
    }
}

// Allocates with the alpha flag set and checks what each layout makes of it. Only the 32-bit and
// 64-bit layouts hand out an alpha pointer, though the 1-bit and 8-bit ones keep the flag as well.
TEST(Storages, ReportTheirLevelsAndPlanes)
{
    struct Case {
        int layout;
        int topColour, topAlpha;
        int storageType;  // 0: none
        int alphaType;
    } cases[] = {
        {0, 1, 1, 0, 0},  {1, 255, 255, 0, 0}, {2, 255, 255, 0, 0},     {3, 65535, 0, 4, 0},
        {4, 31, 1, 0, 0}, {5, 255, 255, 8, 3}, {6, 65535, 65535, 9, 4},
    };
    for (const Case& c : cases) {
        auto storage = Allocated(Layouts[c.layout].make, 2, 2, BMM_FLAG_ALPHA);
        EXPECT_EQ(storage->TopColourLevel(), c.topColour) << Layouts[c.layout].name;
        EXPECT_EQ(storage->TopAlphaLevel(), c.topAlpha) << Layouts[c.layout].name;
        // Cleared before each call, so that a layout without a plane passes whether it writes 0 or
        // leaves the type alone.
        int type = 0;
        void* plane = storage->GetStoragePtr(&type);
        EXPECT_EQ(type, c.storageType) << Layouts[c.layout].name;
        EXPECT_EQ(plane != nullptr, c.storageType != 0) << Layouts[c.layout].name;
        type = 0;
        plane = storage->GetAlphaPtr(&type);
        EXPECT_EQ(type, c.alphaType) << Layouts[c.layout].name;
        EXPECT_EQ(plane != nullptr, c.alphaType != 0) << Layouts[c.layout].name;
        // The 16-bit grey and 16-bit colour layouts drop the flag that was asked for.
        EXPECT_EQ((storage->Flags() & BMM_FLAG_ALPHA) != 0, c.layout != 3 && c.layout != 4)
            << Layouts[c.layout].name;
    }
}

// A run that leaves the line is refused whole, not clipped, and a storage without pixels refuses
// even a valid one.
TEST(Storages, RefuseRunsOutsideTheLineWhole)
{
    for (const Layout& layout : Layouts) {
        std::unique_ptr<BitmapStorage> unallocated(layout.make());
        BMM_Color_64 run[4] = {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
                               {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
                               {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
                               {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}};
        EXPECT_EQ(unallocated->IsAllocated(), 0) << layout.name;
        EXPECT_EQ(unallocated->WritePixels(0, 0, 1, run), 0) << layout.name;

        auto storage = Allocated(layout.make, 4, 2);
        struct Run {
            // The line is 4 wide, so x 1 with count 4 ends one pixel too far. With count
            // 0x7FFFFFFF the sum x + count does not fit an int, so the check cannot rely on that
            // sum. An empty or negative count succeeds at a valid position, but x = -1 is refused
            // even with count 0: position is checked apart from count.
            int x, y, count, result;
        } runs[] = {{-1, 0, 1, 0},         {4, 0, 1, 0}, {0, -1, 1, 0}, {0, 2, 1, 0}, {1, 0, 4, 0},
                    {2, 1, 0x7FFFFFFF, 0}, {0, 0, 0, 1}, {3, 1, -5, 1}, {-1, 0, 0, 0}};
        for (const Run& r : runs) {
            EXPECT_EQ(storage->WritePixels(r.x, r.y, r.count, run), r.result)
                << layout.name << " x " << r.x << " y " << r.y << " count " << r.count;
            EXPECT_EQ(storage->ReadStoredPixels(r.x, r.y, r.count, run), r.result) << layout.name;
        }
        BMM_Color_64 line[4];
        ASSERT_EQ(storage->ReadStoredPixels(0, 0, 4, line), 1);
        for (const BMM_Color_64& p : line) {
            // The run is white and the storage starts black, so a clipped write would leave its
            // mark here.
            EXPECT_EQ(p.r, 0) << layout.name << ": a refused run wrote pixels";
        }
        BYTE index = 0;
        // Pixels 3 and 4 of a line of 4: refused by the paletted layout for its range, and 0 from
        // the other layouts too.
        EXPECT_EQ(storage->ReadIndices(3, 0, 2, &index), 0) << layout.name;
    }
}

// Gamma 0.2 and 5.0 are accepted, while 0.1 and 5.5 are refused. The paletted, 8-bit grey and
// 16-bit colour layouts check it without being told that gamma was given; the 1-bit and wide
// layouts are tested with BMM_FLAG_GAMMA_GIVEN, and the wide ones ignore gamma without it. A zero
// width, height or aspect is refused.
TEST(Storages, CheckTheirDescriptions)
{
    struct Case {
        int layout;
        BitmapInfo info;
        int result;
    };
    BitmapInfo noAspect = Description(2, 2);
    noAspect.SetAspect(0.0f);
    const std::vector<Case> cases = {
        {4, Description(2, 2, 0, 5.5f), 0},
        {4, Description(2, 2, 0, 5.0f), 1},
        {4, Description(2, 2, 0, 0.2f), 1},
        {1, Description(2, 2, 0, 0.1f), 0},
        {2, Description(2, 2, 0, 9.0f), 0},
        {3, Description(2, 2, 0, 9.0f), 1},
        {3, Description(0, 2), 0},
        {5, Description(2, 2, 0, 9.0f), 1},
        {5, Description(2, 2, BMM_FLAG_GAMMA_GIVEN, 9.0f), 0},
        {6, Description(2, 2, BMM_FLAG_GAMMA_GIVEN, 2.2f), 1},
        {6, noAspect, 0},
        {0, Description(2, 0), 0},
        {0, Description(2, 2, BMM_FLAG_GAMMA_GIVEN, 7.0f), 0},
        {0, Description(40, 2), 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BitmapStorage> storage(Layouts[c.layout].make());
        EXPECT_EQ(storage->AllocateStorage(&c.info, nullptr, 1), c.result)
            << Layouts[c.layout].name << " " << c.info.Width() << "x" << c.info.Height()
            << " gamma " << c.info.Gamma();
        // A refused description must leave the storage without pixels, so the same expected value
        // serves both checks.
        EXPECT_EQ(storage->IsAllocated(), c.result) << Layouts[c.layout].name;
    }
}

// The palette works before any pixels are allocated, and in layouts that do not use it for colour.
// A range must fit 256 entries: 250 + 6 passes and 250 + 7 does not. It is stricter than pixel
// runs: a start of 256 with no entries and a negative count are both refused.
TEST(Storages, KeepThePaletteRange)
{
    for (const Layout& layout : Layouts) {
        std::unique_ptr<BitmapStorage> storage(layout.make());
        BMM_Color_48 entries[8] = {};
        EXPECT_EQ(storage->ReadPalette(250, 7, entries), 0) << layout.name;
        EXPECT_EQ(storage->ReadPalette(250, 6, entries), 1) << layout.name;
        EXPECT_EQ(storage->WritePalette(-1, 1, entries), 0) << layout.name;
        EXPECT_EQ(storage->WritePalette(256, 0, entries), 0) << layout.name;
        EXPECT_EQ(storage->WritePalette(255, 1, entries), 1) << layout.name;
        EXPECT_EQ(storage->ReadPalette(0, -1, entries), 0) << layout.name;
        // first + count past the int range must not wrap into an accepted range.
        EXPECT_EQ(storage->WritePalette(255, INT_MAX, entries), 0) << layout.name;
        EXPECT_EQ(storage->ReadPalette(1, INT_MAX, entries), 0) << layout.name;
    }
}

// Allocation with a manager registers the storage there, and deleting the storage takes it out
// again. The open mode and the description, name included, are kept from the call.
TEST(Storages, RegisterWithTheirManagerAndKeepTheDescription)
{
    BitmapManager manager;
    auto* storage = new Storage32Bit;
    BitmapInfo info = Description(5, 4);
    info.SetName("copy.bmp");
    ASSERT_EQ(storage->AllocateStorage(&info, &manager, 1), 1);
    EXPECT_TRUE(manager.HasStorage(storage));
    EXPECT_EQ(storage->OpenMode(), 1);
    EXPECT_EQ(storage->Width(), 5);
    EXPECT_STREQ(storage->Info().Name(), "copy.bmp");
    delete storage;
    EXPECT_FALSE(manager.HasStorage(storage));
}

// Allocating for a second manager must move the registration, not add one, so that either manager
// can go first.
TEST(Storages, LeaveTheirOldManagerWhenAllocatedForAnother)
{
    for (bool oldManagerGoesFirst : {true, false}) {
        // Held by pointer so that it can be destroyed in the middle of the test, before or after
        // the storage.
        auto first = std::make_unique<BitmapManager>();
        BitmapManager second;
        auto* storage = new Storage32Bit;
        const BitmapInfo info = Description(5, 4);
        ASSERT_EQ(storage->AllocateStorage(&info, first.get(), 1), 1);
        ASSERT_EQ(storage->AllocateStorage(&info, &second, 1), 1);
        EXPECT_FALSE(first->HasStorage(storage));
        EXPECT_TRUE(second.HasStorage(storage));
        EXPECT_EQ(storage->Manager(), &second);
        if (oldManagerGoesFirst) {
            first.reset();
            EXPECT_EQ(storage->Manager(), &second);
            delete storage;
        } else {
            delete storage;
            first.reset();
        }
        EXPECT_FALSE(second.HasStorage(storage));
    }
}

// A storage that sees its own deletion, to test the use count.
template <class Base>
class Watched : public Base {
public:
    // The flag belongs to the test and is held by reference, since it is read after the storage is
    // gone.
    explicit Watched(bool& deleted) : deleted_(deleted) {}
    ~Watched() override { deleted_ = true; }

private:
    bool& deleted_;
};

// The use count starts at 0, and dropping a user then returns 1 and deletes nothing. Deletion
// comes with the step from 1 to 0.
TEST(Storages, DeleteThemselvesWhenTheLastUserLeavesButNeverBelowZero)
{
    bool deleted = false;
    auto* storage = new Watched<Storage8BitGray>(deleted);
    EXPECT_EQ(storage->DropUser(), 1);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(storage->UsageCount(), 0);
    storage->AddUser();
    storage->AddUser();
    storage->DropUser();
    EXPECT_FALSE(deleted);
    // This call frees the storage, so the test has no delete and must not touch the pointer again.
    storage->DropUser();
    EXPECT_TRUE(deleted);
}

TEST(Storages, FreeWhatTheyHadWhenAnAllocationFails)
{
    for (const Layout& layout : Layouts) {
        // With 0 the pixel buffer fails; with 1 it succeeds and the alpha buffer, where there is
        // one, fails.
        for (int successes : {0, 1}) {
            std::unique_ptr<BitmapStorage> storage(layout.make());
            const BitmapInfo info = Description(8, 8, BMM_FLAG_ALPHA);
            FailPixelMemoryAfter(successes);
            const int result = storage->AllocateStorage(&info, nullptr, 1);
            // Put back before the checks, so that nothing allocated later fails by accident.
            FailPixelMemoryAfter(-1);
            // The comparison goes through std::string because comparing two char pointers would
            // compare addresses.
            const bool hasAlphaBuffer = layout.name != std::string("16-bit grey") &&
                                        layout.name != std::string("16-bit colour");
            const int expected = successes == 1 && !hasAlphaBuffer ? 1 : 0;
            EXPECT_EQ(result, expected) << layout.name << " after " << successes;
            EXPECT_EQ(storage->IsAllocated(), expected) << layout.name << " after " << successes;
            // Holds in each case: a failed allocation clears the flag, and the two 16-bit layouts
            // that succeed never keep it.
            EXPECT_EQ(storage->Flags() & BMM_FLAG_ALPHA, 0u) << layout.name;
        }
    }
}

// 65535 x 65535 pixels just fit 32 bits, but three channels of two bytes each come to
// 25,769,017,350 bytes. The size must be refused, not wrapped to a small buffer.
TEST(Storages, RefuseBuffersBeyondTheHostsAddressSpace)
{
    Storage64Bit storage;
    const BitmapInfo info = Description(65535, 65535);
    EXPECT_EQ(storage.AllocateStorage(&info, nullptr, 1), 0);
    EXPECT_EQ(storage.IsAllocated(), 0);
}

TEST(Storages, DropTheAlphaFlagWithTheAlphaPlane)
{
    Storage32Bit storage;
    const BitmapInfo withAlpha = Description(2, 2, BMM_FLAG_ALPHA);
    const BitmapInfo without = Description(2, 2);
    ASSERT_EQ(storage.AllocateStorage(&withAlpha, nullptr, 1), 1);
    EXPECT_TRUE(storage.Flags() & BMM_FLAG_ALPHA);
    ASSERT_EQ(storage.AllocateStorage(&without, nullptr, 1), 1);
    EXPECT_FALSE(storage.Flags() & BMM_FLAG_ALPHA);
    // The old plane is gone, not merely hidden by the flag. A null type pointer is accepted here.
    EXPECT_EQ(storage.GetAlphaPtr(nullptr), nullptr);
    BMM_Color_64 p;
    storage.ReadStoredPixels(0, 0, 1, &p);
    // Without the plane, pixels read as opaque.
    EXPECT_EQ(p.a, 0xFFFF);
}

// The 1-bit layout's words, for the bit-order tests.
class OpenOneBit : public Storage1Bit {
public:
    uint32_t Word(size_t i) const { return pixels_[i]; }
};

TEST(OneBitStorage, PutsTheLeftmostPixelInTheTopBit)
{
    OpenOneBit storage;
    const BitmapInfo info = Description(70, 4);
    ASSERT_EQ(storage.AllocateStorage(&info, nullptr, 1), 1);
    // x is 5, but the pixel is the first of its run and meets the threshold of column 0, as
    // columns count from the start of the run.
    const BMM_Color_64 faint{1, 1, 1, 0};  // mean 1: above column 0's threshold only
    ASSERT_EQ(storage.WritePixels(5, 0, 1, &faint), 1);
    EXPECT_EQ(storage.Word(0), 1u << 26);
    BMM_Color_64 back[2];
    ASSERT_EQ(storage.ReadStoredPixels(4, 0, 2, back), 1);
    EXPECT_EQ(back[0].r, 0);
    EXPECT_EQ(back[1].r, 0xFFFF);

    const BMM_Color_64 white{0xFFFF, 0xFFFF, 0xFFFF, 0};
    ASSERT_EQ(storage.WritePixels(64, 1, 1, &white), 1);
    EXPECT_EQ(storage.Word(3 + 2), 0x80000000u);  // three words a line; line 1, word 2
}

// A pixel is set when its mean is strictly above the threshold, so 0 sets none, 61441 sets all and
// 61440 follows the table. The runs start at x = 3 and cross the word boundary at 32, while the
// threshold column is i, the place in the run. The same colours written in differently split runs
// can therefore give another pattern.
TEST(OneBitStorage, ThresholdsByLineAndRunPosition)
{
    const int lines = 4, width = 40;
    for (const auto& [mean, expectSet] :
         std::vector<std::pair<uint16_t, int>>{{0, 0}, {61440, -1}, {61441, 1}}) {
        Storage1Bit storage;
        const BitmapInfo info = Description(width, lines);
        ASSERT_EQ(storage.AllocateStorage(&info, nullptr, 1), 1);
        const std::vector<BMM_Color_64> run(width - 3, BMM_Color_64{mean, mean, mean, 0});
        int set = 0;
        for (int y = 0; y < lines; ++y) {
            ASSERT_EQ(storage.WritePixels(3, y, width - 3, run.data()), 1);
            std::vector<BMM_Color_64> back(width - 3);
            storage.ReadStoredPixels(3, y, width - 3, back.data());
            for (int i = 0; i < width - 3; ++i) {
                const bool on = back[i].r == 0xFFFF;
                set += on;
                if (expectSet >= 0) {
                    EXPECT_EQ(on, expectSet == 1) << "mean " << mean << " y " << y << " i " << i;
                } else {
                    EXPECT_EQ(on, OneBitThreshold[y & 3][i & 3] < 61440) << "y " << y << " i " << i;
                }
            }
        }
        if (expectSet < 0) {
            // Guards against a table that would let the 61440 case pass with nothing set.
            EXPECT_GT(set, 0);
        }
    }
}

// Counts the palette searches.
class CountingPaletted : public Storage8BitPaletted {
public:
    // WritePixels reaches this override through virtual dispatch, so its searches are counted. The
    // qualified call avoids calling itself, and the using declaration keeps the base's other
    // overloads visible.
    int ClosestColor(WORD r, WORD g, WORD b) override
    {
        ++searches;
        return Storage8BitPaletted::ClosestColor(r, g, b);
    }
    using Storage8BitPaletted::ClosestColor;
    int searches = 0;
};

// A search is skipped while the colour equals the one before. Pixels 0 to 3 are red, 4 and 5
// white, 6 and 7 red again, which makes three searches. Pixel 2 differs only in alpha, which
// starts no new search but is still stored for that pixel.
TEST(PalettedStorage, SearchesOncePerRunOfEqualColours)
{
    CountingPaletted storage;
    const BitmapInfo info = Description(8, 1, BMM_FLAG_ALPHA);
    ASSERT_EQ(storage.AllocateStorage(&info, nullptr, 1), 1);
    SetPalette(storage);
    const BMM_Color_64 red{0xFF00, 0, 0, 0x1100}, white{0xFFFF, 0xFFFF, 0xFFFF, 0x2200};
    const BMM_Color_64 redOtherAlpha{0xFF00, 0, 0, 0x3300};
    const BMM_Color_64 run[8] = {red, red, redOtherAlpha, red, white, white, red, red};
    ASSERT_EQ(storage.WritePixels(0, 0, 8, run), 1);
    EXPECT_EQ(storage.searches, 3);

    BYTE indices[8];
    ASSERT_EQ(storage.ReadIndices(0, 0, 8, indices), 1);
    EXPECT_EQ(std::vector<BYTE>(indices, indices + 8), (std::vector<BYTE>{2, 2, 2, 2, 1, 1, 2, 2}));
    BMM_Color_64 back[8];
    ASSERT_EQ(storage.ReadStoredPixels(0, 0, 8, back), 1);
    EXPECT_EQ(back[1].a, 0x1100);
    EXPECT_EQ(back[2].a, 0x3300);
    EXPECT_EQ(back[4], (BMM_Color_64{0xFFFF, 0xFFFF, 0xFFFF, 0x2200}));

    // Indices are stored as given: 3 reads back as the grey entry and 0 as black.
    const BYTE written[2] = {3, 0};
    ASSERT_EQ(storage.WriteIndices(6, 0, 2, written), 1);
    ASSERT_EQ(storage.ReadStoredPixels(6, 0, 2, back), 1);
    EXPECT_EQ(back[0].g, 0x8000);
    EXPECT_EQ(back[1].r, 0);
}

// A line whose neighbours often share their 8-bit levels and differ below them, or repeat, or
// jump: every stored index is ClosestColor's answer for its own pixel.
TEST(PalettedStorage, StoresEachPixelsClosestColour)
{
    constexpr int width = 500;
    Storage8BitPaletted storage;
    const BitmapInfo info = Description(width, 2);
    ASSERT_EQ(storage.AllocateStorage(&info, nullptr, 1), 1);
    std::mt19937 random(21);
    BMM_Color_48 palette[256];
    for (BMM_Color_48& e : palette) {
        e = {static_cast<WORD>(random()), static_cast<WORD>(random()), static_cast<WORD>(random())};
    }
    storage.WritePalette(0, 256, palette);
    std::vector<BMM_Color_64> line(width);
    for (int i = 0; i < width; ++i) {
        const WORD low = static_cast<WORD>(random() & 0xFF);
        // The test for 50 comes first, so pixel 0 takes a random colour and line[i - 1] is never
        // read before the start. The slopes stay within 16 bits up to i = 499: 499 * 97 is 48403,
        // and 0xFFFF - 499 * 61 is 35096.
        line[i] = i % 50 == 0  ? BMM_Color_64{static_cast<WORD>(random()), low, low, 0}
                  : i % 7 == 0 ? line[i - 1]
                               : BMM_Color_64{static_cast<WORD>(i * 97 | low),
                                              static_cast<WORD>(0xFFFF - i * 61),
                                              static_cast<WORD>(i * 29 ^ low), 0};
    }
    ASSERT_EQ(storage.WritePixels(0, 1, width, line.data()), 1);
    BYTE indices[width];
    ASSERT_EQ(storage.ReadIndices(0, 1, width, indices), 1);
    for (int i = 0; i < width; ++i) {
        // ClosestColor is asked afresh for each pixel, so an answer wrongly reused from a similar
        // neighbour would show.
        EXPECT_EQ(indices[i], storage.ClosestColor(line[i].r, line[i].g, line[i].b))
            << "pixel " << i;
    }
}

// Three different alphas in one run show that the read steps through the alpha plane. Eight bits
// are kept, so 0xFFFF comes back as 0xFF00.
TEST(GreyStorage, ReadsEachPixelsOwnAlpha)
{
    Storage8BitGray storage;
    const BitmapInfo info = Description(3, 1, BMM_FLAG_ALPHA);
    ASSERT_EQ(storage.AllocateStorage(&info, nullptr, 1), 1);
    const BMM_Color_64 run[3] = {{0, 0, 0, 0x0100}, {0, 0, 0, 0x8000}, {0, 0, 0, 0xFFFF}};
    storage.WritePixels(0, 0, 3, run);
    BMM_Color_64 back[3];
    ASSERT_EQ(storage.ReadGammaPixels(0, 0, 3, back), 1);
    EXPECT_EQ(back[0].a, 0x0100);
    EXPECT_EQ(back[1].a, 0x8000);
    EXPECT_EQ(back[2].a, 0xFF00);
}

class GammaFixture : public ::testing::Test {
protected:
    // gammaMgr is shared by the whole program. TearDown also runs after a failed ASSERT, so later
    // tests do not inherit the gamma.
    void TearDown() override { gammaMgr.Enable(false); }
};

TEST_F(GammaFixture, WideLayoutInterpolatesTheTableAndStaysNearWhiteAtTheTop)
{
    Storage64Bit storage;
    const BitmapInfo info = Description(4, 1, BMM_FLAG_GAMMA_GIVEN, 2.2f);
    ASSERT_EQ(storage.AllocateStorage(&info, nullptr, 1), 1);
    const WORD* table = storage.GetInputGammaTable();
    // The identity table would hold 128 * 257 = 0x8080 here; a different value proves that a real
    // curve is in use.
    ASSERT_NE(table[128], 0x8080);
    // Table entries lie 257 apart: 65535 hits entry 255 and 25700 hits entry 100 exactly, while
    // 65534 falls between 254 and 255, 256 between 0 and 1, and 513 between 1 and 2.
    const BMM_Color_64 run[4] = {{0xFFFF, 0, 0, 0}, {65534, 256, 257 * 100, 0}, {513, 0, 0, 0}, {}};
    storage.WritePixels(0, 0, 4, run);
    BMM_Color_64 back[4];
    ASSERT_EQ(storage.ReadGammaPixels(0, 0, 4, back), 1);
    EXPECT_EQ(back[0].r, table[255]);
    EXPECT_GE(back[1].r, table[254]);  // 65534 stays between the two top entries
    EXPECT_LE(back[1].r, table[255]);
    EXPECT_GE(back[1].g, table[0]);
    EXPECT_LE(back[1].g, table[1]);
    EXPECT_EQ(back[1].b, table[100]);
    EXPECT_LE(back[2].r, table[2]);
}

// Under the identity table the 16-bit values come back exactly, with no rounding from
// interpolation.
TEST_F(GammaFixture, WideLayoutCopiesUnderTheIdentityTable)
{
    Storage64Bit storage;
    const BitmapInfo info = Description(1, 1);
    ASSERT_EQ(storage.AllocateStorage(&info, nullptr, 1), 1);
    const BMM_Color_64 p{65534, 1, 30000, 0};
    storage.WritePixels(0, 0, 1, &p);
    BMM_Color_64 back;
    storage.ReadGammaPixels(0, 0, 1, &back);
    EXPECT_EQ(back, (BMM_Color_64{65534, 1, 30000, 0xFFFF}));
}

// Gamma 2.0 squares the value, so one half becomes one quarter. These layouts index the table by
// an 8-bit level: 0x8000 gives level 128, and (128 / 255) squared is about 0.252, or some 130
// above the expected value and well inside the 700 allowed.
TEST_F(GammaFixture, SmallLayoutsReadThroughTheInputTable)
{
    gammaMgr.Enable(true);
    gammaMgr.SetFileInGamma(2.0f);
    for (int layout : {1, 2, 4, 5}) {
        auto storage = Allocated(Layouts[layout].make, 1, 1);
        SetPalette(*storage);
        const BMM_Color_64 p{0x8000, 0x8000, 0x8000, 0xFFFF};
        storage->WritePixels(0, 0, 1, &p);
        BMM_Color_64 back;
        storage->ReadGammaPixels(0, 0, 1, &back);
        EXPECT_NEAR(back.r, 65535.0 * 0.25, 700.0) << Layouts[layout].name;
    }
}

}  // namespace
