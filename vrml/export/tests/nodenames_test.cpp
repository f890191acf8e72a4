/*
 * Checks how host node names become names that are legal and unique in the output. LegalName maps
 * a single name without any table, while UniqueName also records what it hands out, so its answer
 * depends on the calls made before it on the same table. NamePrePass walks a node tree from its
 * root and gives each node such a name, which NodeName then finds by node pointer. The first tests
 * use the table alone; the NodeNamePrePass tests build a scene through the export fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "exportfixture.h"
#include "nodenametable.h"

namespace {
struct LegalRow {
    std::string host;
    std::string legal;
};
}  // namespace

TEST(NodeNames, LegalNames) {
    // Replacement works byte by byte, so the two UTF-8 bytes of an accented letter give two
    // underscores. A leading digit is replaced and not prefixed, an empty name becomes a single
    // underscore, and 300 characters are cut to 255.
    const LegalRow rows[] = {
        {"2nd Floor", "_nd_Floor"},
        {"a.b", "a_b"},
        {"", "_"},
        {"Box+1", "Box_1"},
        {"say \"hi\"", "say__hi_"},
        {"a'b\\c{d}e,f[g]h#i", "a_b_c_d_e_f_g_h_i"},
        {"caf\xc3\xa9", "caf__"},
        {"tab\there", "tab_here"},
        {"Box01", "Box01"},
        {"f(x) | g", "f_x____g"},
        {std::string(300, 'x'), std::string(255, 'x')},
    };
    for (const LegalRow& r : rows) EXPECT_EQ(NodeNameTable::LegalName(r.host.c_str()), r.legal) << r.host;
}

TEST(NodeNames, DuplicatesGetTheSuffixSequence) {
    NodeNameTable table;
    // The second use gets "_0", and later ones get "_0" followed by a plain count without padding,
    // so "_09" is followed by "_010".
    const char* expected[] = {"Box01",    "Box01_0",  "Box01_01", "Box01_02", "Box01_03",  "Box01_04", "Box01_05",
                              "Box01_06", "Box01_07", "Box01_08", "Box01_09", "Box01_010", "Box01_011"};
    for (const char* name : expected) EXPECT_STREQ(table.UniqueName("Box01"), name);
    // A taken name that already carries a suffix continues the sequence of its base and gets no
    // second suffix. The base had reached 011, hence 012.
    EXPECT_STREQ(table.UniqueName("Box01_07"), "Box01_012");
    EXPECT_STREQ(table.UniqueName("Other"), "Other");
}

TEST(NodeNames, ManyDuplicatesAndLongNamesStayUniqueAndBounded) {
    NodeNameTable table;
    std::set<std::string> seen;
    for (int i = 0; i < 3000; ++i) ASSERT_TRUE(seen.insert(table.UniqueName("Same")).second) << i;
    // The name already fills all 255 characters, so a suffix fits only if it replaces part of the
    // tail, and the results must still differ.
    std::string longName(255, 'y');
    for (int i = 0; i < 50; ++i) {
        std::string name = table.UniqueName(longName.c_str());
        EXPECT_LE(name.size(), 255u);
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
    // Forty nines exceed every built-in integer type, so the count has to be carried digit by
    // digit: the nines turn to zeros and a 1 appears in front.
    std::string nines = "Box_0" + std::string(40, '9');
    table.UniqueName(nines.c_str());
    EXPECT_EQ(std::string(table.UniqueName(nines.c_str())), "Box_01" + std::string(40, '0'));
}

// The writer adds these suffixes to node names; a node of such a name never meets another's.
TEST(NodeNames, SuffixesTheWriterAddsAreReserved) {
    NodeNameTable table;
    // A reserved ending costs the name a "_0" even on its first use. "_form" is reserved only when
    // digits follow, so "Blob_form" and "Blob_formX" pass unchanged, while "_form3" is caught
    // although nothing precedes the ending.
    const std::pair<const char*, const char*> rows[] = {
        {"Cam", "Cam"},
        {"Cam_Animated", "Cam_Animated_0"},
        {"Lamp_TopLevel", "Lamp_TopLevel_0"},
        {"Mesh_FACES", "Mesh_FACES_0"},
        {"Mesh_TEXCO", "Mesh_TEXCO_0"},
        {"Blob_form12", "Blob_form12_0"},
        {"Blob_form", "Blob_form"},
        {"Blob_formX", "Blob_formX"},
        {"_form3", "_form3_0"},
    };
    for (auto [name, unique] : rows) EXPECT_STREQ(table.UniqueName(name), unique) << name;
}

TEST(NodeNames, ManyEqualNamesAreMadeUniqueInTurn) {
    NodeNameTable table;
    std::set<std::string> seen;
    for (int i = 0; i < 8000; ++i) {
        std::string name = table.UniqueName("Same");
        ASSERT_TRUE(seen.insert(name).second) << name;
        ASSERT_EQ(name, i == 0 ? "Same" : i == 1 ? "Same_0" : "Same_0" + std::to_string(i - 1));
    }
    // A name given explicitly in the middle of the sequence is stepped over.
    EXPECT_STREQ(table.UniqueName("Other_05"), "Other_05");
    // "Other" itself is still free after "Other_05" was given, so the run starts with the bare
    // name and jumps from 04 to 06.
    for (const char* expected : {"Other", "Other_0", "Other_01", "Other_02", "Other_03", "Other_04", "Other_06"})
        EXPECT_STREQ(table.UniqueName("Other"), expected);
}

TEST(NodeNames, Buckets) {
    EXPECT_EQ(NodeNameTable::NameBucket("a"), 97u);
    // The hash multiplies by 31 and adds the next character: 97 * 31 + 98 is 3105, which leaves
    // 102 modulo 1001.
    EXPECT_EQ(NodeNameTable::NameBucket("ab"), (97u * 31u + 98u) % 1001u);
    // The byte counts as a signed char, so it enters the hash as -1 and not as 255.
    EXPECT_EQ(NodeNameTable::NameBucket("\xff"), static_cast<uint32_t>(-1) % 1001u);
    // The address is divided by 4 before the modulo: 4008 gives 1002, which leaves 1.
    EXPECT_EQ(NodeNameTable::NodeBucket(reinterpret_cast<INode*>(4 * 1002)), 1u);
}

using NodeNamePrePass = ExportTest;

TEST_F(NodeNamePrePass, NamesTheWholeTreeDepthFirst) {
    INode* a = Add(new TestGeom(), "Box01");
    // The child is reached before its parent's next sibling and takes "Box01_0". The node really
    // called "Box01_0" comes later and has to move on to "Box01_01"; a breadth-first walk would
    // give other names.
    INode* child = Add(new TestGeom(), "Box01", a);
    INode* b = Add(new TestGeom(), "Box01_0");
    INode* e1 = Add(new TestGeom(), "");
    INode* e2 = Add(new TestGeom(), "");
    INode* digit = Add(new TestGeom(), "2nd Floor");
    NodeNameTable table;
    INode* root = ip->RootNode();
    root->SetNodeName("Scene Root");
    table.NamePrePass(root);
    EXPECT_STREQ(table.NodeName(root), "Scene_Root");
    EXPECT_STREQ(table.NodeName(a), "Box01");
    EXPECT_STREQ(table.NodeName(child), "Box01_0");
    EXPECT_STREQ(table.NodeName(b), "Box01_01");
    EXPECT_STREQ(table.NodeName(e1), "_");
    EXPECT_STREQ(table.NodeName(e2), "__0");
    EXPECT_STREQ(table.NodeName(digit), "_nd_Floor");
    INode outside;
    EXPECT_EQ(table.NodeName(&outside), nullptr);
    // A second pass keeps the names given.
    table.NamePrePass(root);
    EXPECT_STREQ(table.NodeName(child), "Box01_0");
    ip->ReleaseTempNode(root);
}

// Past the first buckets' fill, several times over: every node is still found under its name.
TEST_F(NodeNamePrePass, ALargeSceneKeepsEveryNodesName) {
    // This makes twelve nodes for each bucket on average. Half of them share the name "Same", and
    // every third is a child of the node before it, so the suffixes and the tree walk are tested
    // along with the growth.
    constexpr int kCount = 3 * 2 * NodeNameTable::kBuckets * 2;
    std::vector<INode*> added;
    for (int i = 0; i < kCount; ++i)
        added.push_back(Add(new TestGeom(), i % 2 ? "Same" : ("Part" + std::to_string(i)).c_str(),
                            i % 3 == 2 ? added[i - 1] : nullptr));
    NodeNameTable table;
    INode* root = ip->RootNode();
    table.NamePrePass(root);
    std::set<std::string> names;
    for (int i = 0; i < kCount; ++i) {
        const char* name = table.NodeName(added[i]);
        ASSERT_NE(name, nullptr) << i;
        EXPECT_TRUE(names.insert(name).second) << name;
        if (i % 2 == 0) EXPECT_EQ(name, "Part" + std::to_string(i));
    }
    table.NamePrePass(root);
    EXPECT_STREQ(table.NodeName(added[1]), "Same");
    INode outside;
    EXPECT_EQ(table.NodeName(&outside), nullptr);
    ip->ReleaseTempNode(root);
}
