// A chained hash table with integer keys. An entry may also carry the name its key was made
// from; lookups with a name match only that name, so two names whose hashes collide stay two
// keys. The buckets double once there are more than two entries per bucket, so a table of any
// size stays fast. The table does not own its values unless its owner says so (FreeValues).
#pragma once

#include <cstdint>

class QvHashTable {
public:
    explicit QvHashTable(int bucketCount);
    // Copies every entry in chain order; each value becomes a heap copy of it as a text.
    QvHashTable(const QvHashTable& other);
    // Copies every entry in chain order with the same values (a table of nodes).
    static QvHashTable* CopyEntries(const QvHashTable& other);
    ~QvHashTable();
    QvHashTable& operator=(const QvHashTable&) = delete;

    // `name` is the text the key was hashed from (kept by address, not owned), or null.
    int Put(int32_t key, const char* name, void* value);
    int Get(int32_t key, const char* name, void*& value) const;
    int Remove(int32_t key, const char* name);
    void FreeValues();
    void VisitValues(void (*visit)(void* value)) const;
    void Clear();

    int Put(int32_t key, void* value) { return Put(key, nullptr, value); }
    int Get(int32_t key, void*& value) const { return Get(key, nullptr, value); }

    int bucketCount;

private:
    struct Entry {
        int32_t key;
        const char* name;
        void* value;
        Entry* next;
    };
    Entry** Bucket(int32_t key) const;
    Entry* Find(int32_t key, const char* name) const;
    void Grow();

    Entry** buckets;
    int entryCount = 0;
};
