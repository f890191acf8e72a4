/*
 * Checks that a descriptor gives back its row, that its factory makes the named object, and that
 * the class table is bounded. Rows are built from literals, functions and string-table ids, and a
 * RowDescriptor made from each is questioned as the host would do it. String-table texts depend on
 * the global hInstance, which the ClassRows fixture sets before each test and clears afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "kit/classrow.h"
#include "kit/classtable.h"
#include "kittestids.h"
#include "moduleframe.h"
#include "superclass.h"

namespace {

// The virtual destructor lets a Sample be deleted through a Made pointer, and makes the
// dynamic_cast in the factory test possible.
struct Made {
    virtual ~Made() = default;
    BOOL loading = FALSE;
};
struct Sample : Made {};

void* CreateRemembering(BOOL loading) {
    auto* made = new Sample;
    made->loading = loading;
    // Converted to Made* before it becomes void*, because the caller casts the void* back to
    // Made*; the two casts must name the same type.
    return static_cast<Made*>(made);
}

const TCHAR* FoundText() {
    return "Found";
}

class ClassRows : public ::testing::Test {
protected:
    void SetUp() override { hInstance = GetModuleHandle(nullptr); }
    void TearDown() override { hInstance = nullptr; }
};

// Each row as written, and what the host is told from it.
struct RowCase {
    kit::ClassRow row;
    DescriptorRow answers;
};

// The first two rows leave out isPublic and get its default of 1; the last sets it to 0, so both
// answers are covered.
const RowCase rowCases[] = {
    {{"Literal", "", HelperSuperClass, Class_ID(1, 2)}, {"Literal", "", HelperSuperClass, Class_ID(1, 2)}},
    {{kit::TableText<IDS_NAME>, kit::TableText<IDS_CATEGORY>, ImageFilterSuperClass, Class_ID(0x97621334, 7)},
     {"Sample", "Sample Category", ImageFilterSuperClass, Class_ID(0x97621334, 7)}},
    {{FoundText, "Fixed", SnapSuperClass, Class_ID(3, 0), 0}, {"Found", "Fixed", SnapSuperClass, Class_ID(3, 0), 0}},
};

TEST_F(ClassRows, DescriptorsAnswerTheirRowsAsWritten) {
    for (const RowCase& c : rowCases) {
        kit::RowDescriptor descriptor(c.row);
        ExpectDescriptor(&descriptor, c.answers);
    }
}

TEST_F(ClassRows, TableTextsFollowTheModuleHandle) {
    kit::RowDescriptor descriptor({kit::TableText<IDS_NAME>, "", HelperSuperClass, Class_ID(1, 0)});
    // The descriptor already exists when the handle goes, so a text stored at construction would
    // fail here.
    hInstance = nullptr;
    EXPECT_EQ(descriptor.GetClassNameText(), nullptr);
    hInstance = GetModuleHandle(nullptr);
    EXPECT_STREQ(descriptor.GetClassNameText(), "Sample");
}

TEST_F(ClassRows, FactoriesCreateWhatTheRowNames) {
    kit::RowDescriptor plain({"Plain", "", HelperSuperClass, Class_ID(1, 0), 1, kit::Create<Sample, Made>});
    // The unique_ptr takes ownership, since CreateInstanceForHost hands out a new object at each
    // call.
    std::unique_ptr<Made> made(static_cast<Made*>(plain.CreateInstanceForHost(TRUE)));
    EXPECT_NE(dynamic_cast<Sample*>(made.get()), nullptr);

    kit::RowDescriptor remembering({"Remembering", "", HelperSuperClass, Class_ID(2, 0), 1, CreateRemembering});
    // Both values are tried, so a descriptor that passed on a fixed one would fail.
    for (BOOL loading : {FALSE, TRUE}) {
        std::unique_ptr<Made> loaded(static_cast<Made*>(remembering.CreateInstanceForHost(loading)));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->loading, loading);
    }

    kit::RowDescriptor none({"None", "", HelperSuperClass, Class_ID(3, 0)});
    EXPECT_EQ(none.CreateInstanceForHost(FALSE), nullptr);
}

TEST(ClassTable, CountsItsClassesAndRefusesIndicesOutsideIt) {
    kit::RowDescriptor first({"First", "", HelperSuperClass, Class_ID(1, 0)});
    kit::RowDescriptor second({"Second", "", HelperSuperClass, Class_ID(2, 0)});
    PluginClassDescriptor* const table[] = {&first, &second};
    EXPECT_EQ(kit::ClassCount(table), 2);
    EXPECT_EQ(kit::ClassAt(table, 0), &first);
    EXPECT_EQ(kit::ClassAt(table, 1), &second);
    // Negative indices become large when ClassAt converts them to unsigned: -1 turns into
    // 4294967295, which is not below 2, so one comparison rejects both sides.
    for (int outside : {2, 3, -1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(kit::ClassAt(table, outside), nullptr) << outside;
    }
}

}  // namespace
