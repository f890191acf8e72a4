#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "commandtable.h"
#include "scriptrunner.h"
#include "shellsession.h"

namespace {
std::vector<Words> seen;

std::string RunRecord(ShellSession&, const Words& words) {
    seen.push_back(words);
    return words.size() > 1 && words[1] == "fail" ? "asked to fail" : "";
}

const ShellCommand recordCommand("test-record", "[WORDS]", "record the words (tests)", RunRecord);

const std::string Fixtures = std::string(MODULE_DIR) + "/../tests/host-fixtures";

// A session over a folder without modules.
class ScriptTest : public testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        std::filesystem::create_directories(folder);
    }
    int Run(const std::string& text) {
        std::istringstream script(text);
        return RunScript(session, script, "test.script");
    }
    std::ostringstream out, err;
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "scriptrunner-no-modules";
    ShellSession session{out, err, folder};
};
}  // namespace

TEST_F(ScriptTest, RunsEveryLineInOrder) {
    EXPECT_EQ(Run("# demo\ntest-record 'a b' c\n\n  test-record\n"), 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Words{"test-record", "a b", "c"}));
    EXPECT_EQ(err.str(), "");
}

TEST_F(ScriptTest, AnErrorNamesItsLineAndStops) {
    struct Case {
        const char* script;
        const char* error;
        size_t ran;
    } cases[] = {
        {"test-record\ntest-record fail\ntest-record\n", "test.script:2: asked to fail\n", 2},
        {"test-record\n\nbogus 1\n", "test.script:3: unknown command \"bogus\"\n", 1},
        {"test-record 'open\n", "test.script:1: unterminated single quote\n", 0},
        {"list /no/such/folder\n", "test.script:1: no such folder: /no/such/folder\n", 0},
    };
    for (const Case& c : cases) {
        seen.clear();
        err.str("");
        EXPECT_EQ(Run(c.script), 1) << c.script;
        EXPECT_EQ(err.str(), c.error);
        EXPECT_EQ(seen.size(), c.ran);
    }
}

TEST_F(ScriptTest, ListOfAFolderWithRefusedModulesFails) {
    EXPECT_EQ(Run("list " + Fixtures + "\n"), 1);
    EXPECT_NE(err.str().find("wrong_version_module.so: refused: plug-in interface version 0x09C40400"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("test.script:1: 2 module(s) refused"), std::string::npos);
}
