/*
 * Tests how the typed fields parse their values from VRML text, what they log when a value is
 * wrong, and what they hold afterwards. Most cases go through ReadAll, which wraps a field body in
 * an AllFields node and returns the node, or null if the file failed. Others call a field
 * directly. Messages collect in the fixture's log, so loops over cases clear it before each read.
 */
#include <gtest/gtest.h>

#include <string>

#include "readerfixture.h"

namespace {

class FieldsTest : public ReaderFixture {
protected:
    // Reads one AllFields node whose body is given.
    TestAllFields* ReadAll(const std::string& header, const std::string& body)
    {
        if (!ReadFile(header + "AllFields { " + body + " }\n"))
            return nullptr;
        // A 2.0 file has a group as its root, with the node as first child; a 1.0 file has the
        // node itself as root.
        if (header == kV2)
            return dynamic_cast<TestAllFields*>(static_cast<TestGroup2*>(root)->children.values[0].node);
        return dynamic_cast<TestAllFields*>(root);
    }
};

// The count is compared only when a node came back, and an empty error means that nothing may be
// logged.
struct ListCase {
    std::string header;
    std::string value;
    int ok;
    int count;
    std::string error;
};

TEST_F(FieldsTest, MultiValueListsInBothVersions)
{
    // Version 1.0 requires commas between values and 2.0 does not; both accept one trailing comma,
    // and a bare value as a list of one. Positions in messages count from 1: in [1 2 3] the 2 is
    // met while value 1 is being finished.
    const ListCase cases[] = {
        {kV1, "[1, 2, 3]", 1, 3, ""},
        {kV1, "[1, 2, 3,]", 1, 3, ""},
        {kV1, "[]", 1, 0, ""},
        {kV1, "7", 1, 1, ""},
        {kV1, "[1 2 3]", 0, 0, "Expected ',' or ']' but got '2' while reading value 1"},
        {kV1, "[1, x]", 0, 0, "Couldn't read value 2 of field"},
        {kV2, "[1 2 3]", 1, 3, ""},
        {kV2, "[1, 2, 3,]", 1, 3, ""},
        {kV2, "[1,2,3]", 1, 3, ""},
        {kV2, "[ ]", 1, 0, ""},
        {kV2, "4", 1, 1, ""},
    };
    for (const ListCase& c : cases) {
        log.Clear();
        TestAllFields* node = ReadAll(c.header, "floats " + c.value);
        EXPECT_EQ(node != nullptr, c.ok == 1) << c.value;
        EXPECT_EQ(FirstError(), c.error) << c.value;
        if (node) {
            EXPECT_EQ(node->floats.count, c.count) << c.value;
            // After reading, the list holds no spare slots, whatever it used while growing.
            EXPECT_EQ(node->floats.allocated, c.count) << c.value;
            if (c.count == 3) {
                EXPECT_EQ(node->floats.values[2], 3.0f) << c.value;
            }
        }
    }
}

TEST_F(FieldsTest, FieldsOfEveryType)
{
    TestAllFields* n = ReadAll(kV1,
        "parts ( SIDES | TOP ) on TRUE color 1 0.5 0 style DASHED size 2.5 "
        "image 2 1 3 0xFF0000 0x00FF00 number -0x20 "
        "matrix 1 0 0 0 0 1 0 0 0 0 1 0 4 5 6 1 node Cube { width 3 } rotation 0 1 0 1.57 "
        "text \"hello world\" time 1.5 point2 1 2 point3 1 2 3 "
        "colors [1 0 0, 0 1 0] numbers [1, -1] nodes [Cube {}, Sphere {}] rotations [0 0 1 0] "
        "texts [\"a\", b ] times [0, 1.5] points2 [0 1, 2 3] points3 [1 2 3]");
    ASSERT_NE(n, nullptr) << FirstError();
    // Two named bits are combined: SIDES | TOP gives 5.
    EXPECT_EQ(n->parts.value, 5);
    EXPECT_EQ(n->on.value, 1);
    EXPECT_EQ(n->color.value[1], 0.5f);
    EXPECT_EQ(n->style.value, 1);
    EXPECT_EQ(n->size.value, 2.5f);
    ASSERT_NE(n->image.bytes, nullptr);
    // Each pixel is one number, split into bytes from the highest component down. 0xFF0000 gives
    // FF 00 00 and 0x00FF00 gives 00 FF 00, so bytes 0 and 4 are FF.
    EXPECT_EQ(n->image.bytes[0], 0xFF);
    EXPECT_EQ(n->image.bytes[4], 0xFF);
    // A sign is accepted before a hexadecimal number: -0x20 is -32.
    EXPECT_EQ(n->number.value, -32);
    // The sixteen numbers fill the matrix row by row, so [3][2] is the fifteenth, the 6 in "4 5 6
    // 1".
    EXPECT_EQ(n->matrix.value[3][2], 6.0f);
    ASSERT_NE(n->node.value.node, nullptr);
    EXPECT_EQ(n->node.value.created, 1);
    EXPECT_EQ(static_cast<TestCube*>(n->node.value.node)->width.value, 3.0f);
    EXPECT_EQ(n->rotation.value[3], 1.57f);
    EXPECT_STREQ(n->text.value.text, "hello world");
    EXPECT_EQ(n->time.value, 1.5);
    EXPECT_EQ(n->point2.value[1], 2.0f);
    EXPECT_EQ(n->point3.value[2], 3.0f);
    EXPECT_EQ(n->colors.count, 2);
    // Index 4 is the second component of the second color, as the list is flat.
    EXPECT_EQ(n->colors.values[4], 1.0f);
    EXPECT_EQ(n->numbers.values[1], -1);
    ASSERT_EQ(n->nodes.count, 2);
    EXPECT_NE(dynamic_cast<TestSphere*>(n->nodes.values[1].node), nullptr);
    EXPECT_EQ(n->rotations.count, 1);
    // The second string is written without quotes in the input and is still read as text.
    EXPECT_STREQ(n->texts.values[1].text, "b");
    EXPECT_EQ(n->times.values[1], 1.5);
    EXPECT_EQ(n->points2.values[3], 3.0f);
    EXPECT_EQ(n->points3.count, 1);
    EXPECT_FALSE(n->size.IsDefault());
    EXPECT_TRUE(n->rotation.IsDefault() == false);
}

TEST_F(FieldsTest, UnreadFieldsKeepTheDefaultBit)
{
    TestAllFields* n = ReadAll(kV1, "size 1");
    ASSERT_NE(n, nullptr);
    // Reading a value clears its default bit; a field that the file does not mention keeps it.
    EXPECT_FALSE(n->size.IsDefault());
    EXPECT_TRUE(n->color.IsDefault());
}

struct ErrorCase {
    std::string header;
    std::string body;
    std::string error;
};

TEST_F(FieldsTest, ValueErrors)
{
    // Names are matched with case, so "true" is refused. The image sizes cover a bad component
    // count, negative numbers and large dimensions: 30000 x 30000 x 4 is 3.6 billion, beyond a
    // signed 32-bit int, while 70000 x 2 x 3 is refused although its product is just 420,000. The
    // last row expects no error, since a comma after a field is accepted in 2.0.
    const ErrorCase cases[] = {
        {kV1, "on 2", "Incorrect value for QvSFBool: 2 (must be 0 or 1)"},
        {kV1, "on true", "Unknown value (\"true\") for QvSFBool (must be TRUE or FALSE)"},
        {kV1, "style WAVY", "Unknown QvSFEnum enumeration value \"WAVY\""},
        {kV1, "parts ( SIDES | LID )", "Unknown QvSFBitMask bit mask value \"LID\""},
        {kV1, "parts ( SIDES , TOP )", "Expected '|' or ')', got ',' in QvSFBitMask value"},
        {kV1, "parts LID", "Unknown QvSFBitMask bit mask value \"LID\""},
        {kV1, "size x", "Couldn't read value for field \"size\""},
        {kV1, "image 2 2 9 1 2 3 4", "Invalid SFImage size 2 x 2 x 9"},
        {kV1, "image 30000 30000 4", "Invalid SFImage size 30000 x 30000 x 4"},
        {kV1, "image -1 2 3", "Invalid SFImage size -1 x 2 x 3"},
        {kV1, "image 2 2 -3", "Invalid SFImage size 2 x 2 x -3"},
        {kV1, "image 70000 2 3", "Invalid SFImage size 70000 x 2 x 3"},
        {kV1, "bogus 1", "Unknown field \"bogus\""},
        {kV2, "on FALSE size 1,", ""},
    };
    for (const ErrorCase& c : cases) {
        log.Clear();
        BeginImportMessages(&log);
        ReadAll(c.header, c.body);
        EXPECT_EQ(FirstError(), c.error) << c.body;
    }
}

TEST_F(FieldsTest, BitMaskWithoutClosingParenthesisAtTheEnd)
{
    EXPECT_EQ(ReadFile(kV1 + "AllFields { parts ( SIDES | TOP"), 0);
    EXPECT_EQ(FirstError(), "EOF reached before ')' in QvSFBitMask value");
}

TEST_F(FieldsTest, ListOpenAtTheEndOfTheFile)
{
    EXPECT_EQ(ReadFile(kV1 + "AllFields { floats ["), 0);
    // The end of the file after "[" counts as a failed first value, not as an empty list.
    EXPECT_EQ(FirstError(), "Couldn't read value 1 of field");
}

TEST_F(FieldsTest, ShortImageFillsTheRestWithZeros)
{
    TestAllFields* n = ReadAll(kV1, "image 2 1 3 0xFF0000");
    // The node is returned although an error was logged: a short image is reported but does not
    // fail the file. The size 2 x 1 x 3 gives 6 bytes, the first pixel fills three and the rest
    // are zero.
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(FirstError(), "Not enough entries in SFImage field");
    ASSERT_NE(n->image.bytes, nullptr);
    const unsigned char expected[6] = {0xFF, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(n->image.bytes[i], expected[i]) << i;
}

TEST_F(FieldsTest, FailedNodeListLeavesNoStraySlot)
{
    // The second Box fails because its size needs three numbers. The innermost failure is logged
    // first, so that is the message found below.
    ReadFile(kV2 + "AllFields { nodes [ Box {} Box { size 1 2 } ] }");
    EXPECT_EQ(FirstError(), "Couldn't read value for field \"size\"");
    // The file failed; the node was destroyed with its list (ASan checks the slots).
    EXPECT_EQ(root, nullptr);
}

TEST_F(FieldsTest, NodeFieldGivenTwiceKeepsItsFirstNodeUntilTheEndOfTheImport)
{
    TestAllFields* n = ReadAll(kV2, "node DEF B Box {} nodes [ USE B Box {} ] node Box {} nodes [ Box {} ]");
    ASSERT_NE(n, nullptr) << FirstError();
    // Four Box statements make four nodes and USE B adds none. Giving a field again does not
    // destroy the nodes it held, so all four are alive here. Reset takes two of them, and the
    // other two last until the dictionaries are freed.
    EXPECT_EQ(TestBox2::nodeClass.liveCount, 4);
    Reset();
    EXPECT_EQ(TestBox2::nodeClass.liveCount, 2);
    FreeNodeDictionaries();
    EXPECT_EQ(TestBox2::nodeClass.liveCount, 0);
}

TEST_F(FieldsTest, NodeListWithAValueThatIsNoStatementFails)
{
    EXPECT_EQ(ReadFile(kV2 + "AllFields { nodes [ Box {} 12 ] }"), 0);
    EXPECT_EQ(FirstError(), "Couldn't read value 2 of field");
}

TEST_F(FieldsTest, FailedListKeepsItsValuesAndAZeroedFailedSlot)
{
    QvReader& r = Open(kV2 + "[1 2 3, 4 x]");
    // Takes the header off the input, so that the direct Read below starts at the bracket.
    r.GetVersion();
    QvMFVec3f points;
    points.SetCount(0);
    EXPECT_EQ(points.Read(r, QvAtom::Intern("point"), 1), 0);
    // The failed point keeps its slot: 4 was read before the x, and the two components after it
    // are zero. So a count of 2 does not mean that two whole points were read.
    ASSERT_EQ(points.count, 2);
    EXPECT_EQ(points.values[2], 3.0f);
    EXPECT_EQ(points.values[3], 4.0f);
    EXPECT_EQ(points.values[4], 0.0f);
    EXPECT_EQ(points.values[5], 0.0f);
    ASSERT_EQ(log.Entries().size(), 4u);
    // Errors run from the inside out: first the list reports the position, then the field reports
    // its name.
    EXPECT_EQ(log.Entries()[0].text, "VRML read error: Couldn't read value 2 of field");
    EXPECT_EQ(log.Entries()[2].text, "VRML read error: Couldn't read value for field \"point\"");
}

TEST_F(FieldsTest, EndWithLeavesExactlyOneTerminator)
{
    struct Case {
        std::vector<int32_t> in, out;
    };
    // A missing terminator is added, one is left as it is, and a run of them shrinks to one: 1 -1
    // -1 -1 becomes 1 -1. An empty list stays empty and gets no terminator.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3, -1}},
        {{1, 2, -1}, {1, 2, -1}},
        {{1, -1, -1, -1}, {1, -1}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        QvMFLong list;
        list.SetCount(static_cast<int>(c.in.size()));
        for (size_t i = 0; i < c.in.size(); ++i)
            list.values[i] = c.in[i];
        list.EndWith(-1);
        ASSERT_EQ(list.count, static_cast<int>(c.out.size()));
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_EQ(list.values[i], c.out[i]);
    }
}

TEST_F(FieldsTest, FieldFactoryKnowsTheFileTypeNames)
{
    const char* names[] = {"SFBitMask", "SFBool", "SFColor", "SFEnum", "SFFloat", "SFImage", "SFLong",
                           "SFInt32", "SFMatrix", "SFNode", "SFRotation", "SFString", "SFTime", "SFVec2f",
                           "SFVec3f", "MFColor", "MFFloat", "MFLong", "MFInt32", "MFNode", "MFRotation",
                           "MFString", "MFTime", "MFVec2f", "MFVec3f"};
    for (const char* name : names) {
        // The factory hands over a new object that the caller must delete, and returns null for a
        // name it does not know. Case counts, as "sffloat" below shows.
        QvFieldBase* field = QvFieldFactory(QvAtom::Intern(name));
        EXPECT_NE(field, nullptr) << name;
        delete field;
    }
    EXPECT_EQ(QvFieldFactory(QvAtom::Intern("sffloat")), nullptr);
    auto* mf = dynamic_cast<QvMultiField*>(QvFieldFactory(QvAtom::Intern("MFLong")));
    ASSERT_NE(mf, nullptr);
    // MFLong and MFInt32 are both accepted as names, but the object made for MFLong reports itself
    // as MFInt32, so a type name need not come back as it was given.
    EXPECT_STREQ(mf->TypeName(), "MFInt32");
    delete mf;
}

}  // namespace
