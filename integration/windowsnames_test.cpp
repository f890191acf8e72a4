/*
 * Exports a scene to a Windows path and imports it again under another letter case, checking that
 * both names reach one file in a folder of the test's own. Run splits a line into words and
 * returns either the command's output or its error with an "error: " prefix.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "commandtable.h"
#include "headless.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "shellsession.h"
#include "wordsplit.h"

namespace {

// Drive C: rooted in a folder of the test's own, so that the exporter and the importer meet
// through the platform's one path mapping.
class WindowsNamesTest : public testing::Test {
protected:
    void SetUp() override {
        // Clears what an interrupted earlier run may have left, which would upset the count of
        // files.
        std::filesystem::remove_all(drive);
        std::filesystem::create_directories(drive / "tmp");
        headless::SetDriveRoot('C', drive.string());
        session = std::make_unique<ShellSession>(out, err, MODULE_DIR);
        standin::ResetScene(GetCOREInterface());
    }
    void TearDown() override {
        standin::ResetScene(GetCOREInterface());
        headless::ResetDriveRoots();
        std::filesystem::remove_all(drive);
    }
    std::string Run(const std::string& line) {
        // Emptied first, so the returned text belongs to this command alone.
        out.str("");
        SplitResult split = SplitWords(line);
        EXPECT_EQ(split.error, "");
        std::string error = RunCommand(*session, split.words);
        return error.empty() ? out.str() : "error: " + error;
    }
    size_t NodeCount() { return GetCOREInterface()->AllNodes().size(); }

    const std::filesystem::path drive = std::filesystem::path(testing::TempDir()) / "windows-names-c";
    std::ostringstream out, err;
    std::unique_ptr<ShellSession> session;
};

TEST_F(WindowsNamesTest, ExportAndImportMeetInOneMappedFileWhateverTheCase) {
    ASSERT_EQ(Run("create Box"), "Box01\n");
    // Searching backwards from position 0 can match only at the very start, so npos means that the
    // answer is not an error.
    ASSERT_EQ(Run(R"(export "C:\tmp\x.wrl")").rfind("error", 0), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(drive / "tmp" / "x.wrl"));
    // Counted after the export with the box still in the scene, so only nodes added by the import
    // can raise it.
    const size_t before = NodeCount();
    EXPECT_EQ(Run(R"(import "C:\tmp\X.WRL" quiet)").rfind("error", 0), std::string::npos);
    EXPECT_GT(NodeCount(), before);
    // Nothing else was written beside it under another spelling.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive / "tmp"), {}), 1);
}

}  // namespace
