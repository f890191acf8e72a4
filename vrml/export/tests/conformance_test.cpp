// Every file the exporter writes, over a set of awkward scenes and the options that change the
// text, passes the strict VRML 1.0 check and reads back through our own reader with the scene's
// structure: a Separator per written node under its exported name, notes as Info nodes and a
// transform in each; Coin3D reads each of them too, with the same Separators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "coinread.h"
#include "exportfixture.h"
#include "readback.h"
#include "resource.h"
#include "vrmlcheck.h"

namespace {

// Hand-written faulty texts first show that the strict checker and the read-back report errors at
// all. Then one scene of awkward names, notes, transforms and nesting is exported under four sets
// of options. After each export the expected separators are derived from the scene, with names
// asked of the same exporter, and written as indented lines. ReadSeparators and Coin's Separators
// give the same form, so each tree is compared as one string. Lookups by exported name then check
// single values.
struct BadFile {
    const char* what;
    const char* text;
};

// The separators the export must hold, one line per written node with the exporter's name for
// it, indented by nesting: a dummy with at most one child is folded into that child, which takes
// its name; a hidden node is left out, unless hidden nodes are exported, and its children take
// its place.
void ExpectSeparators(DUDUExport& exporter, INode* node, bool hidden, int depth, const char* inherited,
                      std::string& out) {
    // Only children are visited, so the scene's root gets no line of its own, just as the file's
    // outermost Separator gets none in ReadSeparators.
    for (int i = 0; i < node->ChildCount(); ++i) {
        INode* child = node->ChildNodeAt(i);
        const Object* object = child->EvalWorldState(0).obj;
        // This test comes before the hidden one, so even a hidden dummy is folded and passes on
        // its name. A dummy without children adds no line, since the recursion finds nothing.
        if (dynamic_cast<const TestDummy*>(object) && child->ChildCount() <= 1) {
            // The dummy's own name replaces an inherited one: in a chain of dummies the innermost
            // gives its name to the child. Depth stays the same, because no separator is written
            // here.
            ExpectSeparators(exporter, child, hidden, depth, exporter.NodeName(child), out);
        } else if (child->IsNodeHidden() && !hidden) {
            // Passing null drops an inherited name, so the children that move up use their own
            // names.
            ExpectSeparators(exporter, child, hidden, depth, nullptr, out);
        } else {
            // An inherited name goes to one node at most, as only a dummy with a single child
            // passes one on; deeper levels start again with null.
            out += std::string(2 * depth, ' ') + (inherited ? inherited : exporter.NodeName(child)) + "\n";
            ExpectSeparators(exporter, child, hidden, depth + 1, nullptr, out);
        }
    }
}

// The named separators of the read tree in the same form.
void ReadSeparators(const ReadBackNode& node, int depth, std::string& out) {
    for (const ReadBackNode& child : node.children) {
        // Other node types are skipped together with whatever they contain. An unnamed Separator
        // is not skipped: it leaves a line of indentation alone, which shows up in the comparison.
        if (child.type != "Separator") continue;
        out += std::string(2 * depth, ' ') + child.name + "\n";
        ReadSeparators(child, depth + 1, out);
    }
}

const ReadBackNode* FindNamed(const ReadBackNode& node, const std::string& name) {
    // The search is depth first and tests the node before its children. The result points into the
    // tree passed in, so it must not outlive that tree.
    if (node.name == name) return &node;
    for (const ReadBackNode& child : node.children)
        if (const ReadBackNode* found = FindNamed(child, name)) return found;
    return nullptr;
}

std::vector<std::string> ValuesOf(const ReadBackNode& node, const char* type) {
    std::vector<std::string> values;
    // Only direct children count, so the Translation of a nested separator is not taken for one of
    // this node.
    for (const ReadBackNode& child : node.children)
        if (child.type == type) values.push_back(child.value);
    return values;
}

// Every named separator holds exactly one translation, and at most one rotation and one scale.
void ExpectTransforms(const ReadBackNode& node, const char* what) {
    // The check starts at the children, which exempts the node first passed in, the file's
    // outermost Separator.
    for (const ReadBackNode& child : node.children) {
        if (child.type != "Separator") continue;
        EXPECT_EQ(ValuesOf(child, "Translation").size(), 1u) << what << ": " << child.name;
        EXPECT_LE(ValuesOf(child, "Rotation").size(), 1u) << what << ": " << child.name;
        EXPECT_LE(ValuesOf(child, "Scale").size(), 1u) << what << ": " << child.name;
        ExpectTransforms(child, what);
    }
}

struct AwkwardScene {
    INode* first = nullptr;      // top level, at (1, 2, 3), with an empty name
    INode* withNotes = nullptr;  // the last of the awkward names
    INode* mirrored = nullptr;   // the dummy's only child, scaled by -1 in y
};

AwkwardScene BuildAwkwardScene(ExportTest& t) {
    AwkwardScene scene;
    // Empty names and Box01 occur twice, and Box01_0 would collide with a second Box01 numbered
    // that way. The others hold spaces, a leading digit, punctuation or bytes outside ASCII.
    const char* names[] = {
        "",      "",      "2nd Floor", "with spaces", "quote\"d", "back\\slash",     "a+b", "caf\xc3\xa9",
        "Box01", "Box01", "Box01_0",   "{braces}",    "#hash",    "dots.and,commas", "[x]"};
    INode* previous = nullptr;
    for (const char* name : names) {
        previous = t.Add(new TestGeom(), name, nullptr, TransMatrix(Point3(1, 2, 3)));
        if (!scene.first) scene.first = previous;
    }
    scene.withNotes = previous;
    // Two nodes share these 300 characters, so a name cut to a shorter length must still come out
    // unique. The second sits below the last awkward name, at another level than the first.
    std::string longName(300, 'L');
    t.Add(new TestGeom(), longName.c_str(), nullptr, Matrix3());
    t.Add(new TestGeom(), longName.c_str(), previous, Matrix3());
    NoteTrack notes;
    // The keys lie 160 ticks apart, one frame each, so 160, 320 and 480 read back as frames 1, 2
    // and 3.
    notes.AddKey(160, "a \"quoted\" note with \\ and\nnew line");
    notes.AddKey(320, "{ } # [ ]");
    // A backslash in last place would escape the closing quote of the written string; the
    // read-back expects a space after it.
    notes.AddKey(480, "ends with \\");
    previous->AddNoteTrack(notes);
    INode* dummy = t.Add(new TestDummy(), "Fold Me", nullptr, TransMatrix(Point3(5, 0, 0)));
    scene.mirrored = t.Add(new TestGeom(), "folded child", dummy, ScaleMatrix(Point3(1, -1, 1)));
    INode* parent = nullptr;
    for (int depth = 0; depth < 150; ++depth) {
        // The angle is zero at depth 0 and grows by 0.01 radians a level, so the chain starts with
        // an identity matrix and every later node is turned against its parent.
        Matrix3 world = RotAngleAxisMatrix(Point3(1, 1, 0), 0.01f * depth) * TransMatrix(Point3(0, 0, float(depth)));
        parent = t.Add(new TestGeom(), "deep", parent, world);
        // Without hidden nodes this level disappears and the 79 nodes below it move up by one,
        // leaving 149 nested separators.
        if (depth == 70) parent->HideNode(1);
    }
    float nan = std::numeric_limits<float>::quiet_NaN();
    t.Add(new TestGeom(), "not a number", nullptr, TransMatrix(Point3(nan, 1, 2)));
    // The factor itself fits a float, but its square, 1e60, does not, so a careless length
    // computation would give infinity.
    t.Add(new TestGeom(), "huge", nullptr, ScaleMatrix(Point3(1e30f, 1e30f, 1e30f)));
    return scene;
}

}  // namespace

TEST(VrmlCheck, RejectsWhatReadersReject) {
    const BadFile bad[] = {
        {"empty DEF name", "#VRML V1.0 ascii\nDEF  Separator { }\n"},
        {"plus in a name", "#VRML V1.0 ascii\nDEF a+b Separator { }\n"},
        {"leading digit", "#VRML V1.0 ascii\nDEF 2a Separator { }\n"},
        {"name given twice", "#VRML V1.0 ascii\nSeparator { DEF a Info { } DEF a Info { } }\n"},
        {"quote in a string", "#VRML V1.0 ascii\nInfo { string \"say \"hi\"\" }\n"},
        {"nan", "#VRML V1.0 ascii\nTranslation { translation nan 0 0 }\n"},
        {"inf", "#VRML V1.0 ascii\nScale { scaleFactor 1 inf 1 }\n"},
        {"open brace", "#VRML V1.0 ascii\nSeparator { Info { }\n"},
        {"no header", "Separator { }\n"},
        {"unknown field", "#VRML V1.0 ascii\nShapeHints { vertexOrdering SIDEWAYS }\n"},
    };
    // An empty result means the text is correct. The check asks only for some message, not for a
    // particular one.
    for (const BadFile& b : bad) EXPECT_NE(CheckVrml(b.text), "") << b.what;
    // The accepted text holds what the bad ones lack: a name starting with an underscore, escaped
    // quotes, and a backslash kept off the closing quote by a space.
    EXPECT_EQ(CheckVrml("#VRML V1.0 ascii\n\nSeparator { DEF _0 Info { string \"a \\\"b\\\" \\\\ \" } }\n"), "");
}

// The read-back is only as strict as what it reports: the reader's own messages, from its own
// string table, and the tree of a good file.
TEST(ReadBack, ReportsTheReadersErrors) {
    const BadFile bad[] = {
        {"unknown field", "#VRML V1.0 ascii\nSeparator { Info { strin \"a\" } }\n"},
        {"unknown node", "#VRML V1.0 ascii\nSeparator { Sepratr { } }\n"},
        {"bad number", "#VRML V1.0 ascii\nTranslation { translation 1 x 3 }\n"},
        {"open brace", "#VRML V1.0 ascii\nSeparator { Info { }\n"},
        {"no header", "Separator { }\n"},
    };
    const std::string path = testing::TempDir() + "worldwriter_readback.wrl";
    for (const BadFile& b : bad) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the reader opens the path.
        std::ofstream(path, std::ios::binary) << b.text;
        const ReadBack back = ReadBackExport(path);
        ASSERT_FALSE(back.errors.empty()) << b.what;
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(back.errors[0].rfind("VRML read error: ", 0), 0u) << b.what << ": " << back.errors[0];
    }
    std::ofstream(path, std::ios::binary)
        << "#VRML V1.0 ascii\nSeparator { DEF _0 Separator { Info { string \"a \\\"b\\\"\" } "
           "Translation { translation 1 2 3 } } }\n";
    const ReadBack back = ReadBackExport(path);
    EXPECT_EQ(back.errors, std::vector<std::string>());
    EXPECT_EQ(back.Summary(), "Separator\n  Separator DEF _0\n    Info a \"b\"\n    Translation 1 2 3\n");
    std::remove(path.c_str());
}

struct OptionRow {
    const char* what;
    bool indent;
    const char* language;
    const char* precision;
    bool hidden;
};

using Conformance = ExportTest;

TEST_F(Conformance, AwkwardScenesMakeCorrectFiles) {
    // The scene is built once and exported four times, so an export that altered it would show in
    // the later rows.
    const AwkwardScene scene = BuildAwkwardScene(*this);
    ip->SetSceneFileName("C:\\a \"quoted\" folder\\scene.max");
    const OptionRow rows[] = {
        {"defaults", true, "DUDU", "4", false},
        {"flat", false, "VRML 1.0", "3", false},
        {"precise with hidden", true, "VRML 1.0", "6", true},
        {"dudu hidden", false, "DUDU", "5", true},
    };
    for (const OptionRow& r : rows) {
        int result = 0;
        std::string text = Export(
            [&](HWND d) {
                SetCheck(d, IDC_SHOW_PROGRESS, false);
                SetCheck(d, IDC_INDENT, r.indent);
                SetCheck(d, IDC_EXPORT_HIDDEN, r.hidden);
                SelectItem(d, IDC_LANGUAGE, r.language);
                SelectItem(d, IDC_PRECISION, r.precision);
            },
            &result);
        ASSERT_EQ(result, 1) << r.what;
        EXPECT_EQ(CheckVrml(text), "") << r.what;
        // This searches the whole text in lower case, names and notes included. A scene node
        // called "nano" would fail it, while the Info nodes with their capital letter do not.
        EXPECT_EQ(text.find("nan"), std::string::npos) << r.what;
        EXPECT_EQ(text.find("inf"), std::string::npos) << r.what;

        const ReadBack back = ReadBackExport(file);
        ASSERT_EQ(back.errors, std::vector<std::string>()) << r.what;
        ASSERT_EQ(back.root.type, "Separator") << r.what;
        std::string expected, read;
        ExpectSeparators(*exporter, ip->GetRootNode(), r.hidden, 0, nullptr, expected);
        ReadSeparators(back.root, 0, read);
        EXPECT_EQ(read, expected) << r.what;
        const CoinRead coin = ReadWithCoin(file);
        ASSERT_TRUE(coin.read) << r.what;
        EXPECT_EQ(coin.errors, std::vector<std::string>()) << r.what;
        EXPECT_EQ(coin.Separators(), expected) << r.what;
        ExpectTransforms(back.root, r.what);

        // The outermost Separator holds just the two header strings as direct Info children; notes
        // sit inside their own node's separator.
        const std::vector<std::string> header = ValuesOf(back.root, "Info");
        ASSERT_EQ(header.size(), 2u) << r.what;
        EXPECT_EQ(header[0], "Produced by Pelmar Orvex VRML 1.0/2.0 exporter, Version 2.01, Revision 1") << r.what;
        EXPECT_EQ(header[1].rfind("Orvex File: C:\\a \"quoted\" folder\\scene.max, Date: ", 0), 0u)
            << r.what << ": " << header[1];

        const ReadBackNode* first = FindNamed(back.root, exporter->NodeName(scene.first));
        ASSERT_NE(first, nullptr) << r.what;
        // The host's z axis points up and the file's y axis does, so (x, y, z) becomes (x, z, -y)
        // and (1, 2, 3) reads as 1 3 -2 at every precision.
        EXPECT_EQ(ValuesOf(*first, "Translation"), std::vector<std::string>{"1 3 -2"}) << r.what;
        const ReadBackNode* notes = FindNamed(back.root, exporter->NodeName(scene.withNotes));
        ASSERT_NE(notes, nullptr) << r.what;
        EXPECT_EQ(ValuesOf(*notes, "Info"),
                  (std::vector<std::string>{"frame 1: a \"quoted\" note with \\ and\nnew line", "frame 2: { } # [ ]",
                                            "frame 3: ends with \\ "}))
            << r.what;
        // The dummy was folded, so its child is found under the dummy's name.
        const ReadBackNode* folded = FindNamed(back.root, exporter->NodeName(scene.mirrored->GetParentNode()));
        ASSERT_NE(folded, nullptr) << r.what;
        // A scale of -1 in y mirrors the mesh and reverses the winding of its faces, which the
        // hint has to declare.
        EXPECT_EQ(ValuesOf(*folded, "ShapeHints"), std::vector<std::string>{"CLOCKWISE"}) << r.what;
    }
}
