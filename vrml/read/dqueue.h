// The scene kit's doubly linked queue of untyped item pointers. A queue owns its links, never its
// items: whoever puts an item in frees it. Callers may walk the links front to back directly.
#pragma once

struct CyDQueueLink {
    void* item = nullptr;
    CyDQueueLink* next = nullptr;      // towards the back
    CyDQueueLink* previous = nullptr;  // towards the front
};

class CyDQueue {
public:
    CyDQueue() = default;
    ~CyDQueue();
    CyDQueue(const CyDQueue&) = delete;
    CyDQueue& operator=(const CyDQueue&) = delete;

    void FreeLinks();
    int PushFront(void* item);
    int PushBack(void* item);
    void* PopFront();
    void* PopBack();
    CyDQueueLink* FindLink(const void* item) const;
    int RemoveItem(const void* item);
    void Clear();
    CyDQueue& Assign(const CyDQueue& other);
    void* ItemAt(int position) const;

    CyDQueueLink* front = nullptr;
    CyDQueueLink* back = nullptr;
    int count = 0;

private:
    void Unlink(CyDQueueLink* link);
};
