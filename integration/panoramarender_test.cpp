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
    std::string path = ::testing::TempDir() + "panoramarender_" + std::to_string(getpid()) + ".hlgv";
};

TEST_F(PanoramaRender, ACameraRendersIntoAPanoramaFile) {
    ASSERT_EQ(Run({"create", "Box", "Length=20", "Width=20", "Height=20"}), "");
    ASSERT_EQ(Run({"camera", "Eye", "0,-60,10", "0,0,10", "fov=60"}), "");
    ASSERT_EQ(Run({"panorama-render", "Eye", path}), "");
    EXPECT_NE(out.str().find(path + ": rendered from Eye"), std::string::npos);
    ASSERT_EQ(Run({"panorama-chunks", path}), "");
    EXPECT_NE(out.str().find("BMP 1024 x 512, 32 bits"), std::string::npos);
}

TEST_F(PanoramaRender, BadWordsAndMissingCamerasAreRefused) {
    ASSERT_EQ(Run({"camera", "Eye", "0,-60,10", "0,0,10"}), "");
    struct Case {
        Words words;
        std::string error;
    };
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
