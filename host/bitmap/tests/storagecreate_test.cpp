/*
 * Checks how storages are created from registered classes, and how bitmaps go to BMP files and
 * back through them. The fixture gives a 64-bit storage class to its own registry and manager, and
 * the tests ask that manager for bitmaps, write them out and read them in. The failure tests make
 * the system refuse the write, through a file size limit or a full device, or offer pictures the
 * format cannot hold, and compare the exact error text.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bitmapmanager.h"
#include "bmpfile.h"
#include "classregistry.h"
#include "test_storage.h"

namespace {

class StorageClasses : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry.Add(&sixtyFour, nullptr);
        manager.SetClassRegistry(&registry);
    }
    // One test lends the registry to the global manager, which must drop it before the fixture is
    // destroyed.
    void TearDown() override { TheManager->SetClassRegistry(nullptr); }

    TestStorageDescriptor sixtyFour{BMM_TRUE_64};
    ClassRegistry registry;
    BitmapManager manager;
};

TEST_F(StorageClasses, AreFoundByTypeCodeInTheRegistry)
{
    std::unique_ptr<BitmapStorage> made(BMMCreateStorage(&manager, BMM_TRUE_64));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(made->IsAllocated(), 0);
    EXPECT_EQ(BMMCreateStorage(&manager, BMM_TRUE_32), nullptr);
    EXPECT_EQ(BMMCreateStorage(&manager, 0), nullptr);

    // A manager without a registry falls back to TheManager's. The first lookup fails because
    // TheManager has none yet; the second works once it is set.
    BitmapManager unwired;
    EXPECT_EQ(BMMCreateStorage(&unwired, BMM_TRUE_64), nullptr);
    TheManager->SetClassRegistry(&registry);
    made.reset(BMMCreateStorage(&unwired, BMM_TRUE_64));
    EXPECT_NE(made, nullptr);
}

TEST_F(StorageClasses, GiveTheManagerAllocatedBitmaps)
{
    BitmapInfo info;
    info.SetWidth(6);
    info.SetHeight(5);
    info.SetType(BMM_TRUE_64);
    Bitmap* bitmap = manager.Create(&info);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 6);
    EXPECT_TRUE(manager.HasStorage(bitmap->Storage()));
    bitmap->DeleteThis();

    info.SetType(BMM_TRUE_32);
    EXPECT_EQ(manager.Create(&info), nullptr);
    info.SetType(BMM_TRUE_64);
    info.SetWidth(0);
    EXPECT_EQ(manager.Create(&info), nullptr);  // refused by the storage, which is deleted
}

TEST_F(StorageClasses, CarryBmpFilesThroughABitmap)
{
    BitmapInfo info;
    info.SetWidth(5);
    info.SetHeight(3);
    info.SetType(BMM_TRUE_64);
    Bitmap* bitmap = manager.Create(&info);
    ASSERT_NE(bitmap, nullptr);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // x << 12 and y << 13 leave the low byte zero, so the levels survive the 8 bits they
            // get in the file. Pixel (4, 2), read back below, has red and green 0x4000.
            const BMM_Color_64 p{static_cast<uint16_t>(x << 12), static_cast<uint16_t>(y << 13),
                                 0x7700, 0xFFFF};
            bitmap->PutPixels(x, y, 1, &p);
        }
    }
    const std::string path = ::testing::TempDir() + "carried.bmp";
    std::string error;
    ASSERT_TRUE(BMMWriteBmpFile(bitmap, path.c_str(), error)) << error;
    Bitmap* back = BMMReadBmpFile(path.c_str(), &manager, BMM_TRUE_64, error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->Width(), 5);
    EXPECT_EQ(back->Height(), 3);
    BMM_Color_64 p;
    back->GetPixels(4, 2, 1, &p);
    EXPECT_EQ(p, (BMM_Color_64{4 << 12, 2 << 13, 0x7700, 0xFFFF}));
    EXPECT_STREQ(back->Storage()->Info().Name(), path.c_str());
    // No class is registered for this type; the 6 in the text is the type code asked for.
    EXPECT_EQ(BMMReadBmpFile(path.c_str(), &manager, BMM_TRUE_32, error), nullptr);
    EXPECT_EQ(error, "no storage of type 6 can hold " + path);
    back->DeleteThis();
    bitmap->DeleteThis();
    EXPECT_FALSE(BMMWriteBmpFile(nullptr, path.c_str(), error));
    EXPECT_EQ(error, "no bitmap to write");
}

// A write that fails part-way leaves the picture that was there before.
TEST_F(StorageClasses, AFailedBmpWriteKeepsTheOldFile)
{
    const std::string path = ::testing::TempDir() + "kept.bmp";
    std::ofstream(path, std::ios::binary) << "old picture";
    BitmapInfo info;
    info.SetWidth(200);
    info.SetHeight(200);
    info.SetType(BMM_TRUE_64);
    Bitmap* bitmap = manager.Create(&info);
    ASSERT_NE(bitmap, nullptr);
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with an
    // error instead.
    auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limit;
    // Just the soft limit drops, so it can be raised again afterwards. The picture needs 54 + 200
    // * 600 = 120054 bytes, far past 1000.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = BMMWriteBmpFile(bitmap, path.c_str(), error);
    // The limit and the signal are restored before the checks, since the limit holds for every
    // file this process writes.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "cannot write " + path + ": There is not enough space on the disk.");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old picture");
    bitmap->DeleteThis();
    std::remove(path.c_str());
}

// A storage of any size that holds one grey for every pixel, to write huge pictures without
// their memory.
class UniformStorage : public TestStorage {
public:
    // Takes over the size and reserves no pixel memory.
    int AllocateStorage(const BitmapInfo* info, BitmapManager*, int) override
    {
        bi.CopyImageInfo(info);
        return 1;
    }
    int IsAllocated() override { return 1; }
    int ReadStoredPixels(int, int, int count, BMM_Color_64* pixels) override
    {
        std::fill(pixels, pixels + count, BMM_Color_64{0x8000, 0x8000, 0x8000, 0xFFFF});
        return 1;
    }
};

TEST_F(StorageClasses, RefuseBmpFilesPastTheFormatsFourGigabytes)
{
    struct Case {
        int width, height;
    };
    // 54 header bytes and rows of 3 * width bytes padded to four: 65535 x 21845 would just fit.
    const Case cases[] = {{65535, 65535}, {38000, 38000}, {65535, 21846}};
    // A row of 65535 * 3 = 196605 bytes pads to 196608; 21845 rows and the header make 4294901814
    // bytes, under 2^32 = 4294967296, and one more row goes over. 38000 x 38000 needs 4332000000
    // bytes for its rows, which would wrap to 37032704 in 32 bits and look small.
    for (const Case& c : cases) {
        BitmapInfo info;
        info.SetWidth(c.width);
        info.SetHeight(c.height);
        UniformStorage storage;
        storage.AllocateStorage(&info, nullptr, 2);
        storage.AddUser();  // the storage lives on the stack: the bitmap must not delete it
        // Declared after the storage, so it is destroyed first, while the storage still exists.
        Bitmap bitmap(nullptr, &storage);
        // In a folder that does not exist: a writer that forgot the limit fails without writing
        // gigabytes.
        const std::string path = ::testing::TempDir() + "no-such-folder/huge.bmp";
        std::string error;
        EXPECT_FALSE(BMMWriteBmpFile(&bitmap, path.c_str(), error)) << c.width << " x " << c.height;
        EXPECT_EQ(error, "cannot write " + path + ": a " + std::to_string(c.width) + " x " +
                             std::to_string(c.height) + " picture is too large for a BMP file");
    }
    BitmapInfo empty;
    // The width stays unset, so the bitmap has lines but no pixels in them.
    empty.SetHeight(4);
    UniformStorage storage;
    storage.AllocateStorage(&empty, nullptr, 2);
    storage.AddUser();
    Bitmap bitmap(nullptr, &storage);
    std::string error;
    EXPECT_FALSE(BMMWriteBmpFile(&bitmap, "empty.bmp", error));
    EXPECT_EQ(error, "cannot write empty.bmp: the bitmap holds no pixels");
}

// A full disk takes a small picture only into the stream's buffer: the close must fail the write.
TEST_F(StorageClasses, ReportASmallBmpWriteToAFullDisk)
{
    // On Linux /dev/full opens normally but refuses writes for lack of space; where it is absent
    // the test is skipped.
    if (!std::ifstream("/dev/full").good()) {
        GTEST_SKIP() << "no /dev/full";
    }
    BitmapInfo info;
    // The whole file would be 54 + 4 * 12 = 102 bytes.
    info.SetWidth(4);
    info.SetHeight(4);
    info.SetType(BMM_TRUE_64);
    Bitmap* bitmap = manager.Create(&info);
    ASSERT_NE(bitmap, nullptr);
    std::string error;
    EXPECT_FALSE(BMMWriteBmpFile(bitmap, "/dev/full", error));
    EXPECT_EQ(error, "cannot write /dev/full: There is not enough space on the disk.");
    bitmap->DeleteThis();
}

}  // namespace
