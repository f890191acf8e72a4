/*
 * Feeds hand-built hot spot, embedded file and note chunks to an engine and checks the records,
 * files and texts that result. The small writers at the top lay out each chunk byte by byte, so a
 * test can damage one known offset or cut the chunk at a known place. Damaged hot spot and file
 * chunks must leave nothing behind, which is why those tests look at the record count or the temp
 * folder as well as the result code. The last test sends the same chunks through a complete
 * panorama file and closes it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "documentchunks.h"
#include "enginefixture.h"
#include "glidera.h"
#include "panoramafiles.h"

namespace {

// Appends the float's bit pattern lowest byte first, whatever the byte order of the machine
// running the test.
void PutF32(Bytes& bytes, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(bits >> (8 * i)));
}

void PutText(Bytes& bytes, const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

struct Rectangle {
    float pan1, tilt1, pan2, tilt2;
    std::string action;
};

// Builds the rectangle form: one count byte, then four floats and a zero-terminated text for each.
// The count limits a chunk to 255 rectangles.
Bytes Rectangles(const std::vector<Rectangle>& rectangles) {
    // The braces make a vector of one byte holding the count; parentheses would make that many
    // zero bytes.
    Bytes bytes{uint8_t(rectangles.size())};
    for (const Rectangle& r : rectangles) {
        for (float value : {r.pan1, r.tilt1, r.pan2, r.tilt2}) PutF32(bytes, value);
        PutText(bytes, r.action);
    }
    return bytes;
}

struct Outline {
    int16_t frame, id;
    std::vector<std::pair<float, float>> points;
    std::string action;
};

// Builds the outline form, which the same reader accepts. Its 9-byte header is a zero byte, the
// reserved word at offset 1 and the outline count at offset 5. The leading zero tells it from the
// rectangle form, which starts with its count.
Bytes Outlines(const std::vector<Outline>& outlines, uint32_t reserved = 0) {
    Bytes bytes(9, 0);
    PutU32(bytes, 1, reserved);
    PutU32(bytes, 5, uint32_t(outlines.size()));
    for (const Outline& o : outlines) {
        for (int16_t value : {o.frame, o.id}) {
            bytes.push_back(uint8_t(value));
            bytes.push_back(uint8_t(uint16_t(value) >> 8));
        }
        // The point count is a single byte and sits 4 bytes into the outline, after frame and id;
        // the damage test relies on that offset.
        bytes.push_back(uint8_t(o.points.size()));
        for (auto [pan, tilt] : o.points) PutF32(bytes, pan), PutF32(bytes, tilt);
        PutText(bytes, o.action);
    }
    return bytes;
}

struct Embedded {
    std::string name;
    std::string data;
};

// Builds a list of name, 4-byte length and data, closed by an empty name. Without the closing byte
// the list simply stops where the chunk ends.
Bytes Files(const std::vector<Embedded>& files, bool ended = true) {
    Bytes bytes;
    for (const Embedded& file : files) {
        PutText(bytes, file.name);
        const size_t at = bytes.size();
        bytes.resize(at + 4);
        PutU32(bytes, at, uint32_t(file.data.size()));
        bytes.insert(bytes.end(), file.data.begin(), file.data.end());
    }
    if (ended) bytes.push_back(0);
    return bytes;
}

// Lists a folder given by its Windows path. A folder that does not exist yields an empty list
// through the error code instead of an exception, and sorting is needed because directory order is
// unspecified.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(headless::MapPath(folder.c_str()), ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// An engine holding a small panorama, without a window, so that its hot spots can be read.
class DocumentChunks : public ::testing::Test {
protected:
    void SetUp() override {
        headless::SetScreenFormat({24, 1024, 768});
        headless::ClearMessageBoxes();
        // The message box driver and the recorded boxes are shared by the whole test program, so
        // they are cleared before and after each test.
        headless::SetMessageBoxDriver(nullptr);
        engine_.FormatImagePanorama(&picture_.header, picture_.rows.data(), nullptr, 0, 48, 0, 24);
    }
    void TearDown() override {
        headless::SetMessageBoxDriver(nullptr);
        headless::ClearMessageBoxes();
    }
    std::vector<HotSpotRecord::Point> Points(int16_t index) {
        HotSpotRecord* record = engine_.GetHotSpotRecord(index);
        return record ? record->points : std::vector<HotSpotRecord::Point>{};
    }

    // Members are destroyed in reverse order, so the engine goes before the picture and the
    // windows it was set up with.
    EngineWindows windows_;
    TestPanorama picture_{64, 32};
    CGlidera engine_;
};

// The expected pans follow from bringing each value into -180 to 180 and, when the two are then
// more than 180 apart, adding 360 to the smaller. So 350 and 370 become -10 and 10, while -170 and
// 170 are 340 apart and become 190 and 170. From 540 and 200 come 180 and -160, and then 180 and
// 200.
TEST_F(DocumentChunks, RectanglesBecomeFourCornerOutlinesWrappedOnOneSideOfTheSeam) {
    const struct {
        Rectangle rectangle;
        double pans[2];
    } rows[] = {
        {{170, 10, 190, -10, "a"}, {170, 190}}, {{10, 5, 40, 20, "b"}, {10, 40}},
        {{-30, 5, 30, 20, "c"}, {-30, 30}},     {{350, 0, 370, 10, "d"}, {-10, 10}},
        {{-170, 0, 170, 10, "e"}, {190, 170}},  {{540, 0, 200, 10, "f"}, {180, 200}},
    };
    std::vector<Rectangle> rectangles;
    for (const auto& row : rows) rectangles.push_back(row.rectangle);
    // The chunk is a temporary that is gone after this statement, so the records checked below
    // cannot lean on its bytes.
    ASSERT_EQ(engine_.ReadHotspotRects(Rectangles(rectangles).data(), Rectangles(rectangles).size()), ChunkRead);
    ASSERT_EQ(engine_.HotSpotCount(), int16_t(std::size(rows)));
    for (int16_t i = 0; i < int16_t(std::size(rows)); ++i) {
        SCOPED_TRACE(i);
        const auto& r = rows[i].rectangle;
        const HotSpotRecord& record = *engine_.GetHotSpotRecord(i);
        // The corners run around the outline, first along tilt1 and back along tilt2; crossing
        // them over would make a bow tie instead of a rectangle.
        const std::vector<HotSpotRecord::Point> expected{{rows[i].pans[0], r.tilt1},
                                                         {rows[i].pans[1], r.tilt1},
                                                         {rows[i].pans[1], r.tilt2},
                                                         {rows[i].pans[0], r.tilt2}};
        EXPECT_EQ(record.points, expected);
        EXPECT_EQ(record.id, i);
        EXPECT_EQ(record.streamFrame, 0);
        EXPECT_EQ(record.actionText, r.action);
        EXPECT_EQ(record.active, 1);
        EXPECT_EQ(record.engine, &engine_);
        // The limits are taken from the wrapped pans, so for 190 and 170 the minimum is 170.
        EXPECT_EQ(record.panMinimum, std::min(rows[i].pans[0], rows[i].pans[1]));
        EXPECT_EQ(record.tiltMaximum, std::max(r.tilt1, r.tilt2));
    }
}

TEST_F(DocumentChunks, ARectangleAcrossTheSeamIsHitOnBothSidesOfIt) {
    const Bytes chunk = Rectangles({{170, -10, 190, 10, "seam"}});
    ASSERT_EQ(engine_.ReadHotspotRects(chunk.data(), chunk.size()), ChunkRead);
    const HotSpotRecord& record = *engine_.GetHotSpotRecord(0);
    // The outline spans 170 to 190, so a pan of -175 has to be tried as 185 as well. -165
    // corresponds to 195 and misses, and the misses at 0 and 5 show that the outline does not
    // cover the long way round.
    const struct {
        double pan;
        bool hit;
    } rows[] = {{171, true}, {180, true},  {-180, true},  {-175, true}, {185, true},
                {189, true}, {165, false}, {-165, false}, {5, false},   {0, false}};
    for (const auto& row : rows) EXPECT_EQ(PolygonWinding(record, row.pan, 0) != 0, row.hit) << row.pan;
}

TEST_F(DocumentChunks, OutlinesKeepTheirPointsAndDropARepeatedFirstPoint) {
    const std::vector<std::pair<float, float>> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    auto closed = square;
    // Repeating the first point closes the outline explicitly, so five stored points count as
    // four. The five-point outline below ends somewhere else and keeps them all.
    closed.push_back({0, 0});
    auto five = square;
    five.push_back({-5, 5});
    const Bytes chunk =
        Outlines({{0, 7, closed, "closed"}, {0, 8, five, "five"}, {3, 9, square, "frame 3"}, {0, 1, {{1, 1}}, "dot"}});
    ASSERT_EQ(engine_.ReadHotspotRects(chunk.data(), chunk.size()), ChunkRead);
    ASSERT_EQ(engine_.HotSpotCount(), 4);
    EXPECT_EQ(engine_.GetHotSpotRecord(0)->pointCount, 4);
    EXPECT_EQ(engine_.GetHotSpotRecord(0)->id, 7);
    EXPECT_EQ(engine_.GetHotSpotRecord(1)->pointCount, 5);
    EXPECT_EQ(engine_.GetHotSpotRecord(1)->panMinimum, -5);
    EXPECT_EQ(engine_.GetHotSpotRecord(2)->streamFrame, 3);
    EXPECT_EQ(engine_.GetHotSpotRecord(2)->actionText, "frame 3");
    // A single point is no outline: the record keeps its text and is never hit.
    EXPECT_EQ(engine_.GetHotSpotRecord(3)->pointCount, 0);
    EXPECT_EQ(engine_.GetHotSpotRecord(3)->actionText, "dot");
    int32_t kinds = 0;
    EXPECT_EQ(engine_.HitTest(0, 0, kinds), 0xFFFF);
}

// In several cases the first entry is intact and the fault lies in the second, yet the count must
// stay 0: entries already read may not remain.
TEST_F(DocumentChunks, DamagedHotSpotChunksAreRefusedWhole) {
    const Bytes rectangles = Rectangles({{0, 0, 10, 10, "one"}, {20, 0, 30, 10, "two"}});
    const Bytes outlines = Outlines({{0, 0, {{0, 0}, {5, 0}, {5, 5}}, "outline"}});
    Bytes moreRectangles = rectangles;
    // The count says three although two rectangles follow.
    moreRectangles[0] = 3;
    Bytes hugeCount = outlines;
    // The largest possible count must be refused by comparing it with the bytes present, not by
    // reserving room for it or multiplying it.
    PutU32(hugeCount, 5, 0xFFFFFFFF);
    Bytes morePoints = outlines;
    // Offset 9 + 4 is the first outline's point count; 200 points would need 1600 bytes.
    morePoints[9 + 4] = 200;
    const struct {
        const char* name;
        Bytes chunk;
        int result;
    } rows[] = {
        {"reserved word", Outlines({}, 1), ChunkRefused},
        {"count past the rectangles", moreRectangles, ChunkRefused},
        {"rectangle text without its zero", Bytes(rectangles.begin(), rectangles.end() - 1), ChunkRefused},
        {"cut corners", Bytes(rectangles.begin(), rectangles.begin() + 10), ChunkRefused},
        {"outline header of 8 bytes", Bytes(outlines.begin(), outlines.begin() + 8), ChunkRefused},
        {"outline header alone", Bytes(outlines.begin(), outlines.begin() + 9), ChunkRefused},
        {"huge outline count", hugeCount, ChunkRefused},
        {"points past the chunk", morePoints, ChunkRefused},
        {"outline text without its zero", Bytes(outlines.begin(), outlines.end() - 1), ChunkRefused},
        {"one byte", Bytes{0}, ChunkRefused},
        {"empty", Bytes{}, ChunkNoData},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes chunk = row.chunk.empty() ? Bytes{} : row.chunk;
        // An empty chunk is passed as a null pointer with length 0 and is reported as no data,
        // which is a different result from a refusal.
        EXPECT_EQ(engine_.ReadHotspotRects(chunk.empty() ? nullptr : chunk.data(), chunk.size()), row.result);
        EXPECT_EQ(engine_.HotSpotCount(), 0);
    }
}

// A rectangle with an infinite or undefined corner keeps its record but gets no points, so the
// good one after it still has index 2.
TEST_F(DocumentChunks, RectangleValuesThatAreNotFiniteMakeNoOutline) {
    const Bytes chunk = Rectangles({{INFINITY, 0, 10, 10, "inf"}, {NAN, 0, 10, 10, "nan"}, {0, 0, 10, 10, "good"}});
    ASSERT_EQ(engine_.ReadHotspotRects(chunk.data(), chunk.size()), ChunkRead);
    ASSERT_EQ(engine_.HotSpotCount(), 3);
    EXPECT_EQ(engine_.GetHotSpotRecord(0)->pointCount, 0);
    EXPECT_EQ(engine_.GetHotSpotRecord(1)->pointCount, 0);
    EXPECT_EQ(engine_.GetHotSpotRecord(2)->pointCount, 4);
}

// The movie is written without asking, while the program and also the text file wait for consent.
// One question covers both of them, and names are written in lower case.
TEST_F(DocumentChunks, EmbeddedProgramsAreWrittenOnlyWhenTheUserAgreesOnce) {
    const Bytes chunk = Files({{"Setup.EXE", "MZ"}, {"clip.avi", "RIFF"}, {"readme.txt", "hello"}});
    // The rows share one engine, so the agreeing answer comes last; files it writes cannot then
    // appear in the results of the refusing rows.
    const struct {
        int answer;  // 0: the default
        std::vector<std::string> written;
    } rows[] = {
        {0, {"clip.avi"}},
        {IDNO, {"clip.avi"}},
        {IDYES, {"clip.avi", "readme.txt", "setup.exe"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        headless::ClearMessageBoxes();
        headless::SetMessageBoxDriver([&](const headless::MessageBoxRecord&) { return row.answer; });
        ASSERT_EQ(engine_.ExtractEmbeddedFiles(chunk.data(), chunk.size()), ChunkRead);
        EXPECT_EQ(FolderNames(engine_.TempFolder().Path()), row.written);
        const auto boxes = headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Glidera");
        EXPECT_EQ(boxes[0].type & MB_TYPEMASK, UINT(MB_YESNO));
        // No is the default button, so pressing Enter without reading does not enable the
        // programs.
        EXPECT_EQ(boxes[0].type & MB_DEFMASK, UINT(MB_DEFBUTTON2));
        EXPECT_NE(boxes[0].text.find("\nWould you like to enable them anyway?"), std::string::npos);
    }
}

TEST_F(DocumentChunks, NamesThatLeaveTheTempFolderCreateNothingAnywhere) {
    PanoramaFolder outside;
    // With the current folder moved to an empty one, a name written relative to it would show up
    // there.
    ASSERT_TRUE(SetCurrentDirectory(outside.Path().c_str()));
    const std::string absolute = outside.Path() + "abs.wav";
    // The names cover parent steps, rooted and drive paths, subfolders, device names with and
    // without an extension, a trailing dot, a wildcard and an overlong name of 260 characters. The
    // last entry is valid and must still be written: a bad name is skipped without refusing the
    // chunk.
    const Bytes chunk = Files({{"..\\x.wav", "1"},
                               {"/x.wav", "2"},
                               {"C:\\x.wav", "3"},
                               {"sub/x.wav", "4"},
                               {absolute, "5"},
                               {"..", "6"},
                               {"con", "7"},
                               {"NUL.wav", "8"},
                               {"com1.wav", "9"},
                               {"lpt9", "a"},
                               {"x.wav.", "b"},
                               {"a*.wav", "c"},
                               {std::string(256, 'n') + ".wav", "d"},
                               {"kept.wav", "e"}});
    ASSERT_EQ(engine_.ExtractEmbeddedFiles(chunk.data(), chunk.size()), ChunkRead);
    EXPECT_EQ(FolderNames(engine_.TempFolder().Path()), std::vector<std::string>{"kept.wav"});
    EXPECT_TRUE(FolderNames(outside.Path()).empty());
    // If the path ends in a separator, the first parent_path only removes that: "/a/b/" gives
    // "/a/b", and the second step gives "/a".
    const std::string parent =
        std::filesystem::path(headless::MapPath(engine_.TempFolder().Path().c_str())).parent_path().parent_path();
    EXPECT_FALSE(std::filesystem::exists(parent + "/x.wav"));
    EXPECT_FALSE(std::filesystem::exists("/x.wav"));
    // Names refused for their form are dropped silently; the user is not asked about them.
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(DocumentChunks, DamagedFileChunksWriteNothing) {
    const Bytes good = Files({{"a.wav", "abc"}, {"b.wav", "defg"}});
    Bytes longer = good;
    // "a.wav" and its zero fill offsets 0 to 5, so offset 6 is the lowest byte of the length,
    // which rises from 3 to 200.
    longer[6] = 200;  // the first length
    const struct {
        const char* name;
        Bytes chunk;
        int result;
    } rows[] = {
        {"first byte 0", Bytes{0, 'a', 0}, ChunkRefused},
        {"length past the chunk", longer, ChunkRefused},
        {"cut data", Bytes(good.begin(), good.end() - 3), ChunkRefused},
        {"cut length", Bytes(good.begin(), good.begin() + 8), ChunkRefused},
        {"name without its zero", Bytes{'a', '.', 'w'}, ChunkRefused},
        {"empty", Bytes{}, ChunkNoData},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(engine_.ExtractEmbeddedFiles(row.chunk.empty() ? nullptr : row.chunk.data(), row.chunk.size()),
                  row.result);
        // The path is still empty, so the temp folder was not even created. In the cut-data case
        // the first file is complete, which means the whole list has to be checked before the
        // first write.
        EXPECT_TRUE(engine_.TempFolder().Path().empty());
    }
    // The list may end with the chunk instead of an empty name.
    const Bytes unended = Files({{"a.wav", "abc"}}, false);
    EXPECT_EQ(engine_.ExtractEmbeddedFiles(unended.data(), unended.size()), ChunkRead);
    EXPECT_EQ(FolderNames(engine_.TempFolder().Path()), std::vector<std::string>{"a.wav"});
}

// A note chunk is a 4-byte count, which must be 11, followed by that many zero-terminated texts.
TEST_F(DocumentChunks, NotesAreKeptOnlyWithElevenTexts) {
    Bytes eleven(4, 0);
    PutU32(eleven, 0, 11);
    for (int i = 0; i < 11; ++i) PutText(eleven, "t" + std::to_string(i));
    Bytes ten = eleven;
    // Only the count changes; eleven texts still follow, so the refusal is due to the number
    // alone.
    ten[0] = 10;
    const struct {
        const char* name;
        Bytes chunk;
        int result;
    } rows[] = {
        {"ten", ten, ChunkRefused},
        {"short", Bytes{11, 0, 0}, ChunkRefused},
        {"first byte 0", Bytes{0, 11, 0, 0, 'a', 0}, ChunkRefused},
        {"empty", Bytes{}, ChunkNoData},
        {"eleven", eleven, ChunkRead},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(engine_.ReadNotes(row.chunk.empty() ? nullptr : row.chunk.data(), row.chunk.size()), row.result);
    }
    // The valid row ran last, so its texts are the ones held now. The block keeps the zeros
    // between them and leaves out the count.
    EXPECT_EQ(engine_.NoteBlock(), std::string(eleven.begin() + 4, eleven.end()));
    engine_.ClosePanorama(0, 0);
    EXPECT_TRUE(engine_.NoteBlock().empty());
}

TEST_F(DocumentChunks, APanoramaFileBringsItsHotSpotsFilesAndNote) {
    PanoramaFolder folder;
    Bytes note(4, 0);
    PutU32(note, 0, 11);
    for (int i = 0; i < 11; ++i) PutText(note, "n");
    // The file is stored as "~Door.WAV" but extracted in lower case, which is how the first hot
    // spot's action names it.
    const std::string path = folder.Write(
        "document.pan", Container({{"BTMP", PackedDib(64, 32)},
                                   {"FILE", Files({{"~Door.WAV", "RIFF"}})},
                                   {"HSPT", Rectangles({{0, 0, 10, 10, "~door.wav"}, {20, 0, 30, 10, "x.pan"}})},
                                   {"NOTE", note}}));
    engine_.LoadPanoramaDocument(path.c_str(), nullptr, 0, 48, 0, 24);
    ASSERT_EQ(engine_.HotSpotCount(), 2);
    EXPECT_EQ(engine_.GetHotSpotRecord(1)->actionText, "x.pan");
    EXPECT_EQ(FolderNames(engine_.TempFolder().Path()), std::vector<std::string>{"~door.wav"});
    EXPECT_EQ(engine_.NoteBlock(), std::string(note.begin() + 4, note.end()));
    // The path is copied before closing, since closing removes the folder and the engine may no
    // longer know its name afterwards.
    const std::string temp = engine_.TempFolder().Path();
    engine_.ClosePanorama(0, 0);
    EXPECT_FALSE(std::filesystem::exists(headless::MapPath(temp.c_str())));
}

}  // namespace
