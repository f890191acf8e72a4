// A hash table kept in one array of entries (open addressing, linear probing, removal by moving
// the entries after it back), so that an entry costs no allocation of its own. Keys are pointers
// or texts the caller keeps alive; the null key marks a free slot. The array doubles when it is
// three quarters full and is made on the first insertion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

template <class Key, class Value, class Traits>
class QvHashTable {
public:
    struct Entry {
        Key key{};
        Value value{};
    };

    const Value* Find(Key key) const {
        if (slots.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & Mask()) {
            const Entry& e = slots[i];
            if (!e.key) return nullptr;
            if (Traits::Equal(e.key, key)) return &e.value;
        }
    }
    Value* Find(Key key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }

    // The value of the key, a value-initialised one added when the key is new.
    Value& Insert(Key key) {
        if ((count + 1) * 4 > slots.size() * 3) Grow();
        size_t i = Home(key);
        for (; slots[i].key; i = (i + 1) & Mask())
            if (Traits::Equal(slots[i].key, key)) return slots[i].value;
        slots[i].key = key;
        slots[i].value = Value{};
        ++count;
        return slots[i].value;
    }

    bool Remove(Key key) {
        if (slots.empty()) return false;
        size_t hole = Home(key);
        for (;; hole = (hole + 1) & Mask()) {
            if (!slots[hole].key) return false;
            if (Traits::Equal(slots[hole].key, key)) break;
        }
        // Entries after the hole whose home does not lie in (hole, here] move into it.
        for (size_t here = (hole + 1) & Mask(); slots[here].key; here = (here + 1) & Mask()) {
            const size_t home = Home(slots[here].key);
            if (((here - home) & Mask()) >= ((here - hole) & Mask())) {
                slots[hole] = slots[here];
                hole = here;
            }
        }
        slots[hole] = Entry{};
        --count;
        return true;
    }

    size_t Count() const { return count; }
    void Clear() {
        slots.clear();
        slots.shrink_to_fit();
        count = 0;
    }

private:
    size_t Mask() const { return slots.size() - 1; }
    size_t Home(Key key) const { return Traits::Hash(key) & Mask(); }

    void Grow() {
        std::vector<Entry> old(slots.empty() ? 16 : 2 * slots.size());
        old.swap(slots);
        for (const Entry& e : old)
            if (e.key) {
                size_t i = Home(e.key);
                while (slots[i].key) i = (i + 1) & Mask();
                slots[i] = e;
            }
    }

    std::vector<Entry> slots;
    size_t count = 0;
};

// Keys by text (interned texts most often share their address).
struct QvTextKeys {
    static size_t Hash(const char* key) { return std::hash<std::string_view>{}(key); }
    static bool Equal(const char* a, const char* b) { return a == b || std::strcmp(a, b) == 0; }
};

// Keys by address.
struct QvAddressKeys {
    static size_t Hash(const void* key) {
        const uint64_t bits = reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(bits >> 32);
    }
    static bool Equal(const void* a, const void* b) { return a == b; }
};
