#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qvatom.h"
#include "qvhashtable.h"
#include "qvptrarray.h"
#include "qvreader.h"
#include "qvtext.h"

namespace {

class QvAtomTest : public ::testing::Test {
protected:
    void TearDown() override { QvAtom::FreeTable(); }
};

TEST_F(QvAtomTest, SameTextSameAtomAndCaseMatters)
{
    QvAtom a = QvAtom::Intern("Separator");
    std::string copy = "Separator";
    EXPECT_EQ(a, QvAtom::Intern(copy.c_str()));
    EXPECT_EQ(a.Text(), QvAtom::Intern(copy.c_str()).Text());
    EXPECT_NE(a, QvAtom::Intern("separator"));
    EXPECT_EQ(QvAtom::Intern(""), QvAtom::EmptyAtom());
    EXPECT_EQ(QvAtom::Is(a, "Separator"), 1);
    EXPECT_EQ(QvAtom::Is(a, "Sep"), 0);
}

TEST_F(QvAtomTest, LongTextsAndManyTextsAreKept)
{
    const std::string longText(5000, 'x');
    QvAtom a = QvAtom::Intern(longText.c_str());
    EXPECT_EQ(a, QvAtom::Intern(longText.c_str()));
    EXPECT_EQ(std::string(a.Text()), longText);
    // Enough names to fill several 4000-byte blocks.
    for (int i = 0; i < 2000; ++i)
        QvAtom::Intern(("name" + std::to_string(i)).c_str());
    EXPECT_STREQ(QvAtom::Intern("name7").Text(), "name7");
    EXPECT_EQ(QvAtom::Intern("name1999"), QvAtom::Intern("name1999"));
}

TEST_F(QvAtomTest, FreeTableStartsANewTable)
{
    QvAtom::Intern("before");
    QvAtom::FreeTable();
    QvAtom after = QvAtom::Intern("before");
    EXPECT_STREQ(after.Text(), "before");
    EXPECT_TRUE(QvAtom::EmptyAtom().IsEmpty());
}

TEST(QvText, MovesBetweenInlineAndHeapBuffers)
{
    QvText t;
    t.Assign(std::string(31, 'a').c_str());
    EXPECT_FALSE(t.IsInline());
    EXPECT_EQ(t.capacity, 32);
    t.Assign(std::string(30, 'b').c_str());
    EXPECT_TRUE(t.IsInline());
    EXPECT_EQ(t.Length(), 30);
    t.Assign("hello world");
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

TEST(QvText, NamesEqualTreatsNullAsEmpty)
{
    EXPECT_EQ(NamesEqual(nullptr, ""), 1);
    EXPECT_EQ(NamesEqual(nullptr, "a"), 0);
    EXPECT_EQ(NamesEqual("a", "a"), 1);
    EXPECT_EQ(NamesEqual("a", "A"), 0);
}

TEST(QvPtrArray, GrowsByDoublingFromFour)
{
    QvPtrArray array;
    int items[5];
    for (int& item : items)
        array.Append(&item);
    EXPECT_EQ(array.count, 5);
    EXPECT_EQ(array.capacity, 8);
    EXPECT_EQ(array.IndexOf(&items[3]), 3);
    array.RemoveAt(1);
    EXPECT_EQ(array.IndexOf(&items[3]), 2);
    EXPECT_EQ(array.IndexOf(&items[1]), -1);
}

TEST(QvHashTable, NamesWithCollidingHashesStayApart)
{
    ASSERT_EQ(QvReader::HashName("aaaa"), QvReader::HashName("baaA"));
    QvHashTable table(251);
    int first, second;
    const int32_t key = QvReader::HashName("aaaa");
    EXPECT_EQ(table.Put(key, "aaaa", &first), 1);
    EXPECT_EQ(table.Put(key, "baaA", &second), 1);
    void* value = nullptr;
    ASSERT_EQ(table.Get(key, "aaaa", value), 1);
    EXPECT_EQ(value, &first);
    ASSERT_EQ(table.Get(key, "baaA", value), 1);
    EXPECT_EQ(value, &second);
    EXPECT_EQ(table.Put(key, "aaaa", &second), 0);
    EXPECT_EQ(table.Get(key + 1, "aaaa", value), 0);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(table.Remove(key, "aaaa"), 1);
    EXPECT_EQ(table.Get(key, "aaaa", value), 0);
}

TEST(QvHashTable, CopyDuplicatesTextValues)
{
    QvHashTable table(251);
    char* text = new char[6];
    std::strcpy(text, "value");
    table.Put(7, text);
    QvHashTable copy(table);
    void* value = nullptr;
    ASSERT_EQ(copy.Get(7, value), 1);
    EXPECT_NE(value, text);
    EXPECT_STREQ(static_cast<char*>(value), "value");
    copy.FreeValues();
    table.FreeValues();
}

}  // namespace
