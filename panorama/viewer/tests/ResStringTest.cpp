/*
 * Checks how ResString loads, grows, copies and reassigns its text, judging each result through
 * Text and Capacity. The fixture swaps the two global module handles behind lookups by number and
 * puts them back afterwards; tests that start from plain text do without it. Capacities follow two
 * rules: steps of 64 for resource texts, and twice the length including the zero for given text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <windows.h>

#include "ModuleHandles.h"
#include "ResString.h"

namespace {

// The test program stands in for the plug-in module (its texts 9001 to 9006) and a fixture
// resource module for vistacastres (9004 and 9005).
class ResStringTest : public testing::Test {
protected:
    void SetUp() override
    {
        savedPlugin = PluginModule;
        savedResources = ResourceModule;
        PluginModule = GetModuleHandle(nullptr);
        resources = LoadLibrary(FIXTURE_DIR "/no_version/vistacastres.dll");
        ASSERT_NE(resources, nullptr);
        ResourceModule = resources;
    }
    void TearDown() override
    {
        // The globals go back before FreeLibrary, so that neither is left naming an unloaded
        // module.
        PluginModule = savedPlugin;
        ResourceModule = savedResources;
        FreeLibrary(resources);
    }
    HINSTANCE savedPlugin = nullptr;
    HMODULE savedResources = nullptr;
    HMODULE resources = nullptr;
};

TEST_F(ResStringTest, GrowsBy64UntilTheTextIsSurelyWhole)
{
    struct Case {
        int id;
        size_t length;
        int capacity;
    };
    // A buffer of 64 holds 63 characters and the zero, so a result of 63 could be a cut text and
    // the buffer grows to 128, while 62 is certainly whole. In the same way 126 fits in 128 but
    // 127 needs 192.
    for (Case c : {Case{9001, 62, 64}, Case{9002, 63, 128}, Case{9003, 126, 128}, Case{9006, 127, 192}}) {
        ResString text(c.id);
        EXPECT_EQ(std::strlen(text.Text()), c.length) << c.id;
        EXPECT_EQ(text.Capacity(), c.capacity) << c.id;
        EXPECT_EQ(text.Text()[0], '1');
    }
}

TEST_F(ResStringTest, PluginModuleWinsThenResourceModuleThenEmpty)
{
    EXPECT_STREQ(ResString(9004).Text(), "from the plug-in module");
    EXPECT_STREQ(ResString(9005).Text(), "only in the resource module");
    ResString missing(9999);
    EXPECT_STREQ(missing.Text(), "");
    EXPECT_EQ(missing.Capacity(), 64);
}

TEST(ResString, TextsAndCopies)
{
    ResString abc("abc");
    EXPECT_EQ(abc.Capacity(), 8);
    EXPECT_STREQ(abc.Text(), "abc");
    ResString fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.Capacity(), 64);
    EXPECT_STREQ(fromNull.Text(), "");
    EXPECT_EQ(ResString().Capacity(), 64);

    ResString wide(std::string(90, 'x').c_str());  // capacity 182
    wide = "short";
    ResString copy(wide);
    // The long text's 182 is not kept on assignment: "short" gives 2 * (5 + 1) = 12.
    EXPECT_EQ(copy.Capacity(), 12);
    ResString grown("y");
    grown = wide;
    EXPECT_EQ(grown.Capacity(), wide.Capacity());
    EXPECT_STREQ(grown.Text(), "short");
}

TEST_F(ResStringTest, CopyKeepsTheCapacityOfItsSource)
{
    ResString grown(9006);
    ResString copy(grown);
    EXPECT_EQ(copy.Capacity(), 192);
    EXPECT_STREQ(copy.Text(), grown.Text());
}

TEST(ResString, AssigningAPieceOfItsOwnText)
{
    ResString source(std::string(95, 'z').c_str());
    // The argument points into the buffer being replaced, so the last 95 - 90 = 5 characters must
    // be copied before that buffer is released or overwritten.
    source = source.Text() + 90;
    EXPECT_STREQ(source.Text(), "zzzzz");
    EXPECT_EQ(source.Capacity(), 12);
}

TEST(ResString, NullAssignmentAndAfter)
{
    ResString text("abc");
    // Assigning null differs from constructing with null: it leaves a null pointer and capacity 0,
    // not an empty text in 64 bytes.
    text = static_cast<const char*>(nullptr);
    EXPECT_EQ(text.Text(), nullptr);
    EXPECT_EQ(text.Capacity(), 0);
    ResString copy(text);
    EXPECT_EQ(copy.Text(), nullptr);
    text = "again";
    EXPECT_STREQ(text.Text(), "again");
    EXPECT_EQ(text.Capacity(), 12);
    ResString& alias = text;
    text = alias;
    EXPECT_STREQ(text.Text(), "again");
}

}  // namespace
