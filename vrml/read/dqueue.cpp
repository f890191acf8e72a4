/*
 * Implements the doubly linked queue over its public front, back and count. Both push methods link
 * a new node at one end, and the pops undo that. FindLink scans from the front and feeds
 * RemoveItem, which takes links out through Unlink. Every change must keep two things true: front
 * and back are both null or both set, and count equals the number of links.
 */
#include "dqueue.h"

#include <new>

namespace {

void FreeLink(CyDQueueLink* link)
{
    link->item = nullptr;
    link->next = nullptr;
    link->previous = nullptr;
    delete link;
}

}  // namespace

CyDQueue::~CyDQueue()
{
    FreeLinks();
}

void CyDQueue::FreeLinks()
{
    CyDQueueLink* link = front;
    while (link) {
        CyDQueueLink* next = link->next;
        FreeLink(link);
        link = next;
    }
    front = back = nullptr;
    count = 0;
}

// Returns 1, or -1 when no link can be allocated, in which case the queue is unchanged.
int CyDQueue::PushFront(void* item)
{
    auto* link = new (std::nothrow) CyDQueueLink{item, front, nullptr};
    if (!link)
        return -1;
    if (front)
        front->previous = link;
    else
        back = link;
    front = link;
    ++count;
    return 1;
}

int CyDQueue::PushBack(void* item)
{
    auto* link = new (std::nothrow) CyDQueueLink{item, nullptr, back};
    if (!link)
        return -1;
    if (back)
        back->next = link;
    else
        front = link;
    back = link;
    ++count;
    return 1;
}

void* CyDQueue::PopFront()
{
    if (!front) {
        count = 0;
        return nullptr;
    }
    CyDQueueLink* link = front;
    void* item = link->item;
    front = link->next;
    // When the last link goes, back must be cleared too, or it would point at freed memory.
    if (front)
        front->previous = nullptr;
    else
        back = nullptr;
    FreeLink(link);
    --count;
    return item;
}

void* CyDQueue::PopBack()
{
    if (!back) {
        count = 0;
        return nullptr;
    }
    CyDQueueLink* link = back;
    void* item = link->item;
    back = link->previous;
    if (back)
        back->next = nullptr;
    else
        front = nullptr;
    FreeLink(link);
    --count;
    return item;
}

CyDQueueLink* CyDQueue::FindLink(const void* item) const
{
    for (CyDQueueLink* link = front; link; link = link->next)
        if (link->item == item)
            return link;
    return nullptr;
}

// The ends go through the pops, which move front or back; a link in the middle has both
// neighbours, so neither pointer needs a null test.
void CyDQueue::Unlink(CyDQueueLink* link)
{
    if (link == front) {
        PopFront();
    } else if (link == back) {
        PopBack();
    } else {
        link->previous->next = link->next;
        link->next->previous = link->previous;
        FreeLink(link);
        --count;
    }
}

// Removes every link that holds the item, searching from the front again after each removal. The
// result is 1 or 0, not the number removed.
int CyDQueue::RemoveItem(const void* item)
{
    int removed = 0;
    while (CyDQueueLink* link = FindLink(item)) {
        Unlink(link);
        removed = 1;
    }
    return removed;
}

void CyDQueue::Clear()
{
    while (count > 0)
        PopFront();
}

CyDQueue& CyDQueue::Assign(const CyDQueue& other)
{
    if (&other == this)
        return *this;
    FreeLinks();
    // A link that cannot be allocated skips its item; the queue stays consistent.
    for (CyDQueueLink* link = other.front; link; link = link->next)
        PushBack(link->item);
    return *this;
}

// A position of zero or less gives the front item, one past the end null.
void* CyDQueue::ItemAt(int position) const
{
    CyDQueueLink* link = front;
    for (int i = 0; link && i < position; ++i)
        link = link->next;
    return link ? link->item : nullptr;
}
