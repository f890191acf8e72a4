/*
 * Checks how GvOxPanoramaParams keeps render settings: in memory through numbered values, and in
 * the scene as a binary block attached to the host's settings object. The fixture gives each test
 * an empty scene, and the tests either save a set and build a new one from the stored bytes, or
 * attach a damaged block and look at what the constructor makes of it. Further tests cover the
 * rules that tie values together, such as width to height and range start to range end, and the
 * questions asked before an output file is written.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <headless.h>
#include <windows.h>

#include "ModuleHandles.h"
#include "animatable.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "panoramaparams.h"
#include "scenefile.h"

namespace {

// This value, BlockClass and a sub id together find a stored block. The production set, built with
// 1, uses sub id 0, and the draft set, built with 0, uses sub id 1.
constexpr SClass_ID BlockSuperClass = 0x1020;
const Class_ID BlockClass(GvOxPanoramaParams::ClassA, GvOxPanoramaParams::ClassB);

// Parameter sets over a fresh scene at 30 frames a second with the resource module's texts;
// message boxes recorded from empty.
class PanoramaParams : public testing::Test {
protected:
    void SetUp() override {
        ip = GetCOREInterface();
        standin::ResetScene(ip);
        // The resource module and the frame rate are shared by the whole program, so both are
        // saved here and put back in TearDown.
        savedResources = ResourceModule;
        ResourceModule = resources = LoadLibrary(MODULE_DIR "/vistacastres.dll");
        ASSERT_NE(resources, nullptr);
        savedRate = ip->GetFrameRate();
        // The tick counts in the tests depend on this rate: at 30 frames a second one frame is 160
        // ticks.
        ip->SetFrameRate(30);
        headless::ClearMessageBoxes();
    }
    void TearDown() override {
        standin::ResetScene(ip);
        ip->SetFrameRate(savedRate);
        // Restored before the library is freed, so the global never holds a handle to an unloaded
        // module.
        ResourceModule = savedResources;
        FreeLibrary(resources);
        headless::ClearMessageBoxes();
    }

    void Attach(const std::vector<uint8_t>& block, uint32_t subId = 0) {
        // The memory is handed over with the chunk and is not freed here. An empty block still
        // allocates a byte, because malloc(0) may return null, which could be mistaken for a
        // failure.
        void* data = std::malloc(block.empty() ? 1 : block.size());
        if (!block.empty()) std::memcpy(data, block.data(), block.size());
        ip->SettingsDataOwner()->AddAppDataChunk(BlockClass, BlockSuperClass, subId, uint32_t(block.size()), data);
    }
    // Returns a copy, so the bytes outlive a scene reset. A missing chunk and one of length zero
    // both come back as an empty vector.
    static std::vector<uint8_t> Stored(Interface* ip, uint32_t subId) {
        AppDataChunk* chunk = ip->SettingsDataOwner()->GetAppDataChunk(BlockClass, BlockSuperClass, subId);
        if (!chunk) return {};
        const uint8_t* data = static_cast<const uint8_t*>(chunk->data);
        return std::vector<uint8_t>(data, data + chunk->length);
    }
    int Get(GvOxPanoramaParams& params, int index) {
        int value = 0;
        Interval valid;
        params.GetIntValue(index, 0, value, valid);
        return value;
    }

    Interface* ip = nullptr;
    HMODULE resources = nullptr;
    HMODULE savedResources = nullptr;
    int savedRate = 30;
};

TEST_F(PanoramaParams, SceneBlockSurvivesASaveAndLoadByteForByte) {
    GvOxPanoramaParams production(ip, 1);
    GvOxPanoramaParams draft(ip, 0);
    production.SetIntValue(0, 0, 3);
    production.job.frameList = "1,5-9,20";
    production.job.outputName = "C:\\pano\\out.hlgv";
    production.SetIntValue(2, 0, 5000);
    production.SetIntValue(3, 0, 7);
    production.SetIntValue(15, 0, 1);
    production.SetIntValue(16, 0, 90);
    production.presets[3][0] = 800;
    production.presets[3][1] = 400;
    draft.SetIntValue(5, 0, 512);
    production.SaveToScene();
    // The second save must leave the first block alone; both are read back below.
    draft.SaveToScene();
    const std::vector<uint8_t> productionBlock = Stored(ip, 0);
    const std::vector<uint8_t> draftBlock = Stored(ip, 1);
    EXPECT_EQ(productionBlock, production.EncodeBlock());
    // "1,5-9,20" has 8 characters and the output name 16, so the block comes to 167 bytes. The
    // other 143 hold the fixed fields and the rest of the text part.
    ASSERT_EQ(productionBlock.size(), 143u + 8 + 16);

    std::vector<uint8_t> scene;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, scene, &error)) << error;
    // The scene is emptied and checked, so whatever is found after the load can only come from the
    // saved bytes.
    standin::ResetScene(ip);
    ASSERT_TRUE(Stored(ip, 0).empty());
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, scene, &error)) << error;

    GvOxPanoramaParams productionBack(ip, 1);
    GvOxPanoramaParams draftBack(ip, 0);
    EXPECT_EQ(productionBack.EncodeBlock(), productionBlock);
    EXPECT_EQ(draftBack.EncodeBlock(), draftBlock);
    EXPECT_EQ(Get(productionBack, 2), 5000) << "frame 5000 at 30 frames a second";
    EXPECT_STREQ(productionBack.job.outputName.Text(), "C:\\pano\\out.hlgv");
    // A block that loads without trouble leaves the set unchanged, whereas a rejected one sets
    // this to 1.
    EXPECT_EQ(productionBack.changed, 0);
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

// A block that cannot be taken apart is dropped as a whole: the set falls back to its defaults, is
// marked changed and reports the problem in a single message box.
TEST_F(PanoramaParams, HostileBlocksGiveTheDefaults) {
    // Made while the scene holds no block, so these bytes are the encoded defaults and the measure
    // for each case.
    const std::vector<uint8_t> good = GvOxPanoramaParams(ip, 1).EncodeBlock();
    std::vector<uint8_t> versioned = good;
    versioned[0] = 1;
    std::vector<uint8_t> unterminated = good;
    // Overwrites the zero that ends the last text, so a reader trusting it would run past the
    // block.
    unterminated.back() = 'x';
    // The texts begin at offset 140, so this keeps the fixed fields alone, and the next one has a
    // single byte of text.
    std::vector<uint8_t> noTexts(good.begin(), good.begin() + 140);
    std::vector<uint8_t> oneText(good.begin(), good.begin() + 141);
    // Changes a field in a block that must be rejected, to show that no value is taken over before
    // the whole block is accepted.
    noTexts[4] = 2;
    const std::vector<std::vector<uint8_t>> blocks = {versioned, unterminated, noTexts, oneText, {}, {0, 0, 0}};
    for (const std::vector<uint8_t>& block : blocks) {
        standin::ResetScene(ip);
        headless::ClearMessageBoxes();
        Attach(block);
        GvOxPanoramaParams params(ip, 1);
        EXPECT_EQ(params.EncodeBlock(), good) << block.size();
        EXPECT_EQ(params.changed, 1);
        ASSERT_EQ(headless::MessageBoxes().size(), 1u);
        EXPECT_EQ(headless::MessageBoxes()[0].owner, nullptr);
        EXPECT_EQ(headless::MessageBoxes()[0].caption, "Error") << "the system's caption for none";
    }
}

// A well-formed block with impossible values is still loaded, and each bad value is replaced or
// limited by itself. No message box appears, unlike for a block that cannot be read.
TEST_F(PanoramaParams, LoadedValuesAreCorrected) {
    GvOxPanoramaParams source(ip, 1);
    std::vector<uint8_t> block = source.EncodeBlock();
    const auto put = [&](size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i) block[offset + size_t(i)] = uint8_t(value >> (8 * i));
    };
    put(4, 9);                        // time type
    put(8, uint32_t(-500000 * 160));  // range start past the page's limit
    put(12, 447392u * 160 + 1);       // range end just past it
    put(16, 0);                       // every Nth
    put(20, 100000);                  // file number base
    put(24, 3);                       // width
    put(28, 20000);                   // height
    put(36, 1);                       // fixed preset 1
    // The presets are pairs of 32-bit sizes from offset 36, so the fourth pair starts at 36 + 3 *
    // 8 = 60 and is presets[3], the first custom one.
    put(60, 2);                       // custom preset 1's width
    put(108, 1);                      // reserved
    put(112, 7);                      // format
    put(116, 0);                      // quality
    put(120, 1);                      // second output
    put(128, 0x40000000);             // pixel aspect 2.0
    put(136, 0x7FC00000);             // second render value NaN
    const std::string list = "1, 5-9 x";
    // Only the characters are replaced and the terminating zero stays. It comes after the fixed
    // fields are set, although those lie below 140 and would not move.
    block.erase(block.begin() + 140, block.begin() + 140 + long(std::strlen(source.job.frameList.Text())));
    block.insert(block.begin() + 140, list.begin(), list.end());
    Attach(block);
    GvOxPanoramaParams params(ip, 1);
    EXPECT_TRUE(headless::MessageBoxes().empty());
    EXPECT_EQ(params.job.timeType, 0);
    EXPECT_EQ(params.job.rangeStart, -447392 * 160);
    // One tick too many is enough to be pulled back to the limit, while the start, -500000 frames,
    // is raised to the same limit below zero.
    EXPECT_EQ(params.job.rangeEnd, 447392 * 160);
    EXPECT_EQ(params.job.everyNth, 1);
    EXPECT_EQ(params.job.fileNumberBase, 0);
    EXPECT_EQ(params.job.width, 1024);
    EXPECT_EQ(params.job.height, 512);
    // The aspect follows from the corrected size, 1024 / 512, and not from the 3 and 20000 in the
    // block.
    EXPECT_EQ(params.imageAspect, 2.0f);
    EXPECT_EQ(params.presets[0][0], 512);
    EXPECT_EQ(params.presets[3][0], 768);
    EXPECT_EQ(params.job.reserved, 0);
    EXPECT_EQ(params.job.format, 0);
    EXPECT_EQ(params.job.quality, 75);
    EXPECT_EQ(params.job.secondOutput, 0);
    EXPECT_EQ(params.job.pixelAspect, 1.0f);
    EXPECT_EQ(params.job.secondRenderValue, 36.0f);
    // The blank and the trailing letter are dropped while the usable part of the list is kept.
    EXPECT_STREQ(params.job.frameList.Text(), "1,5-9");
}

TEST_F(PanoramaParams, SavingReplacesTheOlderBlocks) {
    const Class_ID older(0x640D42AF, 0x7706613A);
    const Class_ID sceneClass(0x5E4D1573, 0x1B2D7C6A);
    GvOxPanoramaParams params(ip, 0);
    // One-byte chunks stand for the older blocks, one on each of the two objects, both with the
    // draft set's sub id. Saving must take them away, not just add the new block beside them.
    ip->SettingsDataOwner()->AddAppDataChunk(older, BlockSuperClass, 1, 1, std::calloc(1, 1));
    ip->SceneDataObject()->AddAppDataChunk(sceneClass, BlockSuperClass, 1, 1, std::calloc(1, 1));
    params.SaveToScene();
    EXPECT_EQ(ip->SettingsDataOwner()->GetAppDataChunk(older, BlockSuperClass, 1), nullptr);
    EXPECT_EQ(ip->SceneDataObject()->GetAppDataChunk(sceneClass, BlockSuperClass, 1), nullptr);
    EXPECT_EQ(Stored(ip, 1), params.EncodeBlock());
    EXPECT_TRUE(Stored(ip, 0).empty()) << "the draft set keeps sub id 1";
}

TEST_F(PanoramaParams, LockedSizesKeepTheAspect) {
    struct Case {
        int index;
        int value;
        int lock;
        int width;
        int height;
        float aspect;
    };
    // Starting from 1024 x 512, a locked edit changes both sides at 2:1. Width 1002 would need
    // height 501 and ends at 1000 x 500. Height 8000 would need width 16000, so the width limit of
    // 10000 decides and the height becomes 5000. Very small values end at 8 x 4. Without the lock
    // only the edited side changes and the aspect is worked out again.
    const Case cases[] = {
        {5, 1000, 1, 1000, 500, 2.0f},
        {5, 1002, 1, 1000, 500, 2.0f},
        {6, 8000, 1, 10000, 5000, 2.0f},
        {5, 6, 1, 8, 4, 2.0f},
        {6, 1, 1, 8, 4, 2.0f},
        {5, 30000, 1, 10000, 5000, 2.0f},
        {5, 1001, 0, 1000, 512, 1000.0f / 512},
        {6, 258, 0, 1024, 256, 4.0f},
    };
    for (const Case& c : cases) {
        GvOxPanoramaParams params(ip, 1);
        params.lockAspect = c.lock;
        params.SetIntValue(c.index, 0, c.value);
        EXPECT_EQ(params.job.width, c.width) << c.index << " " << c.value;
        EXPECT_EQ(params.job.height, c.height) << c.index << " " << c.value;
        EXPECT_FLOAT_EQ(params.imageAspect, c.aspect) << c.index << " " << c.value;
        EXPECT_EQ(params.changed, 1);
    }
    GvOxPanoramaParams params(ip, 1);
    params.SetIntValue(5, 0, 10000);
    params.SetFloatValue(7, 0, 0.5f);
    // An aspect of 0.5 at width 10000 asks for height 20000. The height stops at 10000, and the
    // stored aspect becomes the one really reached, 1.0.
    EXPECT_EQ(params.job.height, 10000);
    EXPECT_FLOAT_EQ(params.imageAspect, 1.0f);
}

TEST_F(PanoramaParams, RangeEditsMoveTheOtherEndAndTheTimeType) {
    GvOxPanoramaParams params(ip, 1);
    EXPECT_EQ(params.SetIntValue(1, 0, 150), 1);
    EXPECT_EQ(params.job.timeType, 2);
    EXPECT_EQ(params.job.rangeStart, 150 * 160);
    // The end lay before frame 150 and was carried along, so the range never runs backwards.
    // Moving the end to -3 below carries the start in the same way.
    EXPECT_EQ(params.job.rangeEnd, 150 * 160);
    params.SetIntValue(2, 0, -3);
    EXPECT_EQ(params.job.rangeStart, -3 * 160);
    EXPECT_EQ(Get(params, 1), -3);
    params.SetIntValue(2, 0, 2000000);
    EXPECT_EQ(Get(params, 2), GvOxRenderJob::FrameLimit);
    Interval valid;
    int unused = 0;
    // Index 7 is the float aspect, so the integer getter turns it down with 0; index 18 is not
    // accepted for setting either.
    EXPECT_EQ(params.GetIntValue(7, 0, unused, valid), 0);
    EXPECT_EQ(params.SetIntValue(18, 0, 1), 0);
}

TEST_F(PanoramaParams, OutputFileCheckAsksAndRefuses) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::string folder = testing::TempDir() + "panoramaparams-output-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/kept.hlgv") << "old";
    std::ofstream(folder + "/frame0003.hlgv") << "old";
    struct Case {
        std::string name;
        int32_t timeType;
        int32_t saveOutput;
        int answer;  // to a yes/no box
        bool allowed;
        std::string box;  // the text's start, empty for none
    };
    // The slash, the letters and the five characters of ".hlgv" bring the whole path to exactly
    // 259 characters, the longest that fits MAX_PATH with its terminating zero.
    const std::string tooLong = folder + "/" + std::string(259 - folder.size() - 6, 'a') + ".hlgv";
    const Case cases[] = {
        {folder + "/kept.hlgv", 0, 0, 0, true, ""},
        {folder + "/new.hlgv", 0, 1, 0, true, ""},
        {folder + "/kept.hlgv", 0, 1, IDYES, true, "This file exists already"},
        {folder + "/kept.hlgv", 0, 1, IDNO, false, "This file exists already"},
        {folder + "/frame.hlgv", 2, 1, IDNO, false, "This file exists already"},
        {folder + "/missing/new.hlgv", 0, 1, 0, false, "The folder of the output file"},
        {tooLong, 0, 1, 0, true, ""},
        {tooLong + "x", 0, 1, 0, false, "The output file name leaves"},
        {tooLong, 2, 1, 0, false, "The output file name leaves"},
    };
    for (const Case& c : cases) {
        headless::ClearMessageBoxes();
        // Answers whatever box appears with this case's reply; 0 is used where no yes/no question
        // is expected.
        headless::SetMessageBoxDriver([&](const headless::MessageBoxRecord&) { return c.answer; });
        GvOxPanoramaParams params(ip, 1);
        params.job.outputName = c.name.c_str();
        params.job.timeType = c.timeType;
        params.job.rangeStart = 3 * 160;
        params.job.saveOutput = c.saveOutput;
        EXPECT_EQ(params.CheckOutputFile(nullptr), c.allowed) << c.name;
        const auto boxes = headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), c.box.empty() ? 0u : 1u) << c.name;
        if (!c.box.empty()) {
            EXPECT_EQ(boxes[0].text.rfind(c.box, 0), 0u) << boxes[0].text;
        }
    }
    // The driver captured the loop's case by reference and must be gone before another check can
    // call it.
    headless::SetMessageBoxDriver(nullptr);
    GvOxPanoramaParams list(ip, 1);
    list.job.timeType = 3;
    // A list whose only range runs backwards names no frame to write, so the check refuses it.
    list.job.frameList = "3-1";
    EXPECT_FALSE(list.CheckOutputFile(nullptr));
    std::filesystem::remove_all(folder);
}

TEST_F(PanoramaParams, ANullInterfaceIsRefused) {
    EXPECT_THROW(GvOxPanoramaParams(nullptr, 1), const char*);
}

}  // namespace
