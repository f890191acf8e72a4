#include <gtest/gtest.h>

#include <sys/resource.h>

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
    EXPECT_EQ(BMMReadBmpFile(path.c_str(), &manager, BMM_TRUE_32, error), nullptr);
    EXPECT_EQ(error, "no storage of type 6 can hold " + path);
    back->DeleteThis();
    bitmap->DeleteThis();
    EXPECT_FALSE(BMMWriteBmpFile(nullptr, path.c_str(), error));
    EXPECT_EQ(error, "no bitmap to write");
}

// A write that fails part-way leaves the picture that was there before.
TEST_F(StorageClasses, AFailedBmpWriteKeepsTheOldFile) {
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
    auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limit;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = BMMWriteBmpFile(bitmap, path.c_str(), error);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "cannot write " + path);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old picture");
    bitmap->DeleteThis();
    std::remove(path.c_str());
}

}  // namespace
