/*
 * Checks that render settings travel with the scene file while map paths stay with the
 * application. Settings are put in through the interface, saved to bytes and loaded back, with the
 * scene reset or given other settings in between so that a load that does nothing shows. Spoilt
 * settings are refused twice, by the decoder alone and by the whole file load, and both must leave
 * the earlier settings as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "interface.h"
#include "interfacecontrols.h"
#include "rendersettingschunk.h"
#include "scenefile.h"
#include "testobjects.h"

using namespace testobjects;

namespace {

class SceneRenderSettings : public testing::Test {
protected:
    void SetUp() override {
        FreshScene();
        ip = GetCOREInterface();
    }
    void TearDown() override {
        standin::ResetScene(ip);
        // Map paths survive a scene reset, so they are cleared separately or the next test would
        // find them.
        standin::SetMapPaths(ip, {});
    }

    // A lost field shows up only if its value here differs from the default. A new setting needs
    // such a value here and a line in ExpectSettings.
    static RenderSettings Unusual() {
        RenderSettings s;
        s.timeType = REND_TIMEPICKUP;
        s.start = -160;
        s.end = 4800;
        s.nthFrame = 3;
        s.frameList = "1,3,5-7";
        s.width = 720;
        s.height = 486;
        s.pixelAspect = 0.9f;
        s.apertureWidth = 24.0f;
        s.flags = 0x2A;
        s.saveOutput = 1;
        s.showResult = 0;
        s.useDraft = 1;
        return s;
    }

    // Floats are compared exactly, since saving and loading should not alter a bit of them.
    static void ExpectSettings(const RenderSettings& got, const RenderSettings& want) {
        EXPECT_EQ(got.timeType, want.timeType);
        EXPECT_EQ(got.start, want.start);
        EXPECT_EQ(got.end, want.end);
        EXPECT_EQ(got.nthFrame, want.nthFrame);
        EXPECT_EQ(got.frameList, want.frameList);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        EXPECT_EQ(got.pixelAspect, want.pixelAspect);
        EXPECT_EQ(got.apertureWidth, want.apertureWidth);
        EXPECT_EQ(got.flags, want.flags);
        EXPECT_EQ(got.saveOutput, want.saveOutput);
        EXPECT_EQ(got.showResult, want.showResult);
        EXPECT_EQ(got.useDraft, want.useDraft);
    }

    IObjParam* ip = nullptr;
};

TEST_F(SceneRenderSettings, AreSavedAndLoadedWithTheScene) {
    ip->SetRenderSettings(Unusual());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, nullptr));
    standin::ResetScene(ip);
    // Proves that the reset dropped the settings, so the comparison after loading can pass only
    // through the file.
    ExpectSettings(ip->GetRenderSettings(), RenderSettings{});
    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    ExpectSettings(ip->GetRenderSettings(), Unusual());
    std::vector<uint8_t> again;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, again, nullptr));
    EXPECT_EQ(again, bytes);
}

TEST_F(SceneRenderSettings, ASceneSavedWithoutThemLoadsTheDefaults) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, nullptr));
    // The settings chunk (22 bytes from byte 8), then the render settings' chunk: taken out.
    ASSERT_EQ(bytes[30], 0x03);
    // A chunk starts with a two-byte id and a four-byte length that counts these six bytes too.
    // The id is at 8 + 22 = 30, hence the length at 32, and erasing that many bytes from 30
    // removes the whole chunk.
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 32, 4);
    bytes.erase(bytes.begin() + 30, bytes.begin() + 30 + length);
    // Without this the scene would hold the defaults anyway, and a load that left the settings
    // alone would pass.
    ip->SetRenderSettings(Unusual());
    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    ExpectSettings(ip->GetRenderSettings(), RenderSettings{});
}

TEST_F(SceneRenderSettings, DamagedSettingsRefuseTheFileAndKeepTheScene) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case spoils one field of settings that are otherwise accepted, so a refusal can be
    // traced to that field.
    const struct {
        const char* what;
        std::function<void(RenderSettings&)> spoil;
    } cases[] = {
        {"time type", [](RenderSettings& s) { s.timeType = 4; }},
        {"every Nth", [](RenderSettings& s) { s.nthFrame = 0; }},
        {"width", [](RenderSettings& s) { s.width = 0; }},
        {"height", [](RenderSettings& s) { s.height = 40000; }},
        {"aspect", [nan](RenderSettings& s) { s.pixelAspect = nan; }},
        {"aperture", [](RenderSettings& s) { s.apertureWidth = -1.0f; }},
        {"flags", [](RenderSettings& s) { s.flags = 64; }},
        {"switch", [](RenderSettings& s) { s.useDraft = 2; }},
        {"frame list", [](RenderSettings& s) { s.frameList = std::string(4097, '1'); }},
        {"zero in the list",
         [](RenderSettings& s) {
             // The length is given because a plain literal would end at the zero. The literal is
             // split because \0 followed by 2 would be read as one octal escape.
             s.frameList = std::string(
                 "1\0"
                 "2",
                 3);
         }},
    };
    for (const auto& c : cases) {
        RenderSettings spoilt = Unusual();
        c.spoil(spoilt);
        // The encoder writes bad values as they are, which is what lets the test produce damaged
        // chunks.
        const std::vector<uint8_t> chunk = EncodeRenderSettings(spoilt);
        RenderSettings kept = Unusual();
        EXPECT_FALSE(DecodeRenderSettings(chunk.data(), chunk.size(), kept)) << c.what;
        // A refused chunk must not leave half of its fields in the caller's settings.
        ExpectSettings(kept, Unusual());
        ip->SetRenderSettings(spoilt);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, nullptr));
        // Good settings go back in before the load, so that any spoilt value taken from the file
        // would be seen afterwards.
        ip->SetRenderSettings(Unusual());
        std::string error;
        EXPECT_FALSE(SceneFile::LoadFromBytes(ip, bytes, &error)) << c.what;
        EXPECT_EQ(error, "damaged render settings") << c.what;
        ExpectSettings(ip->GetRenderSettings(), Unusual());
    }
    // Cut short, or with a byte left over.
    std::vector<uint8_t> chunk = EncodeRenderSettings(Unusual());
    RenderSettings kept;
    // The vector stays whole and just the size passed is shorter, so the decoder has to go by that
    // size.
    for (size_t size : {size_t{0}, size_t{51}, chunk.size() - 1}) {
        EXPECT_FALSE(DecodeRenderSettings(chunk.data(), size, kept)) << size;
    }
    chunk.push_back(0);
    EXPECT_FALSE(DecodeRenderSettings(chunk.data(), chunk.size(), kept));
}

TEST_F(SceneRenderSettings, MapPathsAreTheApplicationsAndOutliveTheScene) {
    EXPECT_EQ(ip->MapPathCount(), 0);
    standin::SetMapPaths(ip, {"C:\\maps", "/srv/maps/"});
    // Reset between setting and reading: this is what shows that the paths are not part of the
    // scene.
    standin::ResetScene(ip);
    ASSERT_EQ(ip->MapPathCount(), 2);
    EXPECT_STREQ(ip->MapPathAt(0), "C:\\maps");
    EXPECT_STREQ(ip->MapPathAt(1), "/srv/maps/");
    // The first index past the end and a negative one both answer null.
    EXPECT_EQ(ip->MapPathAt(2), nullptr);
    EXPECT_EQ(ip->MapPathAt(-1), nullptr);
    standin::SetMapPaths(ip, {});
    EXPECT_EQ(ip->MapPathCount(), 0);
}

}  // namespace
