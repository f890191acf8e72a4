/*
 * Checks the reading of whole files: which node becomes the root, how DEF and USE share nodes,
 * what each bad statement reports, and how nodes are freed. ReadFile opens a new reader and so
 * starts without definitions; tests of what carries over call SetInput on the same reader and
 * ReadVrmlFile again. The fixture's root is destroyed by Reset, so a test that wants to keep a
 * node sets root to null or takes a reference first. PROTO, ROUTE and IS go through hooks, which
 * the tests at the end replace with small classes of their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "qvprotohooks.h"
#include "readerfixture.h"

namespace {

using StatementsTest = ReaderFixture;

TEST_F(StatementsTest, RootsOfAVrml1File) {
    ASSERT_EQ(ReadFile(kV1 + "Separator { Cube {} }"), 1);
    EXPECT_EQ(root->NodeClass(), &TestSeparator::nodeClass);
    EXPECT_EQ(static_cast<QvGroup*>(root)->ChildCount(), 1);

    // A single node is the root itself, but two statements need a node to hold them, and in
    // version 1.0 the reader makes a Separator for that.
    ASSERT_EQ(ReadFile(kV1 + "Cube {}\nSphere {}\n"), 1);
    ASSERT_EQ(root->NodeClass(), &TestSeparator::nodeClass);
    auto* group = static_cast<QvGroup*>(root);
    ASSERT_EQ(group->ChildCount(), 2);
    EXPECT_EQ(group->ChildAt(1)->NodeClass(), &TestSphere::nodeClass);

    ASSERT_EQ(ReadFile(kV1 + "Cube {}"), 1);
    EXPECT_EQ(root->NodeClass(), &TestCube::nodeClass);
}

TEST_F(StatementsTest, RootsOfAVrml2FileAreAGroup) {
    ASSERT_EQ(ReadFile(kV2 + "Shape { geometry Box {} }\n"), 1);
    ASSERT_EQ(root->NodeClass(), &TestGroup2::nodeClass);
    auto* group = static_cast<TestGroup2*>(root);
    ASSERT_EQ(group->children.count, 1);
    // created is 1 for a node written out in place and 0 for one that comes from USE, as the next
    // file shows.
    EXPECT_EQ(group->children.values[0].created, 1);
    EXPECT_EQ(group->children.values[0].node->NodeClass(), &TestShape2::nodeClass);

    ASSERT_EQ(ReadFile(kV2 + "DEF B Box {} Shape { geometry USE B } USE B\n"), 1);
    group = static_cast<TestGroup2*>(root);
    ASSERT_EQ(group->children.count, 3);
    EXPECT_EQ(group->children.values[2].node, group->children.values[0].node);
    EXPECT_EQ(group->children.values[2].created, 0);
    EXPECT_EQ(static_cast<TestShape2*>(group->children.values[1].node)->geometry.value.created, 0);

    // A statement that ends the input is the root itself.
    ASSERT_EQ(ReadFile(kV2 + "DEF B Box {}\nTransform { children USE B }"), 1);
    // These two are the Box and the Transform, held by the group around both; the Transform's own
    // list has just B.
    EXPECT_EQ(static_cast<TestGroup2*>(root)->children.count, 2);
}

TEST_F(StatementsTest, ExtensionNamesWithAndWithoutSuffixMakeOneClass) {
    ASSERT_EQ(ReadFile(kV1 + "AllFields {} AllFields_brl_ext {}\n"), 1);
    auto* group = static_cast<QvGroup*>(root);
    EXPECT_EQ(group->ChildAt(0)->NodeClass(), group->ChildAt(1)->NodeClass());
    // Names are compared with case, so this is neither of the two accepted spellings.
    EXPECT_EQ(ReadFile(kV1 + "allfields {}"), 0);
    EXPECT_EQ(FirstError(), "Unknown class \"allfields\"");
}

// One file that must fail, the message without its prefix, and the end of the entry after it. The
// line number there is padded to three places.
struct ErrorCase {
    std::string file;
    std::string error;
    std::string line;
};

TEST_F(StatementsTest, StatementErrors) {
    const ErrorCase cases[] = {
        {kV1 + "USE nothing", "Unknown reference \"nothing\"", "   Line   2"},
        {kV1 + "Cube {} }", "Extra characters ('}') found in input", "   Line   2"},
        {kV1 + "\n42", "Extra characters ('4') found in input", "   Line   3"},
        {kV1 + "Cube {}\n\n12", "Extra characters ('1') found in input", "   Line   4"},
        {kV1 + "Cube ( }", "Expected '{'; got '('", "   Line   2"},
        {kV1 + "Cube", "Expected '{'; got EOF", "   Line   2"},
        {kV1 + "Cube { width 1 ", "Expected '}'; got EOF", "   Line   2"},
        {kV1 + "Cube { width 1 ]", "Expected '}'; got ']'", "   Line   2"},
        {kV1 + "DEF", "Premature end of file after DEF", "   Line   2"},
        {kV1 + "DEF \"\" Cube {}", "No name given after DEF", "   Line   2"},
        {kV1 + "DEF a {}", "Invalid definition of a", "   Line   2"},
        {kV1 + "USE", "Premature end of file after USE", "   Line   2"},
        {kV1 + "Widget {}", "Unknown class \"Widget\"", "   Line   2"},
        {kV2 + "Widget {}", "Unknown class \"Widget\"", "   Line   2"},
        {kV2 + "PROTO P [] {}", "Unable to parse PROTO statement", "   Line   2"},
        {kV2 + "EXTERNPROTO P [] \"x\"", "Unable to parse EXTERNPROTO statement", "   Line   2"},
        {kV2 + "ROUTE a.b TO c.d", "Unable to parse ROUTE statement", "   Line   2"},
        {kV2 + "Shape { ROUTE a.b TO c.d }", "Unable to parse ROUTE statement", "   Line   2"},
    };
    for (const ErrorCase& c : cases) {
        log.Clear();
        // Makes the first report of each case the first of an import again.
        BeginImportMessages(&log);
        EXPECT_EQ(ReadFile(c.file), 0) << c.file;
        EXPECT_EQ(FirstError(), c.error) << c.file;
        if (!c.error.empty()) {
            ASSERT_GE(log.Entries().size(), 2u) << c.file;
            EXPECT_EQ(log.Entries()[1].text, "   File: main.wrl" + c.line) << c.file;
        }
    }
}

TEST_F(StatementsTest, UseAfterTheEndOfFileIsAPrematureEnd) {
    // The open Separator lacks its brace too, but the missing name after USE is met first and is
    // the error reported.
    EXPECT_EQ(ReadFile(kV1 + "Separator { USE"), 0);
    EXPECT_EQ(FirstError(), "Premature end of file after USE");
}

TEST_F(StatementsTest, UseRules) {
    // A field value may name nothing: a null value without a message.
    ASSERT_EQ(ReadFile(kV2 + "Shape { geometry USE missing }"), 1);
    // The same unknown name as a statement of its own is an error, as the "USE nothing" case above
    // shows.
    EXPECT_TRUE(log.Entries().empty());
    auto* shape = static_cast<TestShape2*>(static_cast<TestGroup2*>(root)->children.values[0].node);
    EXPECT_EQ(shape->geometry.value.node, nullptr);

    // USE inside its own DEF: a null child without a message.
    ASSERT_EQ(ReadFile(kV1 + "DEF S Separator { USE S }"), 1);
    EXPECT_TRUE(log.Entries().empty());
    // The null is not stored as a child, so the Separator does not end up holding itself.
    EXPECT_EQ(static_cast<QvGroup*>(root)->ChildCount(), 0);

    // A later DEF of the same name wins.
    ASSERT_EQ(ReadFile(kV1 + "Separator { DEF C Cube { width 1 } DEF C Cube { width 2 } USE C }"), 1);
    auto* group = static_cast<QvGroup*>(root);
    ASSERT_EQ(group->ChildCount(), 3);
    // Both are the Cube of width 2; the first Cube stays a child but can no longer be reached by
    // name.
    EXPECT_EQ(group->ChildAt(2), group->ChildAt(1));

    // Inside its own DEF body, a USE after a DEF of the same name is that inner definition.
    ASSERT_EQ(ReadFile(kV1 + "DEF S Separator { DEF S Cube { } USE S }"), 1);
    group = static_cast<QvGroup*>(root);
    ASSERT_EQ(group->ChildCount(), 2);
    EXPECT_EQ(group->ChildAt(1), group->ChildAt(0));
}

TEST_F(StatementsTest, AUseOfANodeDestroyedWithItsFileFindsNothing) {
    // The bad width makes the read fail after OLD has been defined, so its node is destroyed while
    // the reader lives on.
    Open(kV1 + "Separator { DEF OLD Separator { Cube { } } Cube { width x } }");
    ASSERT_EQ(ReadVrmlFile(*reader, root), 0);
    DestroyUnowned(root);
    root = nullptr;
    log.Clear();
    // The new nodes are of the same sizes, so one may take the destroyed node's address.
    const std::string second = kV1 + "Separator { DEF NEW Separator { Cube { } } USE OLD }";
    // The same reader goes on, with whatever definitions it still has. A leftover entry for OLD
    // could point at the new node and let this USE succeed, which is why the test demands the
    // error.
    reader->SetInput(second.data(), second.size());
    EXPECT_EQ(ReadVrmlFile(*reader, root), 0);
    EXPECT_EQ(FirstError(), "Unknown reference \"OLD\"");
}

// Each node holds the one before it: freeing the last frees them all, without recursion.
TEST_F(StatementsTest, ALongChainOfUsesIsFreedWithoutRecursion) {
    std::string file = kV1 + "Separator {\nDEF N0 Cube { }\n";
    // The outer Separator holds all these nodes as well, so each but the last has two holders and
    // goes when both have let go.
    for (int i = 1; i <= 100000; ++i)
        file += "DEF N" + std::to_string(i) + " Separator { USE N" + std::to_string(i - 1) + " }\n";
    ASSERT_EQ(ReadFile(file + "}\n"), 1) << FirstError();
    EXPECT_EQ(static_cast<QvGroup*>(root)->ChildCount(), 100001);
    Reset();
    // The Cube is N0, the innermost node, let go only when N1 is destroyed. A count of 0 therefore
    // shows that the chain was freed down to its start.
    EXPECT_EQ(TestCube::nodeClass.liveCount, 0);
}

TEST_F(StatementsTest, NamesWithCollidingHashesAreDifferentDefinitions) {
    // Makes sure the two names still collide; with another hash function the rest of the test
    // would prove nothing.
    ASSERT_EQ(QvReader::HashName("aaaa"), QvReader::HashName("baaA"));
    ASSERT_EQ(ReadFile(kV1 + "Separator { DEF aaaa Cube {} DEF baaA Sphere {} USE aaaa USE baaA }"), 1);
    auto* group = static_cast<QvGroup*>(root);
    ASSERT_EQ(group->ChildCount(), 4);
    EXPECT_EQ(group->ChildAt(2), group->ChildAt(0));
    EXPECT_EQ(group->ChildAt(3), group->ChildAt(1));
}

TEST_F(StatementsTest, AfterReadRunsForEveryStatementThatYieldsTheNode) {
    ASSERT_EQ(ReadFile(kV1 + "Separator { DEF C Cube {} USE C USE C }"), 1);
    // One call for the DEF and one for each of the two USE statements, all on the same node.
    EXPECT_EQ(static_cast<TestCube*>(static_cast<QvGroup*>(root)->ChildAt(0))->afterReads, 3);
}

TEST_F(StatementsTest, ScriptIsSkippedAndTheNextStatementTakesItsPlace) {
    // The Box inside the Script's field is skipped along with it, so the one child is the Box that
    // follows.
    ASSERT_EQ(ReadFile(kV2 + "DEF S Script { url \"x.js\" field SFNode n Box {} } Box {}"), 1) << FirstError();
    ASSERT_EQ(static_cast<TestGroup2*>(root)->children.count, 1);
    EXPECT_EQ(static_cast<TestGroup2*>(root)->children.values[0].node->NodeClass(), &TestBox2::nodeClass);
    // Here nothing follows the Script, and it must leave neither a child nor an error.
    ASSERT_EQ(ReadFile(kV2 + "Box {} Script { }"), 1) << FirstError();
    EXPECT_EQ(static_cast<TestGroup2*>(root)->children.count, 1);
    ASSERT_EQ(ReadFile(kV2 + "Transform { children [ Script {} Box {} ] }"), 1) << FirstError();
}

TEST_F(StatementsTest, FailedFileFreesItsNodesOnce) {
    // The second statement fails: the group made for both, holding the first node, is freed once.
    const std::string files[] = {
        kV1 + "Cube {} Sphere { radius x }",
        kV1 + "Cube {} Sphere {} Cube { width",
        kV2 + "Box {} Box {} Box { size 1",
        kV2 + "Box {} Shape { geometry Box { size x } }",
    };
    for (const std::string& file : files) {
        EXPECT_EQ(ReadFile(file), 0) << file;
        EXPECT_EQ(root, nullptr) << file;
        // The counts belong to the node classes and not to the reader, so a node leaked by one
        // file would also show in the files after it. The group around the statements is not
        // counted.
        EXPECT_EQ(TestCube::nodeClass.liveCount + TestSphere::nodeClass.liveCount + TestBox2::nodeClass.liveCount +
                      TestShape2::nodeClass.liveCount,
                  0)
            << file;
    }
}

TEST_F(StatementsTest, FailedFileLeavesNoDefinitionOfItsNodes) {
    Open(kV1 + "DEF A Cube {} Sphere { radius x }");
    EXPECT_EQ(ReadVrmlFile(*reader, root), 0);
    // The next file of the same import sees no trace of the destroyed node.
    text = kV1 + "USE A";
    // The reader was given a pointer into the text, so after text is assigned anew it must get its
    // input again before it reads on.
    reader->SetInput(text.data(), text.size());
    log.Clear();
    EXPECT_EQ(ReadVrmlFile(*reader, root), 0);
    EXPECT_EQ(FirstError(), "Unknown reference \"A\"");
}

TEST_F(StatementsTest, DefinitionsSurviveFromFileToFile) {
    Open(kV1 + "DEF A Cube { width 9 }");
    ASSERT_EQ(ReadVrmlFile(*reader, root), 1);
    QvNode* first = root;
    // Takes the Cube away from the fixture, so that the next root can be stored without this node
    // being destroyed as the old one.
    root = nullptr;
    text = kV1 + "Separator { USE A }";
    reader->SetInput(text.data(), text.size());
    ASSERT_EQ(ReadVrmlFile(*reader, root), 1);
    EXPECT_EQ(static_cast<QvGroup*>(root)->ChildAt(0), first);
    // The Separator is about to be destroyed and would take the Cube with it. This reference keeps
    // the Cube alive until the Release below, after a new reader has read its own A.
    first->AddRef();
    Reset();
    Open(kV1 + "DEF A Cube {}");
    ASSERT_EQ(ReadVrmlFile(*reader, root), 1);
    first->Release();
    first = root;
    first->AddRef();
    root = nullptr;

    // A file that only names an earlier node gets a root of its own around it.
    for (const std::string& header : {kV1, kV2}) {
        text = header + "USE A";
        reader->SetInput(text.data(), text.size());
        ASSERT_EQ(ReadVrmlFile(*reader, root), 1) << header;
        // The caller destroys the root it gets. If that were the earlier node itself, ending this
        // file would put an end to a node of another one.
        EXPECT_NE(root, first) << header;
        DestroyUnowned(root);
        root = nullptr;
    }
    // The one reference left is the test's own: both roots gave theirs back when destroyed, and
    // the definition of A holds none.
    EXPECT_EQ(first->refCount, 1);
    first->Release();
}

TEST_F(StatementsTest, DeepNestingIsAReadErrorNotACrash) {
    // With the limit of 200 named in the message this gives 250 levels, well past it.
    const int depth = QvReader::kMaxNodeDepth + 50;
    std::string v1 = kV1;
    for (int i = 0; i < depth; ++i) v1 += "Separator {";
    EXPECT_EQ(ReadFile(v1), 0);
    EXPECT_EQ(FirstError(), "Nodes nested more than 200 levels deep");

    std::string v2 = kV2;
    // Here the nodes nest through a field value and not as direct children, and that way in must
    // be counted as well.
    for (int i = 0; i < depth; ++i) v2 += "Transform { children ";
    log.Clear();
    EXPECT_EQ(ReadFile(v2), 0);
    EXPECT_EQ(FirstError(), "Nodes nested more than 200 levels deep");

    std::string fine = kV1;
    // Exactly 200 levels are still accepted; the error begins with the next one.
    for (int i = 0; i < QvReader::kMaxNodeDepth; ++i) fine += "Separator {";
    fine += std::string(QvReader::kMaxNodeDepth, '}');
    EXPECT_EQ(ReadFile(fine), 1) << FirstError();
}

// A stand-in for the PROTO machinery: counts the calls that reach it.
class CountingHooks : public QvProtoHooks {
public:
    int ReadProto(QvReader& r) override {
        ++calls;
        // The three items after the word PROTO are the name, the bracketed interface and the body
        // in braces. Skipping stops at the first item that fails, and the result is then 0.
        return r.SkipItem() && r.SkipItem() && r.SkipItem();
    }
    int ReadExternProto(QvReader&) override { return 0; }
    int ReadRoute(QvReader& r) override {
        ++calls;
        // For "ROUTE a.b TO c.d" the three items are a.b, TO and c.d.
        return r.SkipItem() && r.SkipItem() && r.SkipItem();
    }
    QvNode* InstantiateProto(QvReader&, QvAtom type, int& depth) override {
        depth = 0;
        // The name is fixed here and not learned from ReadProto, which skips the statement. The
        // reader then reads the braces after MyBox into the node returned, so its size gets 1 2 3.
        return QvAtom::Is(type, "MyBox") ? new TestBox2 : nullptr;
    }
    int ReadIsMapping(QvReader&, const char*) override { return 0; }
    void EndIsMapping(QvReader&, int) override {}
    int ResolveRoutes(QvReader&) override { return 1; }
    void CloseProtoScopeAt(QvReader&, int) override {}
    // ReadProto and ReadRoute alone add to it, so the file below with one of each gives 2.
    int calls = 0;
};

TEST_F(StatementsTest, ProtoAndRouteStatementsGoThroughTheHooks) {
    CountingHooks hooks;
    Open(kV2 + "PROTO MyBox [ ] { Box {} }\nROUTE a.b TO c.d\nMyBox { size 1 2 3 }\n");
    // Must come after Open, which makes a new reader without hooks each time.
    reader->SetProtoHooks(&hooks);
    ASSERT_EQ(ReadVrmlFile(*reader, root), 1) << FirstError();
    EXPECT_EQ(hooks.calls, 2);
    // The PROTO and ROUTE statements leave no child; the one child is the MyBox node.
    ASSERT_EQ(static_cast<TestGroup2*>(root)->children.count, 1);
    auto* box = static_cast<TestBox2*>(static_cast<TestGroup2*>(root)->children.values[0].node);
    EXPECT_EQ(box->NodeClass(), &TestBox2::nodeClass);
    EXPECT_EQ(box->size.value[2], 3.0f);

    // Below version 2.0 the words are type names like any other.
    Open(kV1 + "ROUTE {}");
    reader->SetProtoHooks(&hooks);
    EXPECT_EQ(ReadVrmlFile(*reader, root), 0);
    EXPECT_EQ(FirstError(), "Unknown class \"ROUTE\"");
}

// IS mapping as the PROTO machinery does it: the value is read from a replayed text.
class MappingHooks : public CountingHooks {
public:
    // Returns -1 on an error, 0 if the value stands in the file as usual, and otherwise the replay
    // level. For "size IS boxSize" it reads IS and the name, then starts the replay, and the
    // field's value is read as 4 5 6.
    int ReadIsMapping(QvReader& r, const char* typeName) override {
        QvText word;
        if (!r.ReadWord(word)) return -1;
        if (!word.Equals("IS")) {
            // Without this the first word of an ordinary value would be lost to the field.
            r.PutBackToken(word.text);
            return 0;
        }
        QvAtom target;
        // The name is read to move past it but not looked up, so boxSize and where both give the
        // same text. Any type but SFVec3f is refused.
        if (!r.ReadName(target, 1) || std::string(typeName) != "SFVec3f") return -1;
        r.BeginReplay("4 5 6");
        return r.replayNesting;
    }
    // Ends the replay begun in ReadIsMapping, so that reading goes on in the file behind the
    // mapped name. Without it the closing brace of the node would not be found.
    void EndIsMapping(QvReader& r, int) override { r.EndReplay(); }
};

TEST_F(StatementsTest, FieldValuesComeFromTheReplayOfAnIsMapping) {
    MappingHooks hooks;
    Open(kV2 + "Box { size IS boxSize } Transform { translation IS where }");
    reader->SetProtoHooks(&hooks);
    ASSERT_EQ(ReadVrmlFile(*reader, root), 1) << FirstError();
    auto* group = static_cast<TestGroup2*>(root);
    // Index 2 is the last number of the replayed text and index 0 the first, hence 6 here and 4
    // below.
    EXPECT_EQ(static_cast<TestBox2*>(group->children.values[0].node)->size.value[2], 6.0f);
    EXPECT_EQ(static_cast<TestTransform2*>(group->children.values[1].node)->translation.value[0], 4.0f);
}

TEST_F(StatementsTest, NodeDictionaryComplainsAboutAMissingName) {
    // The address is made up and there is no node behind it, so it must not be followed, only
    // printed: 0x10 appears as "node 10".
    RemoveNodeName(reinterpret_cast<QvNode*>(0x10), QvAtom::Intern("ghost"));
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "VRML error: Name \"ghost\" (node 10) is not in dictionary");
}

}  // namespace
