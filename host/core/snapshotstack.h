// Snapshots of lists that a call walks while its callees may change them (dependents notified,
// listeners called). Every snapshot of one element type lives on one stack per thread: a call that
// nests inside another's walk pushes its snapshot above and drops it when it returns, so once the
// stack has grown to the deepest nesting no snapshot allocates.
#pragma once

#include <cstddef>
#include <vector>

template <class T>
class Snapshot {
public:
    Snapshot() : items(Stack()), base(items.size()) {}
    ~Snapshot() { items.resize(base); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // Only the newest snapshot of the thread may grow.
    void Add(const T& item) { items.push_back(item); }
    std::size_t Size() const { return items.size() - base; }
    // By value: a nested snapshot may move the stack.
    T At(std::size_t i) const { return items[base + i]; }
    bool Contains(const T& item) const {
        for (std::size_t i = base; i < items.size(); ++i)
            if (items[i] == item) return true;
        return false;
    }

private:
    static std::vector<T>& Stack() {
        thread_local std::vector<T> stack;
        return stack;
    }
    std::vector<T>& items;
    std::size_t base;
};
