/*
 * Grows a pointer array in the read arena by doubling, and closes the gap of a removed item by
 * shifting the rest, so the order is kept.
 */
#include "qvptrarray.h"

#include "qvarena.h"

QvPtrArray::~QvPtrArray() {
    qvarena::Free(items, sizeof(void*) * static_cast<size_t>(capacity));
}

void QvPtrArray::Grow(int n) {
    // Asked for 5 with a capacity of 4 this gives 8; a request that already fits resizes nothing.
    int grown = capacity == 0 ? 4 : capacity;
    while (grown < n) grown *= 2;
    if (grown == capacity) return;
    items = static_cast<void**>(qvarena::Resize(items, sizeof(void*) * static_cast<size_t>(capacity),
                                                sizeof(void*) * static_cast<size_t>(grown)));
    capacity = grown;
}

void QvPtrArray::Append(void* item) {
    if (count + 1 > capacity) Grow(count + 1);
    items[count++] = item;
}

int QvPtrArray::IndexOf(const void* item) const {
    for (int i = 0; i < count; ++i)
        if (items[i] == item) return i;
    return -1;
}

void QvPtrArray::RemoveAt(int index) {
    if (index < 0 || index >= count) return;
    for (int i = index; i + 1 < count; ++i) items[i] = items[i + 1];
    --count;
}
