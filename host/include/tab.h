// A growable table of plain values. Positions outside the table are never written: Insert
// clamps its position, Delete its range.
#pragma once

#include <algorithm>
#include <vector>

template <typename T>
class Tab {
public:
    int Count() const { return static_cast<int>(items.size()); }
    void SetCount(int n) { items.resize(n < 0 ? 0 : n); }
    void ZeroCount() { items.clear(); }
    void Resize(int n) { items.reserve(n < 0 ? 0 : n); }
    void Shrink() { items.shrink_to_fit(); }

    T& operator[](int i) { return items[i]; }
    const T& operator[](int i) const { return items[i]; }
    T* Addr(int i) { return items.data() + i; }

    // Appends n values from el; returns the index of the first.
    int Append(int n, const T* el) {
        int at = Count();
        items.insert(items.end(), el, el + n);
        return at;
    }
    // Inserts n values from el before position at; returns the position used.
    int Insert(int at, int n, const T* el) {
        at = std::clamp(at, 0, Count());
        items.insert(items.begin() + at, el, el + n);
        return at;
    }
    // Removes up to num values from start; returns the new count.
    int Delete(int start, int num) {
        if (start >= 0 && start < Count() && num > 0)
            items.erase(items.begin() + start, items.begin() + std::min(start + num, Count()));
        return Count();
    }
    // Sorts by a comparison that returns <0, 0 or >0, as qsort's does.
    void Sort(int (*compare)(const T*, const T*)) {
        std::sort(items.begin(), items.end(),
                  [compare](const T& a, const T& b) { return compare(&a, &b) < 0; });
    }

private:
    std::vector<T> items;
};
