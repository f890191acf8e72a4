/*
 * Stores bitmaps as panorama images in a chunk container and checks the chunks, their order and
 * what can be read back. WritePanoramaImage is tried with plain bitmaps, JPEG and an unsupported
 * codec, and each refusal must leave no image chunk behind. Thumbnails, the bitmap file reader and
 * the view record are tested on their own with expected values worked out by hand. Other tests
 * patch sizes in stored chunks and expect an error before any pixels are used.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ByteOrder.h"
#include "ChunkContainer.h"
#include "GlobalBlock.h"
#include "ImageType.h"
#include "InitRecord.h"
#include "JpegCodec.h"
#include "PanoramaImage.h"
#include "TestImages.h"
#include "Thumbnail.h"

namespace {

// Neighbouring pixels differ, so a shifted row or column shows in a byte comparison. Pixel (5, 3)
// has blue 5, green 3 and red 6; coordinates wrap at 256, so column 300 stores blue 44.
TestImage Gradient(int width, int height, int bits = 24)
{
    return MakeImage(width, height, bits, false, [](int x, int y, uint8_t* bgr) {
        bgr[0] = uint8_t(x);
        bgr[1] = uint8_t(y);
        bgr[2] = uint8_t(x ^ y);
    });
}

// Packs two signed angles into one header field, the first in the low word. Range(-90, 90) is
// 0x005AFFA6. The tests put pan in biXPelsPerMeter and tilt in biYPelsPerMeter.
LONG Range(int16_t low, int16_t high)
{
    return MAKELONG(low, high);
}

// Lists the tags in directory order, which lets a test check position as well as presence. The
// explicit length of 4 avoids relying on a terminator.
std::vector<std::string> Tags(const ChunkContainer& container)
{
    std::vector<std::string> tags;
    for (uint32_t i = 0; i < container.ChunkCount(); ++i)
        tags.emplace_back(container.EntryAt(i).tag, 4);
    return tags;
}

TEST(WritePanoramaImage, FullPanoramaAsBmpAddsOnlyTheImageLast)
{
    TestImage image = Gradient(64, 32);
    ChunkContainer container;
    container.PutChunk("HSPT", "x", 1, 0);
    // The result is the size of the image chunk: a 14-byte file header, the 40-byte bitmap header
    // and 6144 bytes of rows, 6198 in all.
    EXPECT_EQ(container.WritePanoramaImage(image.header(), image.pixels(), 0, 0, 0), 54u + 3 * 64 * 32);
    EXPECT_EQ(Tags(container), (std::vector<std::string>{"HSPT", "BTMP"}));

    const uint8_t* data = nullptr;
    uint32_t size = FindChunk("BTMP", container.Block(), container.TotalSize(), &data);
    EXPECT_EQ(data[0], 'B');
    EXPECT_EQ(data[1], 'M');
    // Offset 2 of a bitmap file holds its total size and offset 10 the distance to the pixels.
    // Both must fit the chunk, whose content is a complete file.
    EXPECT_EQ(ReadU32(data + 2), size);
    EXPECT_EQ(ReadU32(data + 10), 54u);
    EXPECT_EQ(std::memcmp(data + 14, image.header(), 40), 0);
    EXPECT_EQ(std::memcmp(data + 54, image.pixels(), 3 * 64 * 32), 0);
}

TEST(WritePanoramaImage, RowsMayFollowTheHeaderInOneBlock)
{
    TestImage image = Gradient(16, 8, 8);
    ChunkContainer container;
    // With null pixels the writer takes the rows from behind the header and its colour table. The
    // total is 54 + 1024 + 128 = 1206 bytes.
    EXPECT_EQ(container.WritePanoramaImage(image.header(), nullptr, 0, 0, 0), 54u + 1024 + 16 * 8);
    const uint8_t* data = nullptr;
    FindChunk("BTMP", container.Block(), container.TotalSize(), &data);
    EXPECT_EQ(ReadU32(data + 10), 54u + 1024);
    // Table and rows lie next to each other in both places, so a single comparison covers the two.
    EXPECT_EQ(std::memcmp(data + 54, image.bytes.data() + 40, 1024 + 16 * 8), 0);
}

TEST(WritePanoramaImage, PartialRangesGoToInitAndKeepTheStartView)
{
    TestImage image = Gradient(32, 16);
    // The pan ends are given in reverse on purpose: the record must come out with -90 as minimum
    // and 90 as maximum.
    image.header()->biXPelsPerMeter = Range(90, -90);
    image.header()->biYPelsPerMeter = Range(-30, 20);

    ChunkContainer container;
    InitRecord start;
    start.startPan = 12;
    start.startTilt = -5;
    start.startFieldOfView = 60;
    uint8_t bytes[16];
    PackInitRecord(start, bytes);
    // The record exists before the write, with a start view that the writer must carry over while
    // it replaces the ranges.
    container.PutChunk("INIT", bytes, 16, 0);
    container.PutChunk("HSPT", "x", 1, 0);

    ASSERT_NE(container.WritePanoramaImage(image.header(), image.pixels(), 0, 0, 0), 0u);
    // The updated INIT chunk keeps its place at the front and the image goes to the end.
    EXPECT_EQ(Tags(container), (std::vector<std::string>{"INIT", "HSPT", "BTMP"}));
    container.CopyChunk("INIT", bytes, 16);
    InitRecord written = UnpackInitRecord(bytes);
    EXPECT_EQ(written.panMinimum, -90);
    EXPECT_EQ(written.panMaximum, 90);
    EXPECT_EQ(written.tiltMinimum, -30);
    EXPECT_EQ(written.tiltMaximum, 20);
    EXPECT_EQ(written.startPan, 12);
    EXPECT_EQ(written.startTilt, -5);
    EXPECT_EQ(written.startFieldOfView, 60);
}

TEST(WritePanoramaImage, ShortInitStopsTheWriteBeforeTheImage)
{
    TestImage image = Gradient(32, 16);
    // A partial range obliges the writer to update INIT, and the 8-byte chunk below is too short
    // for the 16-byte record. The write has to stop there, with the old chunk unchanged and no
    // image added.
    image.header()->biXPelsPerMeter = Range(-90, 90);
    ChunkContainer container;
    container.PutChunk("INIT", "12345678", 8, 0);
    EXPECT_EQ(container.WritePanoramaImage(image.header(), image.pixels(), 0, 0, 0), 0u);
    EXPECT_EQ(container.ChunkSize("BTMP"), 0u);
    EXPECT_EQ(container.ChunkSize("INIT"), 8u);
}

TEST(WritePanoramaImage, RefusesImagesItCannotStore)
{
    struct Case {
        const char* name;
        int width, height, bits;
        DWORD compression;
    };
    const Case cases[] = {{"width 642", 642, 320, 24, BI_RGB},
                          {"height 322", 640, 322, 24, BI_RGB},
                          {"run-length", 64, 32, 8, BI_RLE8},
                          {"4 bits", 64, 32, 4, BI_RGB}};
    for (const Case& c : cases) {
        // Each image is built with 8 bits and then relabelled, so the header alone decides the
        // outcome.
        TestImage image = Gradient(c.width, c.height, 8);
        image.header()->biCompression = c.compression;
        image.header()->biBitCount = WORD(c.bits);
        ChunkContainer container;
        EXPECT_EQ(container.WritePanoramaImage(image.header(), image.pixels(), 0, 0, PanoramaThumbnail), 0u) << c.name;
        // A null block shows that nothing at all was stored, not even the thumbnail that was asked
        // for.
        EXPECT_EQ(container.Block(), nullptr) << c.name;
    }
    ChunkContainer container;
    EXPECT_EQ(container.WritePanoramaImage(nullptr, nullptr, 0, 0, 0), 0u);
}

TEST(WritePanoramaImage, JpegImageWithThumbnailReadsBack)
{
    TestImage image = Gradient(1024, 512);
    ChunkContainer container;
    uint32_t put = container.WritePanoramaImage(image.header(), image.pixels(), CompressionJpeg, 80, PanoramaThumbnail);
    ASSERT_NE(put, 0u);
    // The thumbnail comes before the image, and the returned size counts the image chunk alone.
    EXPECT_EQ(Tags(container), (std::vector<std::string>{"NAIL", "BTMP"}));
    EXPECT_EQ(container.ChunkSize("BTMP"), put);

    const uint8_t* nail = nullptr;
    uint32_t nailSize = FindChunk("NAIL", container.Block(), container.TotalSize(), &nail);
    EXPECT_EQ(DetectImageType(nail, nailSize), ImageTypeJpeg);
    BITMAPINFOHEADER header;
    ASSERT_NE(DecodeJpegToDib(nail, nailSize, &header, nullptr, 24, 0, nullptr), 0u);
    // The thumbnail takes the middle quarter of the height and shrinks it by four: 1024 x 512
    // gives a band of 1024 x 128 and then 256 x 32.
    EXPECT_EQ(header.biWidth, 256);
    EXPECT_EQ(header.biHeight, 32);

    const char* error = nullptr;
    HGLOBAL block = ReadPanoramaImage(container, 24, &error);
    ASSERT_NE(block, nullptr) << error;
    auto* read = static_cast<const BITMAPINFOHEADER*>(LockBlock(block));
    EXPECT_EQ(read->biWidth, 1024);
    EXPECT_EQ(read->biHeight, 512);
    EXPECT_EQ(read->biBitCount, 24);
    FreeBlock(block);
}

TEST(WritePanoramaImage, UnknownCodecLeavesNoImage)
{
    TestImage image = Gradient(32, 16);
    ChunkContainer container;
    // A code that cannot be served must make the write return 0 and not fall back to another
    // format.
    EXPECT_EQ(container.WritePanoramaImage(image.header(), image.pixels(), FourCharCode('c', 'v', 'i', 'd'), 75, 0), 0u);
    EXPECT_EQ(container.ChunkSize("BTMP"), 0u);
}

// A codec manager planted in the current folder, which may be a panorama's, is never loaded.
TEST(WritePanoramaImage, CodecManagerIsNotTakenFromTheCurrentFolder)
{
    auto folder = std::filesystem::path(testing::TempDir()) / "planted-codec";
    // Leftovers from an earlier run would make copy_file throw, and an old marker file would look
    // like a fresh load.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto planted = std::filesystem::path(FIXTURE_DIR) / "planted" / "planted_module.so";
    // File names may be case-sensitive and the loader may use either extension, so every
    // combination is planted.
    for (const char* name : {"MSvfw32.dll", "MSvfw32.so", "msvfw32.dll", "msvfw32.so"})
        std::filesystem::copy_file(planted, folder / name);
    // The current folder belongs to the whole process, so it is remembered here and restored
    // before the results are checked.
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    TestImage image = Gradient(32, 16);
    ChunkContainer container;
    uint32_t put = container.WritePanoramaImage(image.header(), image.pixels(), FourCharCode('c', 'v', 'i', 'd'), 75, 0);
    // The path is relative and has to be tested while the planted folder is still current.
    bool loaded = std::filesystem::exists("planted-module-loaded");
    std::filesystem::current_path(previous);
    EXPECT_EQ(put, 0u);
    EXPECT_FALSE(loaded);
}

TEST(MakeThumbnail, FullPanoramaTakesTheMiddleBand)
{
    TestImage image = Gradient(2048, 1024);
    HGLOBAL block = MakeThumbnail(image.header(), image.pixels());
    ASSERT_NE(block, nullptr);
    auto* bytes = static_cast<const uint8_t*>(LockBlock(block));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, 40);
    // The band is a quarter of 1024 rows, 256, and every fourth row and column is kept, which
    // gives 512 x 64.
    EXPECT_EQ(header.biWidth, 512);
    EXPECT_EQ(header.biHeight, 64);
    EXPECT_EQ(header.biSizeImage, 0u);
    EXPECT_EQ(header.biXPelsPerMeter, Range(-180, 180));
    // A quarter of 180 degrees is 45, which whole degrees cannot split evenly around the horizon,
    // hence -22 and 23.
    EXPECT_EQ(header.biYPelsPerMeter, Range(-22, 23));
    // The source header must keep its height although the thumbnail is described by a smaller one.
    EXPECT_EQ(image.header()->biHeight, 1024);
    // Thumbnail (i, j) is band row i x 256 / 64, column j x 4; the band starts at memory row 384.
    const uint8_t* pixels = bytes + 40;
    for (int i : {0, 17, 63})
        for (int j : {0, 5, 511}) {
            // For i = 17 the source row is 384 + 68 = 452. The match is exact, so pixels are
            // picked and not averaged.
            const uint8_t* expected = image.pixels() + (384 + i * 4) * 2048 * 3 + j * 4 * 3;
            EXPECT_EQ(std::memcmp(pixels + (i * 512 + j) * 3, expected, 3), 0) << i << "," << j;
        }
    FreeBlock(block);
}

TEST(MakeThumbnail, PartialPanoramaKeepsItsRangesAndPalette)
{
    TestImage image = Gradient(100, 36, 8);
    image.header()->biXPelsPerMeter = Range(-45, 45);
    HGLOBAL block = MakeThumbnail(image.header(), image.pixels());
    auto* bytes = static_cast<const uint8_t*>(LockBlock(block));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, 40);
    // A quarter of 100 x 36 would be 25 x 9; the result is 24 x 8, with both sides multiples of 4.
    EXPECT_EQ(header.biWidth, 24);
    EXPECT_EQ(header.biHeight, 8);
    EXPECT_EQ(header.biXPelsPerMeter, Range(-45, 45));
    // Pixels are indices, so the 1024-byte table has to be carried over unchanged for them to keep
    // their colours.
    EXPECT_EQ(std::memcmp(bytes + 40, image.bytes.data() + 40, 1024), 0);
    FreeBlock(block);
}

// A BMP file chunk with one field changed, read back through the checks.
struct BmpDamage {
    const char* name;
    // Counted from the start of the file, so a bitmap header field lies 14 bytes further on than
    // in the header itself. The value replaces four bytes.
    size_t at;
    uint32_t value;
};

TEST(ReadBmpFile, SizesFromTheFileAreCheckedAgainstTheChunk)
{
    TestImage image = Gradient(16, 8, 8);
    ChunkContainer container;
    container.WritePanoramaImage(image.header(), image.pixels(), 0, 0, 0);
    const uint8_t* stored = nullptr;
    uint32_t size = FindChunk("BTMP", container.Block(), container.TotalSize(), &stored);
    std::vector<uint8_t> valid(stored, stored + size);

    DibView view;
    const char* error = nullptr;
    ASSERT_TRUE(ReadBmpFile(valid.data(), valid.size(), &view, &error)) << error;
    EXPECT_EQ(view.colourBytes, 1024u);
    EXPECT_EQ(view.pixelBytes, 16u * 8);

    // Several values are chosen to upset 32-bit arithmetic. 0x40000001 colours of 4 bytes wrap
    // round to 4, and height 0x80000000 has no positive counterpart. 257 colours is one more than
    // 8-bit pixels can address.
    const BmpDamage damages[] = {
        {"pixel offset past the end", 10, 0x7FFFFFF0}, {"pixel offset inside the header", 10, 20},
        {"header size", 14, 12},                       {"width huge", 18, 0x40000000},
        {"height huge", 22, 0x7FFFFFFF},               {"height most negative", 22, 0x80000000},
        {"colours used huge", 46, 0x40000001},         {"colours used 257", 46, 257},
        {"width negative", 18, 0xFFFFFFF0},            {"compression", 30, BI_RLE8},
    };
    for (const BmpDamage& d : damages) {
        // A fresh copy for each case keeps the damage to one field.
        std::vector<uint8_t> bytes = valid;
        WriteU32(bytes.data() + d.at, d.value);
        EXPECT_FALSE(ReadBmpFile(bytes.data(), bytes.size(), &view, &error)) << d.name;
    }
    // The cuts take off the last pixel byte, then all 128 pixel bytes, and finally everything but
    // the first 20 bytes, which ends inside the bitmap header.
    for (size_t cut : {size_t(1), size_t(16 * 8), valid.size() - 20})
        EXPECT_FALSE(ReadBmpFile(valid.data(), valid.size() - cut, &view, &error)) << cut;
}

TEST(ReadPanoramaImage, MissingOrUnknownImagesGiveAnError)
{
    ChunkContainer container;
    const char* error = nullptr;
    EXPECT_EQ(ReadPanoramaImage(container, 24, &error), nullptr);
    EXPECT_NE(error, nullptr);
    // Here the chunk exists but its first bytes match no supported image type, a different failure
    // from the missing chunk above.
    container.PutChunk("BTMP", "RIFF....", 8, 0);
    error = nullptr;
    EXPECT_EQ(ReadPanoramaImage(container, 24, &error), nullptr);
    EXPECT_NE(error, nullptr);
}

// Headers that claim more than 8192 x 4096 pixels: refused from the header alone, before a
// buffer is allocated or a pixel read.
TEST(PictureLimit, WriterAndReaderRefuseClaimsPastIt)
{
    struct Case {
        int32_t width, height;
    };
    // Every side is a multiple of 4, so the size is the reason for refusal. 8196 x 4096 is 16384
    // pixels too many, and the negative height shows that the limit applies to its magnitude.
    const Case cases[] = {{8196, 4096}, {4096, -8196}, {8000, 8000}, {37000, 37000}};
    for (const Case& c : cases) {
        // Only 16 x 16 pixels lie behind the claimed size, so a writer that went on to copy rows
        // would run past the end of the image.
        TestImage image = Gradient(16, 16);
        image.header()->biWidth = c.width;
        image.header()->biHeight = c.height;
        ChunkContainer written;
        EXPECT_EQ(written.WritePanoramaImage(image.header(), image.pixels(), 0, 0, 0), 0u) << c.width;
        EXPECT_EQ(written.Block(), nullptr) << c.width;

        // A BMP chunk whose header claims the size, and a JPEG stream whose frame header does.
        TestImage small = Gradient(16, 16);
        ChunkContainer bmp, jpeg;
        ASSERT_NE(bmp.WritePanoramaImage(small.header(), small.pixels(), 0, 0, 0), 0u);
        ASSERT_NE(jpeg.WritePanoramaImage(small.header(), small.pixels(), CompressionJpeg, 80, 0), 0u);
        const uint8_t* bytes = nullptr;
        uint32_t size = FindChunk("BTMP", bmp.Block(), bmp.TotalSize(), &bytes);
        std::vector<uint8_t> claimingBmp(bytes, bytes + size);
        WriteU32(claimingBmp.data() + 18, uint32_t(c.width));
        WriteU32(claimingBmp.data() + 22, uint32_t(c.height));
        // Putting the patched copy under the same tag makes it the image that ReadPanoramaImage
        // finds.
        bmp.PutChunk("BTMP", claimingBmp.data(), size, ChunkLast);
        size = FindChunk("BTMP", jpeg.Block(), jpeg.TotalSize(), &bytes);
        std::vector<uint8_t> claimingJpeg(bytes, bytes + size);
        // A JPEG frame header has no sign for row order, so the magnitude is stored in its two
        // bytes: 8196 becomes 0x20, 0x04.
        const uint32_t rows = uint32_t(c.height < 0 ? -c.height : c.height);
        for (size_t i = 2; i + 8 < claimingJpeg.size(); ++i)
            if (claimingJpeg[i] == 0xFF && claimingJpeg[i + 1] == 0xC0) {
                claimingJpeg[i + 5] = uint8_t(rows >> 8);
                claimingJpeg[i + 6] = uint8_t(rows);
                claimingJpeg[i + 7] = uint8_t(c.width >> 8);
                claimingJpeg[i + 8] = uint8_t(c.width);
                break;
            }
        jpeg.PutChunk("BTMP", claimingJpeg.data(), size, ChunkLast);
        for (const ChunkContainer* container : {&bmp, &jpeg}) {
            const char* error = nullptr;
            EXPECT_EQ(ReadPanoramaImage(*container, 24, &error), nullptr) << c.width;
            EXPECT_STREQ(error, "Image too large") << c.width;
        }
    }
}

// One record and the view expected from it. values are written as consecutive 16-bit words, and
// size is the length given to the reader, which decides whether the later words count as present.
struct InitCase {
    const char* name;
    std::vector<int16_t> values;
    size_t size;
    InitView expected;
};

TEST(ReadInitView, AppliesTheReadingRules)
{
    // Zero ends turn the first words into totals: 120 becomes -60 to 60, and 61 becomes -30 to 30
    // with the odd degree dropped. Wider spans are cut to the full sphere. A field of view of 0
    // gives 90, while 5 and 200 are brought to 10 and 170. The flags are the eleventh word, at
    // byte 20, so that record needs 22 bytes.
    const InitCase cases[] = {
        {"extents", {-90, 90, -30, 20, 10, 5, 0, 60}, 16, {-90, 90, -30, 20, 10, 5, 0, 60, 0, false}},
        {"totals", {120, 61, 0, 0, 0, 0, 0, 0}, 16, {-60, 60, -30, 30, 0, 0, 0, 90, 0, false}},
        {"full by wide spans", {-200, 200, -100, 100, 0, 0, 0, 5}, 16, {-180, 180, -90, 90, 0, 0, 0, 10, 0, true}},
        {"field of view clamped", {-180, 180, -90, 90, 0, 0, 0, 200}, 16, {-180, 180, -90, 90, 0, 0, 0, 170, 0, true}},
        {"quality flags", {-180, 180, -90, 90, 0, 0, 0, 90, 0, 0, 3}, 22, {-180, 180, -90, 90, 0, 0, 0, 90, 3, true}},
    };
    for (const InitCase& c : cases) {
        // Words that a case does not list read as zero.
        std::vector<uint8_t> bytes(32, 0);
        for (size_t i = 0; i < c.values.size(); ++i)
            WriteI16(bytes.data() + 2 * i, c.values[i]);
        InitView view{};
        ASSERT_TRUE(ReadInitView(bytes.data(), c.size, &view)) << c.name;
        EXPECT_EQ(view.panMinimum, c.expected.panMinimum) << c.name;
        EXPECT_EQ(view.panMaximum, c.expected.panMaximum) << c.name;
        EXPECT_EQ(view.tiltMinimum, c.expected.tiltMinimum) << c.name;
        EXPECT_EQ(view.tiltMaximum, c.expected.tiltMaximum) << c.name;
        EXPECT_EQ(view.startPan, c.expected.startPan) << c.name;
        EXPECT_EQ(view.fieldOfView, c.expected.fieldOfView) << c.name;
        EXPECT_EQ(view.qualityFlags, c.expected.qualityFlags) << c.name;
        EXPECT_EQ(view.fullPanorama, c.expected.fullPanorama) << c.name;
    }
    // One byte short of the 16-byte record, which is the longest length that has to be refused.
    uint8_t shortRecord[15] = {};
    InitView view;
    EXPECT_FALSE(ReadInitView(shortRecord, 15, &view));
}

}  // namespace
