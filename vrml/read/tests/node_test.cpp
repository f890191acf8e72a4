/*
 * Reads short scenes made of small test classes to check how nodes are named, described, owned and
 * destroyed. Instances of a class share one field table, which maps names to members and stays
 * after the last instance until the names in it are freed. Nodes are reference counted: a parent
 * holds its children, and the last Release takes the subtree with it. The live counts of the
 * classes show whether anything was left over.
 */
#include <gtest/gtest.h>

#include <string>

#include "readerfixture.h"

namespace {

using NodeTest = ReaderFixture;

TEST_F(NodeTest, DefNamesAreCleanedUp) {
    // A leading digit gets an underscore in front, and blanks, braces and the plus sign are
    // replaced by one. Underscore, hyphen and point are kept.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},   {"1abc", "_1abc"}, {"\"with space\"", "with_space"},
        {"\"a{b}\"", "a_b_"}, {"x+y", "x_y"},    {"_ok-name.1", "_ok-name.1"},
    };
    for (const auto& [written, expected] : cases) {
        ASSERT_EQ(ReadFile(kV1 + "DEF " + written + " Cube {}"), 1) << written;
        EXPECT_STREQ(root->DefNameHolder().Text(), expected.c_str()) << written;
    }
}

TEST_F(NodeTest, OneFieldTableServesEveryInstanceOfAClass) {
    ASSERT_EQ(ReadFile(kV1 + "Separator { Cube { width 1 } Cube { depth 5 } }"), 1);
    auto* group = static_cast<QvGroup*>(root);
    auto* a = static_cast<TestCube*>(group->ChildAt(0));
    auto* b = static_cast<TestCube*>(group->ChildAt(1));
    EXPECT_EQ(a->GetFieldData(), b->GetFieldData());
    EXPECT_EQ(a->GetFieldData()->FieldCount(), 3);
    EXPECT_EQ(a->width.value, 1.0f);
    EXPECT_EQ(b->depth.value, 5.0f);
    // The second cube still has its default, so values live in the instance and not in the shared
    // table.
    EXPECT_EQ(b->width.value, 2.0f);
    EXPECT_EQ(TestCube::nodeClass.liveCount, 2);
    // The table waits for the next instance until the names it holds are freed.
    QvFieldData* table = a->GetFieldData();
    Reset();
    EXPECT_EQ(TestCube::nodeClass.liveCount, 0);
    EXPECT_EQ(TestCube::nodeClass.fieldData, table);
    FreeNodeDictionaries();
    EXPECT_EQ(TestCube::nodeClass.fieldData, nullptr);
    // The mark is set again, so the next instance will register the fields anew.
    EXPECT_EQ(TestCube::nodeClass.firstInstance, 1);
}

TEST_F(NodeTest, AKeptFieldTableServesTheNextInstanceWhileItsNamesLive) {
    auto* first = new TestCube;
    first->AddRef();
    QvFieldData* table = first->GetFieldData();
    first->Release();
    auto* second = new TestCube;
    second->AddRef();
    EXPECT_EQ(second->GetFieldData(), table);
    EXPECT_EQ(table->FieldCount(), 3);
    // The shared table returns the address of the member in the instance passed in, not in the one
    // it was built from.
    EXPECT_EQ(table->FindField(second, QvAtom::Intern("depth")), &second->depth);
    second->Release();
    // Names freed alone: the next instance builds the table again from new names.
    QvAtom::FreeTable();
    auto* third = new TestCube;
    third->AddRef();
    QvFieldData* rebuilt = third->GetFieldData();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->FieldCount(), 3);
    EXPECT_STREQ(rebuilt->FieldName(0).Text(), "width");
    EXPECT_EQ(rebuilt->FindField(third, QvAtom::Intern("depth")), &third->depth);
    third->Release();
}

TEST_F(NodeTest, GroupBodyEndsItsFieldsAtTheFirstChild) {
    ASSERT_EQ(ReadFile(kV1 + "Separator { Sphere { radius 4 } }"), 1);
    auto* group = static_cast<QvGroup*>(root);
    ASSERT_EQ(group->ChildCount(), 1);
    EXPECT_EQ(static_cast<TestSphere*>(group->ChildAt(0))->radius.value, 4.0f);
    // A group takes a word that is not a field as the start of its children. A Cube has no
    // children, so the same word is an error.
    EXPECT_EQ(ReadFile(kV1 + "Cube { radius 4 }"), 0);
    EXPECT_EQ(FirstError(), "Unknown field \"radius\"");
}

TEST_F(NodeTest, UnknownTypeIsKeptThroughItsFieldsDeclaration) {
    // The fields declaration gives the types needed to read the values of a class the reader
    // doesn't know. What follows those values is read as children.
    ASSERT_EQ(ReadFile(kV1 + "Thing { fields [ SFFloat size, MFString names ] size 3 names [\"a\", \"b\"] Cube {} }"),
              1)
        << FirstError();
    auto* unknown = dynamic_cast<QvUnknownNode*>(root);
    ASSERT_NE(unknown, nullptr);
    EXPECT_STREQ(unknown->ClassName(), "Thing");
    EXPECT_EQ(unknown->builtIn, 0);
    QvFieldData* data = unknown->GetFieldData();
    ASSERT_EQ(data->FieldCount(), 2);
    EXPECT_EQ(static_cast<QvSFFloat*>(data->FieldObject(unknown, 0))->value, 3.0f);
    EXPECT_EQ(static_cast<QvMFString*>(data->FieldObject(unknown, 1))->count, 2);
    EXPECT_EQ(unknown->ChildCount(), 1);
}

TEST_F(NodeTest, UnknownNodeDestroysTheNodesItsFieldsCreated) {
    ASSERT_EQ(
        ReadFile(kV1 + "Thing { fields [ SFNode child, MFNode more ] child Cube {} more [ Cube {}, Sphere {} ] }"), 1)
        << FirstError();
    // One cube is held by the single node field and one by the list; both must go when the unknown
    // node is destroyed.
    EXPECT_EQ(TestCube::nodeClass.liveCount, 2);
    Reset();
    EXPECT_EQ(TestCube::nodeClass.liveCount, 0);
    EXPECT_EQ(TestSphere::nodeClass.liveCount, 0);
}

TEST_F(NodeTest, BadFieldsDeclarationIsAnError) {
    EXPECT_EQ(ReadFile(kV1 + "Thing { fields [ SFNothing size ] }"), 0);
    EXPECT_EQ(FirstError(), "Unable to parse field specifications for node");
    log.Clear();
    // Without a declaration the types of the values are unknown, so the whole node is refused.
    EXPECT_EQ(ReadFile(kV1 + "Thing { size 3 }"), 0);
    EXPECT_EQ(FirstError(), "Unknown class \"Thing\"");
}

TEST_F(NodeTest, BuiltInNodeIgnoresAFieldsDeclaration) {
    ASSERT_EQ(ReadFile(kV1 + "Cube { fields [ SFFloat width, SFFloat extra ] width 7 }"), 1) << FirstError();
    EXPECT_EQ(static_cast<TestCube*>(root)->width.value, 7.0f);
    // The declared extra field is not added: the class keeps its own three fields.
    EXPECT_EQ(root->GetFieldData()->FieldCount(), 3);
}

TEST_F(NodeTest, GroupWithoutFieldsReadsOnlyChildren) {
    ASSERT_EQ(ReadFile(kV1 + "Group { Cube {} Sphere {} }"), 1);
    EXPECT_EQ(static_cast<QvGroup*>(root)->ChildCount(), 2);
}

TEST_F(NodeTest, ReleasingTheLastReferenceDestroysTheChildren) {
    ASSERT_EQ(ReadFile(kV1 + "Separator { DEF C Cube {} Separator { USE C } }"), 1);
    auto* outer = static_cast<QvGroup*>(root);
    QvNode* cube = outer->ChildAt(0);
    // The two references come from the outer separator and, through USE, from the inner one.
    EXPECT_EQ(cube->refCount, 2);
    EXPECT_NE(cube->statusFlags & NODE_USED_BY_USE, 0);
    // A root fresh from the reader has no reference yet, so this pair takes the count from 0 to 1
    // and back, and that destroys the tree.
    outer->AddRef();
    outer->Release();
    root = nullptr;
    EXPECT_EQ(TestCube::nodeClass.liveCount, 0);
    EXPECT_EQ(TestSeparator::nodeClass.liveCount, 0);
}

TEST_F(NodeTest, EnumValuesAreRegisteredOncePerClass) {
    ASSERT_EQ(ReadFile(kV1 + "Separator { AllFields {} AllFields_brl_ext { style SOLID } }"), 1) << FirstError();
    const QvFieldData* data = static_cast<QvGroup*>(root)->ChildAt(0)->GetFieldData();
    int count = 0;
    const int* values = nullptr;
    const QvAtom* names = nullptr;
    data->GetEnumValues(" Part ", count, values, names);
    // Both nodes belong to one class. Registering the values again for the second would give 8
    // here.
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(names[3].Text(), "ALL");
    EXPECT_EQ(values[3], 7);
    // A missing enum sets the count to 0 and clears the pointer that the previous call had filled
    // in.
    data->GetEnumValues("Missing", count, values, names);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(values, nullptr);
}

}  // namespace
