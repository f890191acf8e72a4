/*
 * Renders panoramas through the shell and then reads the written files back with panorama-chunks,
 * so that both the dialogs' settings and the file contents are checked. Commands go in as
 * ready-split words, and RunCommand returns an empty string for success or the error text. What a
 * command prints gathers in out, which is searched for the expected lines.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "commandtable.h"
#include "shellsession.h"

namespace {

// The render button of the panorama utility, pressed by the shell, which answers its dialogs.
class PanoramaRender : public ::testing::Test {
protected:
    std::string Run(const Words& words) { return RunCommand(session, words); }
    void TearDown() override { std::remove(path.c_str()); }

    std::ostringstream out, err;
    ShellSession session{out, err, MODULE_DIR};
    // The process id keeps test processes that run at the same time from writing to one file.
    std::string path = ::testing::TempDir() + "panoramarender_" + std::to_string(getpid()) + ".hlgv";
};

TEST_F(PanoramaRender, ACameraRendersIntoAPanoramaFile) {
    ASSERT_EQ(Run({"create", "Box", "Length=20", "Width=20", "Height=20"}), "");
    ASSERT_EQ(Run({"camera", "Eye", "0,-60,10", "0,0,10", "fov=60"}), "");
    ASSERT_EQ(Run({"panorama-render", "Eye", path}), "");
    EXPECT_NE(out.str().find(path + ": rendered from Eye"), std::string::npos);
    ASSERT_EQ(Run({"panorama-chunks", path}), "");
    // With no settings given, the render uses the default size and an uncompressed image.
    EXPECT_NE(out.str().find("BMP 1024 x 512, 32 bits"), std::string::npos);
}

TEST_F(PanoramaRender, TheSettingsPageAnswersRenderANumberedJpegRange) {
    const std::string base = ::testing::TempDir() + "panoramarange_" + std::to_string(getpid());
    ASSERT_EQ(Run({"create", "Box", "Length=20", "Width=20", "Height=20"}), "");
    ASSERT_EQ(Run({"camera", "Eye", "0,-60,10", "0,0,10", "fov=60"}), "");
    // The range radio, frames 2 to 4, a width of 64 (32 high with the locked aspect) and JPEG.
    ASSERT_EQ(Run({"panorama-render", "Eye", base + ".hlgv", "4012=on", "4029=2", "4031=4", "4034=64", "4054=on"}),
              "");
    // The frame number goes between the base name and the extension, padded to four digits: frame
    // 2 gives 0002.
    EXPECT_NE(out.str().find(base + "0002.hlgv: rendered from Eye"), std::string::npos);
    for (const char* frame : {"0002", "0003", "0004"}) {
        const std::string name = base + frame + ".hlgv";
        // Output accumulates, so without clearing it a match from an earlier frame would satisfy
        // the search for this one.
        out.str("");
        EXPECT_EQ(Run({"panorama-chunks", name}), "") << name;
        EXPECT_NE(out.str().find("JPEG 64 x 32"), std::string::npos) << out.str();
        std::remove(name.c_str());
    }
    // Asking for the chunks of frame 5 must fail, because no such file was rendered.
    EXPECT_EQ(Run({"panorama-chunks", base + "0005.hlgv"}).empty(), false) << "the range ends at 4";
}

TEST_F(PanoramaRender, BadWordsAndMissingCamerasAreRefused) {
    ASSERT_EQ(Run({"camera", "Eye", "0,-60,10", "0,0,10"}), "");
    struct Case {
        Words words;
        std::string error;
    };
    // The rows cover a missing file name, an unknown camera, a word without "=", an ID that is not
    // a number, and a well-formed ID that matches no control.
    const Case cases[] = {
        {{"panorama-render", "Eye"}, "usage: panorama-render CAMERA OUT.hlgv [ID=VALUE ...]"},
        {{"panorama-render", "Nobody", path}, "no camera named \"Nobody\""},
        {{"panorama-render", "Eye", path, "pause"}, "\"pause\" is not ID=VALUE"},
        {{"panorama-render", "Eye", path, "x=1"}, "\"x=1\" is not ID=VALUE"},
        {{"panorama-render", "Eye", path, "9999=on"}, "no dialog of the render had a control 9999"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.words), c.error);
}

}  // namespace
