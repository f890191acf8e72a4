/*
 * Feeds option strings to the document writer and checks what the engine makes of the resulting
 * panorama file. Strings become document parts, the parts become chunks beside a generated picture
 * in a saved container, and the engine loads that container, so hot spots, notes and carried files
 * are checked by a full round trip. Refusals are tested on the option parser alone, without a
 * panorama file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChunkContainer.h"
#include "documentwriter.h"
#include "enginefixture.h"
#include "glidera.h"
#include "panoramafiles.h"

namespace {

// The options' chunks in a panorama file, read back by the engine.
class DocumentWriter : public ::testing::Test {
protected:
    void SetUp() override {
        headless::SetScreenFormat({24, 1024, 768});
        headless::ClearMessageBoxes();
    }
    // The parts gather over all options before the chunks are made. The file name is fixed, so a
    // second call in one test writes to the same path, and a path from an earlier call then leads
    // to the newer document.
    std::string Write(const std::vector<std::string>& options) {
        DocumentParts parts;
        for (const std::string& option : options) {
            std::string error;
            EXPECT_TRUE(IsDocumentOption(option)) << option;
            EXPECT_TRUE(AddDocumentOption(option, parts, error)) << option << ": " << error;
        }
        ChunkContainer container;
        const Bytes picture = PackedDib(64, 32);
        container.PutChunk("BTMP", picture.data(), uint32_t(picture.size()), 0);
        EXPECT_TRUE(PutDocumentChunks(container, parts));
        const std::string path = folder_.Path() + "written.pan";
        EXPECT_EQ(container.SaveToFile(path.c_str()), container.TotalSize());
        return path;
    }
    PanoramaFolder folder_;
    // Declared after the folder, so it is destroyed first, while the folder object still exists.
    CGlidera engine_;
};

TEST_F(DocumentWriter, RectanglesAloneAreStoredAsRectanglesAndWithAnOutlineAsOutlines) {
    // A rectangle becomes four corners: PAN1,TILT1, then PAN2,TILT1, PAN2,TILT2 and PAN1,TILT2.
    // The 190 stays 190 and is not wrapped to -170, so the shape stays whole across the seam at
    // 180.
    const std::vector<HotSpotRecord::Point> seam{{170, -10}, {190, -10}, {190, 10}, {170, 10}};
    const std::vector<HotSpotRecord::Point> triangle{{0, 0}, {20, 0}, {10, 15}};
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::vector<HotSpotRecord::Point>> points;
    } rows[] = {
        {"rectangles",
         {"hotspot=170,-10,190,10:a.pan", "hotspot=-30,0,30,5:b.wav"},
         {seam, {{-30, 0}, {30, 0}, {30, 5}, {-30, 5}}}},
        {"with an outline", {"hotspot=170,-10,190,10:a.pan", "outline=0,0/20,0/10,15:b.wav"}, {seam, triangle}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine_.LoadPanoramaDocument(Write(row.options).c_str(), nullptr, 0, 48, 0, 24);
        ASSERT_EQ(engine_.HotSpotCount(), int16_t(row.points.size()));
        for (int16_t i = 0; i < engine_.HotSpotCount(); ++i) {
            EXPECT_EQ(engine_.GetHotSpotRecord(i)->points, row.points[i]) << i;
            EXPECT_EQ(engine_.GetHotSpotRecord(i)->id, i);
        }
        EXPECT_EQ(engine_.GetHotSpotRecord(0)->actionText, "a.pan");
        EXPECT_EQ(engine_.GetHotSpotRecord(1)->actionText, "b.wav");
    }
}

TEST_F(DocumentWriter, CarriedFilesAndNotesComeBack) {
    const std::string sound = folder_.Write("Door.wav", Bytes{'R', 'I', 'F', 'F', 1, 2});
    engine_.LoadPanoramaDocument(Write({"file=" + sound, "note=first", "note=second"}).c_str(), nullptr, 0, 48, 0, 24);
    // Eleven zero-terminated slots, two filled and nine empty, 22 bytes in all. The zeros are
    // added as characters because a literal would end at the first one.
    std::string expectedNote = std::string("first") + '\0' + "second" + '\0' + std::string(9, '\0');
    EXPECT_EQ(engine_.NoteBlock(), expectedNote);
    // The engine unpacks the file under a tilde and the lower-case name: Door.wav becomes
    // ~door.wav.
    FILE* carried = std::fopen(headless::MapPath((engine_.TempFolder().Path() + "~door.wav").c_str()).c_str(), "rb");
    ASSERT_NE(carried, nullptr);
    // Two bytes larger than the six written, so a longer copy would show in the count.
    char bytes[8] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, carried), 6u);
    std::fclose(carried);
    EXPECT_EQ(std::string(bytes, 4), "RIFF");
}

TEST_F(DocumentWriter, DamagedOptionsAreRefusedWithTheirReason) {
    const struct {
        std::string option;
        std::string error;
    } rows[] = {
        {"hotspot=1,2,3:a.pan", "hotspot=PAN1,TILT1,PAN2,TILT2:ACTION wants four angles and an action"},
        {"hotspot=1,2,3,4", "hotspot=PAN1,TILT1,PAN2,TILT2:ACTION wants four angles and an action"},
        {"hotspot=1,2,3,x:a", "hotspot=PAN1,TILT1,PAN2,TILT2:ACTION wants four angles and an action"},
        {"hotspot=nan,2,3,4:a", "hotspot=PAN1,TILT1,PAN2,TILT2:ACTION wants four angles and an action"},
        {"outline=1,2/3,4:a", "outline=PAN,TILT/PAN,TILT/...:ACTION wants 3 to 255 points and an action"},
        {"outline=1,2/3,4/5:a", "outline=PAN,TILT/PAN,TILT/...:ACTION wants 3 to 255 points and an action"},
        {"file=" + folder_.Path() + "missing", "cannot read " + folder_.Path() + "missing"},
        {"file=" + folder_.Path(), "cannot read " + folder_.Path()},
    };
    for (const auto& row : rows) {
        DocumentParts parts;
        std::string error;
        EXPECT_FALSE(AddDocumentOption(row.option, parts, error)) << row.option;
        EXPECT_EQ(error, row.error);
    }
    DocumentParts parts;
    std::string error;
    for (int i = 0; i < 11; ++i) EXPECT_TRUE(AddDocumentOption("note=n", parts, error));
    // Eleven notes fill the block, so the twelfth is refused.
    EXPECT_FALSE(AddDocumentOption("note=twelfth", parts, error));
    EXPECT_FALSE(IsDocumentOption("bmp"));
    // The keyword has to match right up to the equals sign: notes= is not note=.
    EXPECT_FALSE(IsDocumentOption("notes=x"));
}

}  // namespace
