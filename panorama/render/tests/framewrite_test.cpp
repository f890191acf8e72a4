/*
 * Writes small panoramas to a file, reads the picture back out of the container and compares it
 * with the image in memory. Without an output gamma the bytes must be the same; with one, each
 * colour byte must have gone through the host's table. The last test checks that a frame that is
 * not saved or cannot be converted leaves no file. The bitmap count of the manager shows after
 * each write that no host bitmap was left behind.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "ChunkContainer.h"
#include "GlobalBlock.h"
#include "PanoramaImage.h"
#include "bitmapmanager.h"
#include "framewrite.h"
#include "gamma.h"
#include "moduleloader.h"
#include "panoramafile.h"
#include "sphericalview.h"

namespace {

// The frame write over a manager whose storages come from the image modules, with the host's
// gamma settings put back after each test.
class FrameWrite : public testing::Test {
protected:
    void SetUp() override {
        // Each test its own file: ctest runs the tests side by side.
        path = testing::TempDir() + "framewrite-" + testing::UnitTest::GetInstance()->current_test_info()->name() +
               ".hlgv";
        std::string error;
        ASSERT_NE(loader.Load(std::string(MODULE_DIR) + "/pixstore.so", error), nullptr) << error;
        manager.SetClassRegistry(&registry);
        savedManager = TheManager;
        TheManager = &manager;
        savedOn = gammaMgr.IsOn();
        savedGamma = gammaMgr.FileOutGamma();
        output.fileName = path.c_str();
        output.saveOutput = true;
        output.fieldOfView = 90.5;
        // A file left by an earlier run would make Written() true without any write.
        std::remove(path.c_str());
    }
    void TearDown() override {
        TheManager = savedManager;
        gammaMgr.Enable(savedOn);
        gammaMgr.SetFileOutGamma(savedGamma);
        std::remove(path.c_str());
    }

    static void SetGamma(bool on, float gamma) {
        gammaMgr.Enable(on);
        gammaMgr.SetFileOutGamma(gamma);
    }

    // A bottom-up panorama, as the renderer leaves it; every pixel differs from its neighbours.
    static void Fill(EquirectView& image) {
        // Each row adds 1 to all three colour bytes (65793 is 0x010101), each column adds 263, and
        // odd columns 127 more: pixel (1, 0) is 0xFF000186. The greatest sum at 64 by 32 is
        // 2056279, below 2^24, so the alpha stays 0xFF.
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
                image.Row(y)[x] = 0xFF000000u | uint32_t(y * 65793 + x * 263 + (x & 1) * 0x7F);
        // Fill writes top-down rows; the flip gives the layout of a finished render, which is what
        // the frame write receives.
        image.FlipRows();
    }

    // The BTMP picture of the written file as a 32-bit bitmap block; null when there is no file.
    HGLOBAL ReadBack() const {
        ChunkContainer container;
        const char* error = nullptr;
        if (!container.LoadFromFile(path.c_str(), &error)) return nullptr;
        // The caller owns the block and frees it with FreeBlock.
        return ReadPanoramaImage(container, 32, &error);
    }

    bool Written() const { return std::ifstream(path).good(); }

    ClassRegistry registry;
    // Takes the registry by reference, so the registry must be declared before it.
    ModuleLoader loader{registry};
    BitmapManager manager;
    BitmapManager* savedManager = nullptr;
    bool savedOn = false;
    float savedGamma = 1.0f;
    std::string path;
    FrameOutput output;
};

// Gamma counts only when it is switched on and differs from 1, so the cases cover each condition
// failing alone and both together.
TEST_F(FrameWrite, WithoutOutputGammaThePixelsAreTheImagesOwn) {
    const struct {
        bool on;
        float gamma;
    } cases[] = {{false, 2.2f}, {true, 1.0f}, {false, 1.0f}};
    EquirectView image(64, 32);
    Fill(image);
    for (const auto& c : cases) {
        SetGamma(c.on, c.gamma);
        ASSERT_TRUE(WriteFramePanorama(image, output)) << c.on << " " << c.gamma;
        HGLOBAL stored = ReadBack();
        ASSERT_NE(stored, nullptr);
        const auto* header = static_cast<const BITMAPINFOHEADER*>(LockBlock(stored));
        ASSERT_EQ(header->biBitCount, 32);
        // The pixels start right after the 40-byte header, since a 32-bit bitmap here has no
        // palette; 64 * 32 pixels of 4 bytes make 8192 bytes to compare.
        EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(header) + 40, image.pixels, 64 * 32 * 4), 0)
            << c.on << " " << c.gamma;
        FreeBlock(stored);
        EXPECT_EQ(manager.BitmapCount(), 0);
    }
}

TEST_F(FrameWrite, OutputGammaMapsEveryUnshiftedPixelThroughTheTable) {
    SetGamma(true, 2.2f);
    EquirectView image(64, 32);
    Fill(image);
    ASSERT_TRUE(WriteFramePanorama(image, output));
    EXPECT_EQ(manager.BitmapCount(), 0);
    HGLOBAL stored = ReadBack();
    ASSERT_NE(stored, nullptr);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockBlock(stored));
    EXPECT_EQ(header->biWidth, 64);
    EXPECT_EQ(header->biHeight, 32);
    ASSERT_EQ(header->biBitCount, 32);
    const uint8_t* written = reinterpret_cast<const uint8_t*>(header) + 40;
    const BYTE* table = gammaMgr.OutputTable();
    int wrong = 0;
    for (int64_t i = 0; i < 64 * 32 * 4; i += 4)
        for (int channel = 0; channel < 3; ++channel) wrong += written[i + channel] != table[image.pixels[i + channel]];
    EXPECT_EQ(wrong, 0);
    FreeBlock(stored);
}

TEST_F(FrameWrite, NothingIsWrittenWhenTheFrameCannotBeConvertedOrIsNotSaved) {
    EquirectView image(64, 32);
    Fill(image);
    // This manager gets no class registry, so it has no storages to create a bitmap with.
    BitmapManager bare;
    const struct {
        const char* what;
        bool gammaOn;
        bool saveOutput;
        bool hostStorage;
        WORD bitCount;
    } cases[] = {
        {"not saved", false, false, true, 32},
        {"not saved, gamma", true, false, true, 32},
        {"no host storage", true, true, false, 32},
        {"picture the host cannot read", true, true, true, 16},
    };
    for (const auto& c : cases) {
        SetGamma(c.gammaOn, 1.8f);
        output.saveOutput = c.saveOutput;
        // The last case selects the fixture's manager again, so the global does not point at the
        // local one when the test ends.
        TheManager = c.hostStorage ? &manager : &bare;
        image.header->biBitCount = c.bitCount;
        EXPECT_FALSE(WriteFramePanorama(image, output)) << c.what;
        // Holds for each case only because none of the earlier ones wrote a file either.
        EXPECT_FALSE(Written()) << c.what;
        EXPECT_EQ(manager.BitmapCount(), 0) << c.what;
        EXPECT_EQ(bare.BitmapCount(), 0) << c.what;
    }
    // The header must describe the 32-bit pixels again before the image is destroyed.
    image.header->biBitCount = 32;
}

}  // namespace
