/*
 * Checks the line command, which makes an editable spline from points, and the snap command in a
 * session that has no snap types. Commands are called with ready-made word lists; an empty answer
 * means success, and what they print is read from out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "commandtable.h"
#include "inode.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "shellsession.h"
#include "simplespline.h"

namespace {

// A session over an empty module folder: the host's own classes and no snaps.
class SnapCommandsTest : public testing::Test {
protected:
    // The folder is named after the process id and created empty, so no module can add a snap type
    // to the session.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("snapcommands_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        session = std::make_unique<ShellSession>(out, err, folder);
        standin::ResetScene(GetCOREInterface());
    }
    void TearDown() override {
        standin::ResetScene(GetCOREInterface());
        std::filesystem::remove_all(folder);
    }
    // The words go in as they are, with no splitting or quoting, and the answer is the bare error
    // text.
    std::string Run(const Words& words) { return RunCommand(*session, words); }
    std::ostringstream out, err;
    std::filesystem::path folder;
    std::unique_ptr<ShellSession> session;
};

}  // namespace

TEST_F(SnapCommandsTest, ALineIsAnEditableSplineThroughItsPoints) {
    ASSERT_EQ(Run({"line", "Path", "0,0,0", "10,0,0", "10,10,5", "closed", "smooth"}), "");
    INode* node = GetCOREInterface()->GetINodeByName("Path");
    ASSERT_NE(node, nullptr);
    auto* shape = dynamic_cast<SplineShape*>(node->GetObjectRef());
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->shape.SplineCount(), 1);
    const Spline3D* s = shape->shape.splines[0];
    // Closing the spline is a flag and adds no fourth knot that repeats the first. The word
    // "smooth" gives the knots the type KTYPE_AUTO.
    EXPECT_EQ(s->KnotCount(), 3);
    EXPECT_EQ(s->Closed(), 1);
    EXPECT_EQ(s->GetKnotType(0), KTYPE_AUTO);
    EXPECT_EQ(s->GetKnotPoint(2), Point3(10, 10, 5));
    EXPECT_EQ(out.str(), "Path\n");
}

TEST_F(SnapCommandsTest, BadWordsGiveErrorsAndNoSnapsGiveNoHits) {
    const struct {
        // In the third row "closed" and "smooth" aren't counted as points, which leaves one where
        // two are needed. The type name is lowered before it's looked up, so "Vertex" is reported
        // as "vertex".
        Words words;
        const char* error;
    } rows[] = {
        {{"line", "Path", "0,0,0"}, "usage: line NAME X,Y,Z X,Y,Z ... [closed] [smooth]"},
        {{"line", "Path", "0,0,0", "1,x,0"}, "\"1,x,0\" is not a point X,Y,Z"},
        {{"line", "Path", "0,0,0", "closed", "smooth"}, "a line needs two points"},
        {{"snap"}, "usage: snap X,Y [view=N] [types=NAME,...] [ref=X,Y,Z] [radius=R]"},
        {{"snap", "10"}, "\"10\" is not a screen point X,Y"},
        {{"snap", "10,20", "view=4"}, "view must be 0 to 3"},
        {{"snap", "10,20", "ref=1,2"}, "ref must be a point X,Y,Z"},
        {{"snap", "10,20", "radius=-1"}, "radius must be 0 to 1000 pixels"},
        {{"snap", "10,20", "types=Vertex"}, "no snap type \"vertex\""},
        {{"snap", "10,20", "loud"}, "usage: snap X,Y [view=N] [types=NAME,...] [ref=X,Y,Z] [radius=R]"},
    };
    for (const auto& r : rows) EXPECT_EQ(Run(r.words), r.error) << r.words.size();
    // The refused lines all used this name, so finding no such node shows that none of them left a
    // partial spline.
    EXPECT_EQ(GetCOREInterface()->GetINodeByName("Path"), nullptr);
    ASSERT_EQ(Run({"line", "Path", "0,0,0", "10,0,0"}), "");
    // The line command has just printed its node's name, which would otherwise stand before the
    // snap answer.
    out.str("");
    EXPECT_EQ(Run({"snap", "320,240", "view=0", "ref=0,5,0", "radius=20"}), "");
    EXPECT_EQ(out.str(), "0 hits\n");
}
