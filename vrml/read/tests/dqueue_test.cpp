/*
 * Tests a doubly linked queue that stores item pointers: pushing and popping at both ends,
 * removal, lookup by index and copying. After changes the tests call ExpectConsistent, which
 * checks the links and the count against each other.
 */
#include <gtest/gtest.h>

#include "dqueue.h"

namespace {

// Three distinct addresses to queue; their values do not matter.
int a, b, c;

void ExpectConsistent(const CyDQueue& q)
{
    EXPECT_EQ(q.front == nullptr, q.count == 0);
    EXPECT_EQ(q.back == nullptr, q.count == 0);
    int n = 0;
    const CyDQueueLink* last = nullptr;
    for (const CyDQueueLink* l = q.front; l; l = l->next) {
        // One forward walk checks both directions, as each link must point back at the one just
        // visited. For an empty queue last stays null, which is also what back must be.
        EXPECT_EQ(l->previous, last);
        last = l;
        ++n;
    }
    EXPECT_EQ(n, q.count);
    EXPECT_EQ(last, q.back);
}

TEST(CyDQueue, PopsFromBothEndsAndStaysConsistent)
{
    CyDQueue q;
    EXPECT_EQ(q.PopFront(), nullptr);
    EXPECT_EQ(q.PopBack(), nullptr);
    EXPECT_EQ(q.count, 0);
    EXPECT_EQ(q.PushBack(&b), 1);
    EXPECT_EQ(q.PushFront(&a), 1);
    EXPECT_EQ(q.PushBack(&c), 1);
    ExpectConsistent(q);
    EXPECT_EQ(q.PopFront(), &a);
    EXPECT_EQ(q.PopBack(), &c);
    ExpectConsistent(q);
    EXPECT_EQ(q.PopFront(), &b);
    EXPECT_EQ(q.front, nullptr);
    EXPECT_EQ(q.back, nullptr);
    ExpectConsistent(q);
}

TEST(CyDQueue, RemoveItemTakesEveryLinkOfTheItem)
{
    CyDQueue q;
    q.PushBack(&a);
    q.PushBack(&b);
    q.PushBack(&a);
    q.PushBack(&c);
    q.PushBack(&a);
    // One call takes out all three links of a from a b a c a and returns 1; with none left it
    // returns 0.
    EXPECT_EQ(q.RemoveItem(&a), 1);
    EXPECT_EQ(q.count, 2);
    EXPECT_EQ(q.ItemAt(0), &b);
    EXPECT_EQ(q.ItemAt(1), &c);
    EXPECT_EQ(q.RemoveItem(&a), 0);
    ExpectConsistent(q);
}

TEST(CyDQueue, ItemAtCountsFromTheFront)
{
    CyDQueue q;
    EXPECT_EQ(q.ItemAt(0), nullptr);
    q.PushBack(&a);
    EXPECT_EQ(q.ItemAt(0), &a);
    EXPECT_EQ(q.ItemAt(1), nullptr);
    // A negative index gives the front item, while one past the end gives null.
    EXPECT_EQ(q.ItemAt(-3), &a);
    EXPECT_EQ(q.FindLink(&a), q.front);
    EXPECT_EQ(q.FindLink(&b), nullptr);
}

TEST(CyDQueue, AssignCopiesItemsInOrderAndLeavesTheSource)
{
    CyDQueue source, target;
    source.PushBack(&a);
    source.PushBack(&b);
    source.PushBack(&c);
    target.PushBack(&c);
    // The target's old item is replaced, not added to: the count is 3, not 4.
    target.Assign(source);
    ASSERT_EQ(target.count, 3);
    EXPECT_EQ(target.ItemAt(0), &a);
    EXPECT_EQ(target.ItemAt(2), &c);
    EXPECT_EQ(source.count, 3);
    ExpectConsistent(target);
    target.Clear();
    EXPECT_EQ(target.count, 0);
    ExpectConsistent(target);
}

}  // namespace
