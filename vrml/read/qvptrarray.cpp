#include "qvptrarray.h"

QvPtrArray::~QvPtrArray()
{
    delete[] items;
}

void QvPtrArray::Grow(int n)
{
    int grown = capacity == 0 ? 4 : capacity;
    while (grown < n)
        grown *= 2;
    if (grown == capacity)
        return;
    void** larger = new void*[grown];
    for (int i = 0; i < count; ++i)
        larger[i] = items[i];
    delete[] items;
    items = larger;
    capacity = grown;
}

void QvPtrArray::Append(void* item)
{
    if (count + 1 > capacity)
        Grow(count + 1);
    items[count++] = item;
}

int QvPtrArray::IndexOf(const void* item) const
{
    for (int i = 0; i < count; ++i)
        if (items[i] == item)
            return i;
    return -1;
}

void QvPtrArray::RemoveAt(int index)
{
    if (index < 0 || index >= count)
        return;
    for (int i = index; i + 1 < count; ++i)
        items[i] = items[i + 1];
    --count;
}
