/*
 * Checks WritePanoramaFile by writing pictures into the test folder and looking at what ends up on
 * disk. An EquirectView supplies the header and pixels, ChunkContainer opens the written file, and
 * UnpackInitRecord and ReadPanoramaImage take its chunks apart. Refused writes are judged by the
 * return value, by the file left behind and by the shared system log, which the fixture empties
 * around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "ChunkContainer.h"
#include "GlobalBlock.h"
#include "InitRecord.h"
#include "PanoramaImage.h"
#include "systemlog.h"
#include "panoramafile.h"
#include "sphericalview.h"

namespace {

class PanoramaFile : public testing::Test {
protected:
    void SetUp() override { standin::TheSystemLog()->Clear(); }
    void TearDown() override { standin::TheSystemLog()->Clear(); }

    static std::string Path(const char* name) { return testing::TempDir() + "panoramafile-" + name + ".hlgv"; }

    // A 1024 x 512 panorama in bottom-up order, as the renderer leaves it, every pixel distinct.
    static void Fill(EquirectView& image) {
        // The largest value is 511 * 4099 + 1023 * 7 = 2101750, so the sum never reaches the alpha
        // byte. Equal values would need columns 4099 apart, so a shifted or swapped row cannot
        // pass the comparison.
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x) image.Row(y)[x] = 0xFF000000u | uint32_t(y * 4099 + x * 7);
        image.FlipRows();
    }
};

TEST_F(PanoramaFile, ABmpWriteHoldsInitAndTheUnshiftedPixels) {
    EquirectView image(1024, 512);
    Fill(image);
    const std::string path = Path("bmp");
    ASSERT_TRUE(WritePanoramaFile(image.header, image.pixels, path.c_str(), PanoramaBmp, 75, WholeDegrees(47.9)));
    ChunkContainer container;
    const char* error = nullptr;
    ASSERT_TRUE(container.LoadFromFile(path.c_str(), &error)) << error;
    ASSERT_EQ(container.ChunkCount(), 2u);
    EXPECT_EQ(std::string(container.EntryAt(0).tag, 4), "INIT");
    EXPECT_EQ(std::string(container.EntryAt(1).tag, 4), "BTMP");
    const InitRecord record = UnpackInitRecord(container.Block() + container.EntryAt(0).offset);
    EXPECT_EQ(record.startFieldOfView, 47);
    // The OR is zero only if each of these fields is zero.
    EXPECT_EQ(record.panMinimum | record.panMaximum | record.tiltMinimum | record.tiltMaximum | record.startPan |
                  record.startTilt | record.startRoll,
              0);
    // The 24 passed here does not bring the stored picture down: it comes back with its 32 bits.
    HGLOBAL stored = ReadPanoramaImage(container, 24, &error);
    ASSERT_NE(stored, nullptr) << error;
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockBlock(stored));
    EXPECT_EQ(header->biWidth, 1024);
    EXPECT_EQ(header->biHeight, 512);
    // Must hold before the memcmp, which reads four bytes a pixel after the 40-byte header.
    ASSERT_EQ(header->biBitCount, 32);
    EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(header) + 40, image.pixels, 1024 * 512 * 4), 0);
    FreeBlock(stored);
    std::remove(path.c_str());
}

TEST_F(PanoramaFile, QualityOutsideTheRangeWritesNothing) {
    EquirectView image(64, 32);
    Fill(image);
    const struct {
        int quality;
        bool written;
    } cases[] = {{101, false}, {-1, false}, {0, true}, {100, true}};
    for (const auto& c : cases) {
        const std::string path = Path("quality");
        // Without this a leftover file would look like a successful write.
        std::remove(path.c_str());
        EXPECT_EQ(WritePanoramaFile(image.header, image.pixels, path.c_str(), PanoramaJpeg, c.quality, 90), c.written)
            << c.quality;
        EXPECT_EQ(std::ifstream(path).good(), c.written) << c.quality;
        std::remove(path.c_str());
    }
}

TEST_F(PanoramaFile, AFailedWriteIsLoggedAndKeepsTheOldFile) {
    EquirectView image(64, 32);
    Fill(image);
    const std::string missing = testing::TempDir() + "panoramafile-no-such-folder/out.hlgv";
    EXPECT_FALSE(WritePanoramaFile(image.header, image.pixels, missing.c_str(), PanoramaBmp, 75, 90));
    // Exactly one entry holds only because SetUp emptied the log.
    ASSERT_EQ(standin::TheSystemLog()->Entries().size(), 1u);
    EXPECT_EQ(standin::TheSystemLog()->Entries()[0].type, DWORD(SYSLOG_ERROR));
    EXPECT_NE(standin::TheSystemLog()->Entries()[0].text.find(missing), std::string::npos);

    // A picture the container refuses (height not a multiple of 4) leaves the old file as it was.
    const std::string path = Path("kept");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // write is tried.
    std::ofstream(path) << "old";
    EquirectView odd(64, 30);
    EXPECT_FALSE(WritePanoramaFile(odd.header, odd.pixels, path.c_str(), PanoramaBmp, 75, 90));
    std::string kept;
    std::getline(std::ifstream(path), kept);
    EXPECT_EQ(kept, "old");
    std::remove(path.c_str());
}

}  // namespace
