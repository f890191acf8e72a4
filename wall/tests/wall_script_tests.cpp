/*
 * Drives a wall through script commands alone: each command goes in as a list of words, and an
 * empty error string means success. One test builds a closed room and checks its summary and mesh
 * volume; the other checks that refused commands add no points or sections.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "mesh_checks.h"
#include "wall_object.h"

namespace {

std::string run(WallObject& wall, std::vector<std::string> words, std::string* out = nullptr) {
    std::string text;
    std::string error = wall.RunScriptCommand(words, text);
    if (out) *out = text;
    return error;
}

}  // namespace

TEST(WallScript, BuildsARoomWithADoor) {
    WallObject wall;
    for (const char* p : {"0 0 0", "400 0 0", "400 300 0", "0 300 0"}) {
        std::vector<std::string> words{"point"};
        std::istringstream in(p);
        for (std::string w; in >> w;) words.push_back(w);
        ASSERT_EQ(run(wall, words), "");
    }
    // The modulo makes the last section run from point 3 back to point 0, closing the loop so that
    // all four points become joints.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(run(wall, {"section", std::to_string(i), std::to_string((i + 1) % 4), "10", "250"}), "");
    }
    ASSERT_EQ(run(wall, {"opening", "0", "100", "190", "0", "210"}), "");
    ASSERT_EQ(wall.sections[0]->openings.size(), 1u);
    std::string out;
    ASSERT_EQ(run(wall, {"summary"}, &out), "");
    EXPECT_NE(out.find("4 points, 4 sections, 4 joints"), std::string::npos);
    EXPECT_NE(out.find("wall: joint at point 1, sections"), std::string::npos);
    // Four centred sections with every corner filled once, less the door.
    EXPECT_NEAR(VolumeOf(wall.mesh), (2 * 400 + 2 * 300) * 10.0 * 250.0 - 90.0 * 210.0 * 10.0, 5.0);
}

TEST(WallScript, RefusesBadCommands) {
    WallObject wall;
    // These two points must be valid, so that later refusals come from the command itself. Section
    // 0 to 5, for instance, fails on its missing end point.
    run(wall, {"point", "0", "0", "0"});
    run(wall, {"point", "10", "0", "0"});
    EXPECT_NE(run(wall, {"point", "x", "0", "0"}), "");
    EXPECT_NE(run(wall, {"section", "0", "5", "1", "1"}), "");
    EXPECT_NE(run(wall, {"section", "0", "1", "-1", "1"}), "");
    EXPECT_NE(run(wall, {"section", "0", "1", "1", "1", "3"}), "");
    EXPECT_NE(run(wall, {"opening", "0", "1", "2", "0", "1"}), "");
    EXPECT_NE(run(wall, {"fly"}), "");
    EXPECT_TRUE(wall.sections.empty());
    EXPECT_EQ(wall.points.size(), 2u);
}
