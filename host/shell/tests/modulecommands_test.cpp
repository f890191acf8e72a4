/*
 * Checks that commands offered by a plugin module reach the shell, both in the listing of
 * ModuleCommands and when RunCommand gets a word its own table lacks. The session is opened over
 * the fixture folder, and its two streams are string streams, so printed text and errors can be
 * compared.
 */
#include "modulecommands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "interface.h"
#include "interfacecontrols.h"
#include "shellsession.h"

namespace {

// A session over the folder with the one module that offers commands.
class ModuleCommandsTest : public testing::Test {
protected:
    void SetUp() override { standin::ResetScene(GetCOREInterface()); }
    void TearDown() override { standin::ResetScene(GetCOREInterface()); }
    std::ostringstream out, err;
    ShellSession session{out, err, SHELL_FIXTURE_DIR};
};

TEST_F(ModuleCommandsTest, TheModulesCommandsAreListedWithTheirUsage) {
    const auto commands = ModuleCommands(session);
    ASSERT_EQ(commands.count("echo"), 1u);
    EXPECT_EQ(commands.at("echo").usage, "[WORDS]");
    EXPECT_EQ(commands.at("echo").summary, "print the words");
    // Listing the commands must not write anything to the error stream.
    EXPECT_EQ(err.str(), "");
}

TEST_F(ModuleCommandsTest, AWordTheTableLacksGoesToTheModuleThatOffersIt) {
    struct Case {
        Words words;
        std::string error;
        // "a b" is one word with a space in it and arrives whole. For undo the shell's own error
        // is expected, which proves that the module was not asked.
        std::string out;
    } cases[] = {
        {{"echo", "a b", "c"}, "", "a b c\n"},
        {{"echo", "fail"}, "asked to fail", ""},
        // The shell's own command keeps its name.
        {{"undo"}, "nothing to undo", ""},
        {{"bogus"}, "unknown command \"bogus\"", ""},
    };
    for (const Case& c : cases) {
        // The stream gathers the output of all cases, so it is emptied before each one.
        out.str("");
        EXPECT_EQ(RunCommand(session, c.words), c.error) << c.words[0];
        EXPECT_EQ(out.str(), c.out) << c.words[0];
    }
}

}  // namespace
