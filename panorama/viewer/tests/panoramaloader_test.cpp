/*
 * Feeds the loader files built byte by byte, whole, cut short or damaged in one field, and checks
 * the text it throws or the picture, start view and limits it ends up with. A load without a
 * window gives a picture but no render thread; one with a window starts the thread as well. The
 * seeks under the loader are tested on open files, where the size returned and the place the file
 * is left at both count. A last test makes sure that no codec library is picked up from the
 * panorama's own folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "GlobalBlock.h"
#include "JpegCodec.h"
#include "chunkseek.h"
#include "enginefixture.h"
#include "glidera.h"
#include "panoramafiles.h"

namespace {

class PanoramaLoader : public ::testing::Test {
protected:
    // This is the depth that a load asking for 0 bits ends up with.
    void SetUp() override { headless::SetScreenFormat({24, 1024, 768}); }
    EngineWindows windows_;
    // Destroyed before the windows, as members go in reverse order; the engines are locals of the
    // tests and are gone by then.
    PanoramaFolder folder_;
};

// Works on a copy, so the caller's bytes stay whole. A size beyond the end would add zeros, so
// callers must stay below it.
Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

Bytes JpegFile(int width, int height) {
    const Bytes dib = PackedDib(width, height);
    DWORD length = 0;
    HGLOBAL stream =
        EncodeDibToJpeg(reinterpret_cast<const BITMAPINFOHEADER*>(dib.data()), dib.data() + 40, &length, 90, nullptr);
    // The encoder returns a memory block; length says how much of it is the JPEG. The bytes are
    // copied out before FreeBlock, since the pointer ends with the block.
    const auto* bytes = static_cast<const uint8_t*>(LockBlock(stream));
    Bytes file(bytes, bytes + length);
    FreeBlock(stream);
    return file;
}

TEST_F(PanoramaLoader, FilesAreRefusedWithTheirTextOrLoadTheirPicture) {
    const Bytes dib = PackedDib(64, 32);
    const Bytes bmp = BmpFile(64, 32);
    Bytes overlapping = Container({{"BTMP", dib}, {"INIT", InitChunk({0, 0, 0, 0, 0, 0, 0, 0})}});
    // With two entries the directory ends at 16 + 2 * 16 = 48, where the first chunk starts. Byte
    // 36 holds the second entry's offset, so both chunks now start at 48.
    PutU32(overlapping, 16 + 16 + 4, 32 + 16);  // the second chunk inside the first
    Bytes outside = Container({{"BTMP", dib}});
    // Byte 24 holds the only entry's size. The picture ends with the file, so one byte more
    // reaches past the end.
    PutU32(outside, 16 + 8, uint32_t(dib.size() + 1));
    // Compared exactly, with its two blanks at the end. It is the text for a kind of file that is
    // not taken, a damaged directory or a missing picture; "Cannot Format" comes when a picture
    // was found but its bytes make no usable bitmap, as in the BMP short of its last 10 bytes.
    const std::string unsupported = "File Format Error: Unsupported File Format.  ";
    // The revision byte counts up from version 5.0, so 1 is told as 6.0 and 3 as 8.0, while 0xFF
    // loads as a negative number would. The cuts fall at different depths: 16 bytes keep only the
    // header, 24 half of the directory entry, and 200 the directory with a part of the chunk that
    // starts at 32.
    const struct {
        const char* name;
        Bytes bytes;
        std::string thrown;  // empty: loads a 64 x 32 picture
    } rows[] = {
        {"bitmap.bmp", bmp, ""},
        {"picture.jpg", JpegFile(64, 32), ""},
        {"container.pan", Container({{"NAIL", Bytes(8, 1)}, {"BTMP", dib}}), ""},
        {"bmp-in-container.pan", Container({{"BTMP", bmp}}), ""},
        {"revision1.pan", Container({{"BTMP", dib}}, 1),
         "Version Error: Cannot load a version 6.0 file with version 5.0 software"},
        {"revision3.pan", Container({{"BTMP", dib}}, 3),
         "Version Error: Cannot load a version 8.0 file with version 5.0 software"},
        {"revision-negative.pan", Container({{"BTMP", dib}}, 0xFF), ""},
        {"bare.dib", dib, unsupported},
        {"riff.wav", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}, unsupported},
        {"stream.hlv", Bytes{'H', 'L', 'V', 'S', 0, 0, 0, 0}, unsupported},
        {"stream-in-container.pan", Container({{"BTMP", Bytes{'H', 'L', 'V', 'S', 1, 2, 3, 4}}}), unsupported},
        {"no-picture.pan", Container({{"INIT", InitChunk({0, 0, 0, 0, 0, 0, 0, 0})}}), unsupported},
        {"empty-picture.pan", Container({{"BTMP", {}}, {"NAIL", Bytes(4, 0)}}), unsupported},
        {"three-bytes", Bytes{'B', 'M', 0}, unsupported},
        {"empty", Bytes{}, unsupported},
        {"header-only.pan", Cut(Container({{"BTMP", dib}}), 16), unsupported},
        {"cut-directory.pan", Cut(Container({{"BTMP", dib}}), 24), unsupported},
        {"cut-chunk.pan", Cut(Container({{"BTMP", dib}}), 200), unsupported},
        {"outside.pan", outside, unsupported},
        {"overlapping.pan", overlapping, unsupported},
        {"cut-rows.bmp", Cut(bmp, bmp.size() - 10),
         "File Format Error: Cannot Format Specified Image.  Unsupported file fomat"},
        {"garbage-in-container.pan", Container({{"BTMP", Bytes(100, 7)}}),
         "File Format Error: Cannot Format Specified Image.  Unsupported file fomat"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = folder_.Write(row.name, row.bytes);
        CGlidera engine;
        // Stays empty when nothing is thrown, so one comparison covers both outcomes.
        std::string thrown;
        try {
            engine.LoadPanoramaFile(path.c_str(), nullptr, 0, 48, 0, 24);
        } catch (const std::string& text) {
            thrown = text;
        }
        EXPECT_EQ(thrown, row.thrown);
        EXPECT_EQ(engine.IsLoaded(), row.thrown.empty());
        if (!engine.IsLoaded()) continue;
        EXPECT_EQ(engine.Panorama()->biWidth, 64);
        EXPECT_EQ(engine.Panorama()->biHeight, 32);
        EXPECT_EQ(engine.Panorama()->biBitCount, 24);
        // No window was given, so there is nothing to render into.
        EXPECT_FALSE(engine.HasRenderThread());
    }
}

TEST_F(PanoramaLoader, MissingAndUnopenableFilesAreRefused) {
    // A null path and an empty one are both "not found"; a path that is given but does not open
    // has another text. The root folder exists but cannot be read as a file.
    const struct {
        const char* path;
        const char* thrown;
    } rows[] = {
        {"", "File I/O Error: Cannot Find Specified File"},
        {nullptr, "File I/O Error: Cannot Find Specified File"},
        {"no-such-file.pan", "File I/O Error: Cannot Open Specified File"},
        {"/", "File I/O Error: Cannot Open Specified File"},
    };
    // Longer than MAX_PATH (260) and than the 255 bytes usual for one name. Only the throw is
    // asked for below, not its text.
    const std::string tooLong = folder_.Path() + std::string(300, 'a');
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path ? row.path : "none");
        CGlidera engine;
        EXPECT_THROW(
            {
                try {
                    engine.LoadPanoramaFile(row.path, nullptr, 0, 48, 0, 24);
                } catch (const std::string& text) {
                    EXPECT_EQ(text, row.thrown);
                    // Thrown on so that EXPECT_THROW sees it; the inner catch is there only to
                    // compare the text.
                    throw;
                }
            },
            std::string);
        EXPECT_FALSE(engine.IsLoaded());
    }
    CGlidera engine;
    EXPECT_THROW(engine.LoadPanoramaFile(tooLong.c_str(), nullptr, 0, 48, 0, 24), std::string);
}

TEST_F(PanoramaLoader, TheInitChunkGivesTheStartViewAndThePartialExtents) {
    const int width = 320, height = 200;
    // The limit depends on the window's shape as well as on the spans, so the window opened below
    // has to have this same size.
    const double partialField = CGlideraEngine::MaxFieldOfView(width, height, 90, 60);
    const struct {
        const char* name;
        // Values five, six and eight are the start pan, tilt and field, a field of 0 meaning 90.
        // The first four give the extents: 90, 60, 0, 0 are spans, while -20, 70, -30, 30 are a
        // pan and a tilt range, of which only the widths 90 and 60 survive, centred on 0. Odd
        // spans lose a degree, 91 / 2 being 45. A record of seven values is ignored whole; of a
        // longer one the first eight count.
        Bytes init;
        double view[4];
        // The start field is held between 10 and the maximum, but the view keeps what the file
        // said: 5 gives a view of 5 and a start field of 10, and 175 gives 175 and 170.
        double startField, fieldMaximum;
        double extents[4];  // pan and tilt minimum and maximum; 0 for a full panorama
    } rows[] = {
        {"full", InitChunk({0, 0, 0, 0, 30, 10, 0, 0}), {30, 10, 0, 90}, 90, 170, {0, 0, 0, 0}},
        {"centred", InitChunk({90, 60, 0, 0, 0, 0, 0, 0}), {0, 0, 0, 90}, 90, partialField, {-45, 45, -30, 30}},
        {"ranges",
         InitChunk({-20, 70, -30, 30, 5, 0, 0, 60}),
         {5, 0, 0, 60},
         60,
         CGlideraEngine::MaxFieldOfView(width, height, 90, 60),
         {-45, 45, -30, 30}},
        {"odd spans",
         InitChunk({91, 61, 0, 0, 0, 0, 0, 0}),
         {0, 0, 0, 90},
         90,
         CGlideraEngine::MaxFieldOfView(width, height, 90, 60),
         {-45, 45, -30, 30}},
        {"narrow field", InitChunk({0, 0, 0, 0, 0, 0, 0, 5}), {0, 0, 0, 5}, 10, 170, {0, 0, 0, 0}},
        {"wide field", InitChunk({0, 0, 0, 0, 0, 0, 0, 175}), {0, 0, 0, 175}, 170, 170, {0, 0, 0, 0}},
        {"spans beyond the circle", InitChunk({400, 200, 0, 0, 0, 0, 0, 0}), {0, 0, 0, 90}, 90, 170, {0, 0, 0, 0}},
        {"short record ignored", InitChunk({0, 0, 0, 0, 30, 10, 0}), {0, 0, 0, 90}, 90, 170, {0, 0, 0, 0}},
        {"long record",
         InitChunk({0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         {0, 12, 0, 90},
         90,
         170,
         {0, 0, 0, 0}},
    };
    HWND window = windows_.Open(width, height);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path =
            folder_.Write("init.pan", Container({{"BTMP", PackedDib(128, 64)}, {"INIT", row.init}}));
        CGlidera engine;
        engine.LoadPanoramaFile(path.c_str(), window, 0, 48, 0, 24);
        ASSERT_TRUE(engine.HasRenderThread());
        CGlideraEngine::Snapshot snapshot{};
        ASSERT_TRUE(engine.TakeSnapshot(snapshot));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(snapshot.view[i], row.view[i]) << i;
        EXPECT_EQ(snapshot.limits.startPan, row.view[0]);
        EXPECT_EQ(snapshot.limits.startTilt, row.view[1]);
        EXPECT_EQ(snapshot.limits.startField, row.startField);
        EXPECT_DOUBLE_EQ(snapshot.limits.fieldMaximum, row.fieldMaximum);
        EXPECT_EQ(snapshot.extents.panMinimum, row.extents[0]);
        EXPECT_EQ(snapshot.extents.panMaximum, row.extents[1]);
        EXPECT_EQ(snapshot.extents.tiltMinimum, row.extents[2]);
        EXPECT_EQ(snapshot.extents.tiltMaximum, row.extents[3]);
        // The pan maximum is enough to tell, as no row limits the tilt alone. A partial panorama
        // may not roll at all.
        const bool partial = row.extents[1] != 0;
        EXPECT_EQ(snapshot.limits.rollMinimum, partial ? 0 : -360);
        EXPECT_EQ(snapshot.limits.rollMaximum, partial ? 0 : 360);
        // The next row's engine gets the same window, so this one is closed first.
        engine.ClosePanorama(0, 0);
    }
}

TEST_F(PanoramaLoader, TheFrameRateIsTakenFromOneToFortyEight) {
    const std::string path = folder_.Write("rate.pan", Container({{"BTMP", PackedDib(64, 32)}}));
    // A rate outside the range becomes 48 and not the nearest end: 0 and -5 give 48, not 1.
    const struct { int16_t given, kept; } rows[] = {{60, 48}, {0, 48}, {24, 24}, {1, 1}, {48, 48}, {-5, 48}};
    HWND window = windows_.Open(40, 30);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.given);
        // The rate is settled the same way with and without a window; only the render thread
        // differs.
        for (HWND target : {HWND(nullptr), window}) {
            CGlidera engine;
            engine.LoadPanoramaFile(path.c_str(), target, 0, row.given, 0, 24);
            CGlideraEngine::Snapshot snapshot{};
            ASSERT_TRUE(engine.TakeSnapshot(snapshot));
            EXPECT_EQ(snapshot.frameRate, row.kept);
            EXPECT_EQ(engine.HasRenderThread(), target != nullptr);
        }
    }
}

TEST_F(PanoramaLoader, AFailedLoadUnloadsWhatWasShownBefore) {
    HWND window = windows_.Open(40, 30);
    const std::string good = folder_.Write("good.pan", Container({{"BTMP", PackedDib(64, 32)}}));
    const std::string bad = folder_.Write("bad.pan", Container({{"BTMP", PackedDib(64, 32)}}, 1));
    // Taken before the first load, so that the failed one has to end the thread which the good one
    // started.
    const int before = headless::LiveThreadCount();
    CGlidera engine;
    engine.LoadPanoramaFile(good.c_str(), window, 0, 48, 0, 0);
    EXPECT_EQ(engine.Panorama()->biBitCount, 24);  // the probed screen
    EXPECT_THROW(engine.LoadPanoramaFile(bad.c_str(), window, 0, 48, 0, 0), std::string);
    EXPECT_FALSE(engine.IsLoaded());
    EXPECT_EQ(headless::LiveThreadCount(), before);
    // The same engine must still be usable after a refusal.
    engine.LoadPanoramaFile(good.c_str(), window, 0, 48, 0, 16);
    // At 16 bits the header announces colour masks, hence the compression value.
    EXPECT_EQ(engine.Panorama()->biCompression, DWORD(BI_BITFIELDS));
}

TEST_F(PanoramaLoader, TheDocumentLoaderMakesTheFilesFolderCurrent) {
    const std::string path = folder_.Write("document.pan", Container({{"BTMP", PackedDib(64, 32)}}));
    CGlidera engine;
    engine.LoadPanoramaDocument(path.c_str(), nullptr, 0, 48, 0, 24);
    EXPECT_TRUE(engine.IsLoaded());
    char current[512] = {};
    GetCurrentDirectory(sizeof current, current);
    std::string expected = folder_.Path();
    // Path() ends in a slash and the current directory is given without one.
    expected.pop_back();
    EXPECT_EQ(std::string(current), expected);
}

// The seeks, on files open for reading.
class ChunkSeek : public PanoramaLoader {
protected:
    // The caller closes the file. EXPECT is used because ASSERT needs a function that returns
    // nothing; callers therefore check for null again.
    std::FILE* Open(const std::string& name, const Bytes& bytes) {
        std::FILE* file = std::fopen(folder_.Write(name, bytes).c_str(), "rb");
        EXPECT_NE(file, nullptr);
        return file;
    }
};

TEST_F(ChunkSeek, ChunksAreFoundInSoundContainersOnly) {
    // Each chunk has a size and a filling of its own, so landing in the wrong one shows.
    const Bytes sound = Container({{"NAIL", Bytes(3, 1)}, {"INIT", Bytes(16, 2)}, {"BTMP", Bytes(5, 3)}});
    Bytes damaged = sound;
    // Byte 4 holds the container's whole length, here one more than the file has.
    PutU32(damaged, 4, uint32_t(sound.size() + 1));
    const struct {
        const char* name;
        Bytes bytes;
        const char* tag;
        uint32_t size;
        // A seek that finds nothing returns 0 and leaves the file at its start, where the next
        // byte is the H of HLGV or the B of BM.
        uint8_t first;
    } rows[] = {
        {"init", sound, "INIT", 16, 2},
        {"picture", sound, "BTMP", 5, 3},
        {"missing", sound, "HSPT", 0, 'H'},
        {"longer than the file", damaged, "INIT", 0, 'H'},
        {"bitmap", BmpFile(4, 4), "BTMP", 0, 'B'},
        {"no entries", Container({}), "INIT", 0, 'H'},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::FILE* file = Open("seek.pan", row.bytes);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(SeekChunk(row.tag, file), row.size);
        EXPECT_EQ(std::fgetc(file), row.first);
        std::fclose(file);
    }
}

TEST_F(ChunkSeek, ThePictureIsTheWholeFileOrTheContainersPictureChunk) {
    const Bytes bmp = BmpFile(4, 4);
    // The seek accepts a stream that the loader refuses. A JPEG has to begin FF D8 FF E0; with DB
    // as the fourth byte it is not taken.
    const struct {
        const char* name;
        Bytes bytes;
        uint32_t size;
    } rows[] = {
        {"bitmap", bmp, uint32_t(bmp.size())},
        {"jpeg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 1}, 6},
        {"stream", Bytes{'H', 'L', 'V', 'S', 9}, 5},
        {"container", Container({{"BTMP", bmp}}), uint32_t(bmp.size())},
        {"bare header", PackedDib(4, 4), 0},
        {"riff", Bytes{'R', 'I', 'F', 'F', 0}, 0},
        {"jpeg without its marker", Bytes{0xFF, 0xD8, 0xFF, 0xDB, 0}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::FILE* file = Open("picture", row.bytes);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(SeekImageData(file), row.size);
        if (row.size) {
            // The picture reaches to the end of the file, so it starts at the file's size less its
            // own: 134 - 102 = 32 for the container, just behind its directory, and 0 for a whole
            // file.
            EXPECT_EQ(std::fgetc(file), row.bytes[row.bytes.size() - row.size]);
        }
        std::fclose(file);
    }
}

}  // namespace

namespace {

// A codec manager lying in the panorama's folder (where carried files land) is never loaded: the
// compressed picture is refused as if none were installed.
TEST_F(PanoramaLoader, ACodecManagerBesideThePanoramaIsNeverLoaded) {
    // The names differ in case and ending, so that whichever spelling a library search tries, a
    // working codec lies there to be found.
    for (const char* name : {"MSvfw32.dll", "MSvfw32.so", "msvfw32.dll"})
        std::filesystem::copy_file(TEST_CODEC, folder_.Path() + name);
    Bytes dib = PackedDib(16, 8);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    // Lowest byte first, so the file holds the letters XORB. The rows stay as they were, since no
    // decoder should ever reach them.
    header->biCompression = 'X' | 'O' << 8 | 'R' << 16 | DWORD('B') << 24;
    header->biSizeImage = DWORD(dib.size() - 40);
    const std::string path = folder_.Write("compressed.pan", Container({{"BTMP", dib}}));
    // With the folder current and the file opened by its bare name, a search of the current
    // directory would find the planted copies.
    ASSERT_TRUE(SetCurrentDirectory(folder_.Path().c_str()));
    CGlidera engine;
    try {
        engine.LoadPanoramaFile("compressed.pan", nullptr, 0, 48, 0, 24);
        ADD_FAILURE() << "loaded through a planted codec manager";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "File Format Error: Cannot Format Specified Image.  MS Video for Windows not installed");
    }
}

}  // namespace
