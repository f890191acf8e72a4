/*
 * Tests the reader's small building blocks: interned atoms, the text buffer with inline storage,
 * the pointer array and the hash table. The atom table is global, so its tests share a fixture
 * that frees it afterwards; the other containers are local to their test. The hash table is
 * checked against std::map with repeatable random steps.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>

#include "qvatom.h"
#include "qvhashtable.h"
#include "qvptrarray.h"
#include "qvreader.h"
#include "qvtext.h"

namespace {

class QvAtomTest : public ::testing::Test {
protected:
    // Atoms and their text pointers belong to the table, so none may be kept from one test to the
    // next.
    void TearDown() override { QvAtom::FreeTable(); }
};

TEST_F(QvAtomTest, SameTextSameAtomAndCaseMatters) {
    QvAtom a = QvAtom::Intern("Separator");
    // A copy at another address shows that interning goes by characters, not by pointer.
    std::string copy = "Separator";
    EXPECT_EQ(a, QvAtom::Intern(copy.c_str()));
    EXPECT_EQ(a.Text(), QvAtom::Intern(copy.c_str()).Text());
    EXPECT_NE(a, QvAtom::Intern("separator"));
    EXPECT_EQ(QvAtom::Intern(""), QvAtom::EmptyAtom());
    EXPECT_EQ(QvAtom::Is(a, "Separator"), 1);
    EXPECT_EQ(QvAtom::Is(a, "Sep"), 0);
}

TEST_F(QvAtomTest, LongTextsAndManyTextsAreKept) {
    // Longer than a whole 4000-byte block, so it cannot share the ordinary space.
    const std::string longText(5000, 'x');
    QvAtom a = QvAtom::Intern(longText.c_str());
    EXPECT_EQ(a, QvAtom::Intern(longText.c_str()));
    EXPECT_EQ(std::string(a.Text()), longText);
    // Enough names to fill several 4000-byte blocks.
    for (int i = 0; i < 2000; ++i) QvAtom::Intern(("name" + std::to_string(i)).c_str());
    // An early name must still be readable after later blocks were added.
    EXPECT_STREQ(QvAtom::Intern("name7").Text(), "name7");
    EXPECT_EQ(QvAtom::Intern("name1999"), QvAtom::Intern("name1999"));
}

TEST_F(QvAtomTest, FreeTableStartsANewTable) {
    QvAtom::Intern("before");
    QvAtom::FreeTable();
    // The first atom is not kept for comparison, as its text went with the old table.
    QvAtom after = QvAtom::Intern("before");
    EXPECT_STREQ(after.Text(), "before");
    EXPECT_TRUE(QvAtom::EmptyAtom().IsEmpty());
}

TEST(QvText, MovesBetweenInlineAndHeapBuffers) {
    QvText t;
    // 31 characters plus the terminator need 32 bytes and go to the heap; 30 characters need 31
    // and fit inline again.
    t.Assign(std::string(31, 'a').c_str());
    EXPECT_FALSE(t.IsInline());
    EXPECT_EQ(t.capacity, 32);
    t.Assign(std::string(30, 'b').c_str());
    EXPECT_TRUE(t.IsInline());
    EXPECT_EQ(t.Length(), 30);
    t.Assign("hello world");
    // The source lies inside the buffer being overwritten, so Assign has to cope with overlap.
    // Nine characters remain, and appending 100 gives the 109 below.
    t.Assign(t.text + 2);
    EXPECT_STREQ(t.text, "llo world");
    t.Append(std::string(100, 'c').c_str());
    EXPECT_EQ(t.Length(), 109);
    EXPECT_EQ(t.Equals(("llo world" + std::string(100, 'c')).c_str()), 1);
    EXPECT_EQ(t.Differs("x"), 1);
    t.Clear();
    EXPECT_TRUE(t.IsInline());
    EXPECT_STREQ(t.text, "");
}

TEST(QvText, NamesEqualTreatsNullAsEmpty) {
    EXPECT_EQ(NamesEqual(nullptr, ""), 1);
    EXPECT_EQ(NamesEqual(nullptr, "a"), 0);
    EXPECT_EQ(NamesEqual("a", "a"), 1);
    EXPECT_EQ(NamesEqual("a", "A"), 0);
}

TEST(QvPtrArray, GrowsByDoublingFromFour) {
    QvPtrArray array;
    int items[5];
    for (int& item : items) array.Append(&item);
    EXPECT_EQ(array.count, 5);
    // The fifth item exceeds the first capacity of 4, which doubles to 8.
    EXPECT_EQ(array.capacity, 8);
    EXPECT_EQ(array.IndexOf(&items[3]), 3);
    array.RemoveAt(1);
    // Removal closes the gap: the item at 3 moves to 2.
    EXPECT_EQ(array.IndexOf(&items[3]), 2);
    EXPECT_EQ(array.IndexOf(&items[1]), -1);
}

// Random insertions and removals, checked against a map after each step: removal moves back
// the entries of a run and every key stays found.
TEST(QvHashTable, AgreesWithAMapThroughInsertionsAndRemovals) {
    // Only the addresses serve as keys; the ints are not read.
    static int objects[300];
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        QvHashTable<const int*, int, QvAddressKeys> table;
        std::map<const int*, int> model;
        const int pool = seed % 2 ? 300 : 40;  // many keys, or a few inserted and removed often
        for (int step = 0; step < 4000; ++step) {
            const int* key = &objects[random() % pool];
            if (random() % 3 == 0) {
                EXPECT_EQ(table.Remove(key), model.erase(key) == 1) << seed << " " << step;
            } else {
                // Insert returns a reference to the value and adds the key if it is absent, so a
                // repeated key is overwritten and the count stays, as in the map.
                table.Insert(key) = step;
                model[key] = step;
            }
            ASSERT_EQ(table.Count(), model.size()) << seed << " " << step;
        }
        // All 300 keys are tried even when the pool was 40, so keys 40 to 299 must then be
        // reported as absent.
        for (int i = 0; i < 300; ++i) {
            const auto it = model.find(&objects[i]);
            const int* value = table.Find(&objects[i]);
            ASSERT_EQ(value != nullptr, it != model.end()) << seed << " " << i;
            if (value) EXPECT_EQ(*value, it->second);
        }
        table.Clear();
        EXPECT_EQ(table.Find(&objects[0]), nullptr);
    }
}

TEST(QvHashTable, TextKeysMatchByTextAndAddedValuesStartEmpty) {
    QvHashTable<const char*, int, QvTextKeys> table;
    EXPECT_EQ(table.Find("Box"), nullptr);
    // A new int value starts at 0, which is what the returned reference shows before anything is
    // stored.
    EXPECT_EQ(table.Insert("Box"), 0);
    table.Insert("Box") = 7;
    const std::string copy = "Box";
    ASSERT_NE(table.Find(copy.c_str()), nullptr);
    EXPECT_EQ(*table.Find(copy.c_str()), 7);
    EXPECT_EQ(table.Find("box"), nullptr);
    EXPECT_TRUE(table.Remove(copy.c_str()));
    EXPECT_FALSE(table.Remove("Box"));
    EXPECT_EQ(table.Count(), 0u);
}

}  // namespace
