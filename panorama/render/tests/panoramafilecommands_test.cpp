/*
 * Drives the panorama script commands through thePanClassDesc.RunScriptCommand, as a script would.
 * WriteBmp makes the input pictures, PatchBmp falsifies their headers, and Command runs one line
 * of words and returns the error, which is empty on success, while the report goes to `out`. What
 * a writing command stored is mostly checked by running panorama-chunks on its output and
 * searching the listing. Refusals are checked for their exact text and, in several tests, for an
 * empty report.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ChunkContainer.h"
#include "GvOxPanClassDesc.h"

namespace {

// A 24-bit BMP file of a colour ramp, or of one colour when `colour` is given.
std::string WriteBmp(const std::string& name, int width = 256, int height = 128, int colour = -1) {
    // BMP rows are padded to four bytes: 20 pixels take 60 bytes as they are, while 21 would take
    // 63 and be padded to 64.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    // 54 is the 14-byte file header plus the 40-byte info header. The vector starts zeroed, so
    // fields not set below, such as the compression, stay 0, which means plain uncompressed
    // pixels.
    std::vector<uint8_t> bytes(54 + rowBytes * height);
    // BMP fields are little-endian; writing byte by byte also avoids unaligned access, since the
    // width sits at offset 18.
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, uint32_t(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    // A positive height means the rows are stored bottom-up.
    put32(22, height);
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, uint32_t(rowBytes * height));
    // The ramp follows the byte position and wraps at 256, so it also runs through any padding
    // bytes.
    for (size_t i = 54; i < bytes.size(); ++i) bytes[i] = uint8_t(colour < 0 ? i * 7 : colour);
    const std::string path = testing::TempDir() + name;
    // The temporary stream is closed at the end of the statement, so a command can read the whole
    // file as soon as the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

std::string Command(const std::vector<std::string>& words, std::string& out) {
    // Clearing first keeps the report of an earlier command from satisfying a search made for this
    // one.
    out.clear();
    return thePanClassDesc.RunScriptCommand(words, out);
}

TEST(PanoramaFileCommands, TheDescriptorOffersThemWithTheirUsage) {
    // An ASSERT, because the lookups below go up to index 10 and need all eleven commands to be
    // there.
    ASSERT_EQ(thePanClassDesc.ScriptCommandCount(), 11);
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(0).name, "panorama-write");
    // This usage names fewer options than the one a wrong call gets, which is kept in writeUsage
    // below.
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(0).usage, "IMAGE OUT [bmp|jpeg] [QUALITY] [thumbnail]");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(1).name, "panorama-chunks");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(1).usage, "FILE");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(2).name, "panorama-seam");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(2).usage,
                 "FRONT RIGHT BACK LEFT TOP BOTTOM OUT [bmp | jpeg QUALITY] [fov=DEG]");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(3).name, "panorama-show");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(3).usage,
                 "IMAGE OUT.bmp [size=WxH] [pan=DEG] [tilt=DEG] [fov=DEG] [frames=N]");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(4).name, "panorama-preview");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(5).name, "panorama-view");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(6).name, "panorama-input");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(7).name, "panorama-frames");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(8).name, "panorama-snapshot");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(9).name, "media-write");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(10).name, "panorama-render");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(10).usage, "CAMERA OUT.hlgv [ID=VALUE ...]");
}

// The faces must come in the order front, right, back, left, top, bottom, since the command tells
// them apart by position alone.
std::vector<std::string> SeamWords(const std::vector<std::string>& faces, const std::string& out,
                                   const std::vector<std::string>& options) {
    std::vector<std::string> words = {"panorama-seam"};
    words.insert(words.end(), faces.begin(), faces.end());
    words.push_back(out);
    words.insert(words.end(), options.begin(), options.end());
    return words;
}

// The panorama is four faces wide and two high, so faces of 32 give 128 x 64. The field of view is
// 90 unless fov= is given, and a fraction is cut off, so 47.9 is stored as 47. The last case puts
// fov= ahead of the format to show that the options may come in either order.
TEST(PanoramaFileCommands, SixFacesAreSeamedIntoAPanoramaFile) {
    std::vector<std::string> faces;
    // Each face gets a colour of its own, from 0 to 200 in steps of 40, which still fits a byte.
    for (int face = 0; face < 6; ++face)
        faces.push_back(WriteBmp("panorama-seam-" + std::to_string(face) + ".bmp", 32, 32, 40 * face));
    const struct {
        std::vector<std::string> options;
        std::string image;
        std::string fieldOfView;
    } cases[] = {
        {{}, "BMP 128 x 64, 32 bits", "field of view 90"},
        {{"jpeg", "80", "fov=47.9"}, "JPEG 128 x 64", "field of view 47"},
        {{"fov=60", "bmp"}, "BMP 128 x 64, 32 bits", "field of view 60"},
    };
    for (const auto& c : cases) {
        // The cases share one path, so each later one also shows that an existing file is
        // replaced.
        const std::string file = testing::TempDir() + "panorama-seam.hlgv";
        std::string out;
        ASSERT_EQ(Command(SeamWords(faces, file, c.options), out), "");
        EXPECT_EQ(out, file + ": 128 x 64 panorama from faces of 32\n");
        ASSERT_EQ(Command({"panorama-chunks", file}, out), "");
        EXPECT_NE(out.find(", 2 chunks\n"), std::string::npos) << out;
        EXPECT_NE(out.find("\"INIT\""), std::string::npos) << out;
        EXPECT_NE(out.find(c.image), std::string::npos) << out;
        EXPECT_NE(out.find(c.fieldOfView), std::string::npos) << out;
    }
}

TEST(PanoramaFileCommands, SeamRefusesBadFacesAndWords) {
    std::vector<std::string> faces;
    for (int face = 0; face < 6; ++face)
        faces.push_back(WriteBmp("panorama-seam-bad-" + std::to_string(face) + ".bmp", 16, 16, face));
    // Each variant is a copy of the good set with a single bad face, so the error can only come
    // from that one: index 2 is the back, 4 the top and 5 the bottom.
    std::vector<std::string> oblong = faces;
    oblong[2] = WriteBmp("panorama-seam-oblong.bmp", 16, 8, 0);
    std::vector<std::string> larger = faces;
    larger[4] = WriteBmp("panorama-seam-larger.bmp", 20, 20, 0);
    std::vector<std::string> missing = faces;
    missing[5] = testing::TempDir() + "no-such-face.bmp";
    const std::string file = testing::TempDir() + "panorama-seam-refused.hlgv";
    const std::string usage =
        "usage: panorama-seam FRONT RIGHT BACK LEFT TOP BOTTOM OUT [bmp | jpeg QUALITY] [fov=DEG]";
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"panorama-seam", faces[0]}, usage},
        {SeamWords(faces, file, {"jpeg"}), usage},
        {SeamWords(faces, file, {"gif"}), usage},
        {SeamWords(faces, file, {"fov=wide"}), usage},
        {SeamWords(faces, file, {"fov=0"}), usage},
        {SeamWords(faces, file, {"jpeg", "101"}), "the quality must lie between 0 and 100"},
        {SeamWords(oblong, file, {}), "the back face is not square"},
        {SeamWords(larger, file, {}), "the top face differs in size from the front face"},
        {SeamWords(missing, file, {}), "cannot read " + missing[5]},
    };
    for (const auto& c : cases) {
        // Removed for each case, so that a file found afterwards can only come from the refused
        // command.
        std::remove(file.c_str());
        std::string out;
        EXPECT_EQ(Command(c.words, out), c.error) << c.words.back();
        EXPECT_EQ(out, "");
        EXPECT_FALSE(std::ifstream(file).good()) << c.words.back();
    }
}

// A 24-bit picture stored as bmp keeps its 24 bits, whereas a seamed panorama is written with 32.
// The NAIL chunk must appear when the thumbnail word was given and be absent when it was not.
TEST(PanoramaFileCommands, APictureStoredIsListedChunkByChunk) {
    const std::string picture = WriteBmp("panorama-commands.bmp");
    struct Case {
        std::vector<std::string> options;
        std::string image;
        bool thumbnail;
    } cases[] = {
        {{"bmp"}, "BMP 256 x 128, 24 bits", false},
        {{"jpeg", "90", "thumbnail"}, "JPEG 256 x 128", true},
    };
    for (const Case& c : cases) {
        const std::string file = testing::TempDir() + "panorama-commands-" + c.options[0] + ".hlgv";
        std::vector<std::string> words = {"panorama-write", picture, file};
        words.insert(words.end(), c.options.begin(), c.options.end());
        std::string out;
        ASSERT_EQ(Command(words, out), "") << c.options[0];
        // rfind with position 0 can only match at the start, so this tests for a prefix.
        EXPECT_EQ(out.rfind(file + ": ", 0), 0u) << out;
        ASSERT_EQ(Command({"panorama-chunks", file}, out), "") << c.options[0];
        EXPECT_NE(out.find("\"BTMP\""), std::string::npos) << out;
        EXPECT_NE(out.find(c.image), std::string::npos) << out;
        EXPECT_EQ(out.find("\"NAIL\"") != std::string::npos, c.thumbnail) << out;
    }
}

// Patches the file's header: its pixels-per-metre, or the size it claims.
void PatchBmp(const std::string& path, size_t at, uint32_t first, uint32_t second) {
    // Opening for reading as well as writing keeps the file's contents; output mode alone would
    // truncate it.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(long(at));
    for (uint32_t value : {first, second})
        for (int i = 0; i < 4; ++i) file.put(char(value >> (8 * i)));
}

// A picture file's resolution (2835 pixels a metre, 72 dots an inch) is no angle range.
TEST(PanoramaFileCommands, APicturesResolutionStaysOutOfTheInitChunk) {
    const std::string picture = WriteBmp("panorama-resolution.bmp", 64, 32);
    PatchBmp(picture, 38, 2835, 2835);
    for (const char* format : {"bmp", "jpeg"}) {
        const std::string file = testing::TempDir() + "panorama-resolution-" + format + ".hlgv";
        std::string out;
        ASSERT_EQ(Command({"panorama-write", picture, file, format}, out), "") << format;
        ASSERT_EQ(Command({"panorama-chunks", file}, out), "") << format;
        EXPECT_EQ(out.find("\"INIT\""), std::string::npos) << out;
        // One chunk means the picture alone was stored. panorama-seam, by contrast, always adds
        // INIT in the tests above, even for the default field of view.
        EXPECT_NE(out.find(", 1 chunks\n"), std::string::npos) << out;
    }
}

TEST(PanoramaFileCommands, PicturesPastTheSizeLimitAreRefusedBeforeDecoding) {
    struct Case {
        uint32_t width, height;
    };
    // At four bytes a pixel, 37000 x 37000 needs 5476000000 bytes, more than 32 bits can count, so
    // a check on a wrapped product could let it through. 8196 x 4096 is only four columns wider
    // than 8192 x 4096.
    const Case cases[] = {{8000, 8000}, {37000, 37000}, {8196, 4096}};
    for (const Case& c : cases) {
        // Written afresh for each case. The file keeps its 64 x 32 pixels, 6198 bytes in all, and
        // only the header claims more.
        const std::string picture = WriteBmp("panorama-huge.bmp", 64, 32);
        PatchBmp(picture, 18, c.width, c.height);
        std::string out;
        EXPECT_EQ(Command({"panorama-write", picture, testing::TempDir() + "panorama-huge.hlgv"}, out),
                  picture + ": Image too large")
            << c.width;
    }
}

// A JPEG picture file cut short is reported, not stored with invented rows.
TEST(PanoramaFileCommands, ACutShortJpegPictureIsReportedDamaged) {
    const std::string picture = WriteBmp("panorama-cut.bmp", 64, 32);
    const std::string container = testing::TempDir() + "panorama-cut.hlgv";
    std::string out;
    ASSERT_EQ(Command({"panorama-write", picture, container, "jpeg", "90"}, out), "");
    ChunkContainer read;
    const char* error = nullptr;
    ASSERT_TRUE(read.LoadFromFile(container.c_str(), &error)) << error;
    const uint8_t* stream = nullptr;
    // The stream is looked up inside the block held by `read`, so `read` must stay alive through
    // the loop below.
    const uint32_t size = FindChunk(PadChunkTag("BTMP"), read.Block(), read.TotalSize(), &stream);
    // Rules out a chunk that was not found and leaves enough bytes for the cuts to make sense.
    ASSERT_GT(size, 100u);
    // The whole stream goes first and must be accepted, which shows that the later refusals come
    // from the cut. JPEG ends in a two-byte end marker, so size - 2 is about the smallest loss
    // that matters.
    for (uint32_t keep : {size, size / 2, size - 2}) {
        const std::string jpeg = testing::TempDir() + "panorama-cut.jpg";
        std::ofstream(jpeg, std::ios::binary).write(reinterpret_cast<const char*>(stream), keep);
        const std::string result = Command({"panorama-write", jpeg, container}, out);
        if (keep == size)
            EXPECT_EQ(result, "") << keep;
        else
            EXPECT_EQ(result, jpeg + ": Damaged image: the JPEG stream is cut short or corrupt") << keep;
    }
}

// A full disk: a small container fails at the close, a large one at the write; both say why.
TEST(PanoramaFileCommands, AWriteToAFullDiskSaysWhy) {
    // The device accepts an open but fails every write for lack of space; systems without it skip
    // the test.
    if (!std::ifstream("/dev/full").good()) GTEST_SKIP() << "no /dev/full";
    // The pixels take 768 bytes for side 16 and 196608 for side 256, so the first can wait in a
    // stream buffer until the close and the second cannot.
    for (int side : {16, 256}) {
        const std::string picture = WriteBmp("panorama-full.bmp", side, side);
        std::string out;
        EXPECT_EQ(Command({"panorama-write", picture, "/dev/full", "bmp"}, out),
                  "cannot write /dev/full: There is not enough space on the disk.")
            << side;
        EXPECT_EQ(out, "");
    }
}

const std::string writeUsage =
    "usage: panorama-write IMAGE OUT [bmp|jpeg] [QUALITY] [thumbnail] [hotspot=P1,T1,P2,T2:ACTION]... "
    "[outline=P,T/P,T/...:ACTION]... [file=PATH]... [note=TEXT]...";

TEST(PanoramaFileCommands, DocumentOptionsAddHotSpotsFilesAndNotes) {
    const std::string picture = WriteBmp("panorama-document.bmp");
    const std::string file = testing::TempDir() + "panorama-document.hlgv";
    std::string out;
    // The document options may stand on either side of the format word. The action after the colon
    // is passed as one word although it holds a space and a semicolon.
    ASSERT_EQ(Command({"panorama-write", picture, file, "hotspot=0,-10,30,10:(auto) intro.wav;next.pan", "bmp",
                       "file=" + picture, "note=a tour"},
                      out),
              "");
    ASSERT_EQ(Command({"panorama-chunks", file}, out), "");
    for (const char* tag : {"\"BTMP\"", "\"FILE\"", "\"HSPT\"", "\"NOTE\""})
        EXPECT_NE(out.find(tag), std::string::npos) << tag << out;
}

TEST(PanoramaFileCommands, BadWordsGetTheirError) {
    const std::string picture = WriteBmp("panorama-commands-words.bmp");
    // Serves as unreadable input and as output path alike. That works only as long as every
    // command in the table is refused before it writes.
    const std::string missing = testing::TempDir() + "no-such-panorama.hlgv";
    struct Case {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"panorama-write", picture}, writeUsage},
        {{"panorama-write", picture, missing, "gif"},
         writeUsage},
        {{"panorama-write", picture, missing, "101"},
         writeUsage},
        {{"panorama-write", missing, missing}, "cannot read " + missing},
        {{"panorama-write", picture, missing, "hotspot=1,2,3:a.pan"},
         "hotspot=PAN1,TILT1,PAN2,TILT2:ACTION wants four angles and an action"},
        {{"panorama-write", picture, missing, "outline=1,2/3,4:a.pan"},
         "outline=PAN,TILT/PAN,TILT/...:ACTION wants 3 to 255 points and an action"},
        {{"panorama-write", picture, missing, "file=" + missing}, "cannot read " + missing},
        {{"panorama-chunks"}, "usage: panorama-chunks FILE"},
        {{"panorama-tour"}, "the panorama utility offers no command \"panorama-tour\""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Command(c.words, out), c.error) << c.words.back();
        EXPECT_EQ(out, "");
    }
    std::string out;
    // Also shows that none of the refused commands left a container at this path, since listing
    // one would have succeeded.
    EXPECT_EQ(Command({"panorama-chunks", missing}, out).rfind(missing + ": ", 0), 0u);
}

}  // namespace
