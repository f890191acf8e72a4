// A growable array of pointers in the read arena; the owner appends (Grow, then store at count).
// It frees the array, never the items.
#pragma once

class QvPtrArray {
public:
    QvPtrArray() = default;
    ~QvPtrArray();
    QvPtrArray(const QvPtrArray&) = delete;
    QvPtrArray& operator=(const QvPtrArray&) = delete;

    void Grow(int n);
    void Append(void* item);
    int IndexOf(const void* item) const;
    void RemoveAt(int index);

    void** items = nullptr;
    int count = 0;
    int capacity = 0;
};
