/*
 * Maps a pair of integer key and name to an untyped pointer, using an array of buckets with linked
 * chains. The key alone picks the bucket, and the name is compared along the chain. Names and
 * values are stored as bare pointers: removing or clearing entries frees neither, so a table that
 * owns its texts needs FreeValues before Clear or destruction.
 */
#include "qvhashtable.h"

#include <cstring>
#include <vector>

namespace {

bool SameName(const char* a, const char* b) {
    // A null name matches only another null name, and strcmp never sees null.
    if (!a || !b) return a == b;
    return a == b || std::strcmp(a, b) == 0;
}

char* CopyText(const void* value) {
    if (!value) return nullptr;
    const char* text = static_cast<const char*>(value);
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

}  // namespace

// At least one bucket is made, so the modulo in Bucket never divides by zero.
QvHashTable::QvHashTable(int count) : bucketCount(count > 0 ? count : 1), buckets(new Entry*[bucketCount]()) {}

// Values are duplicated as zero-terminated texts, so both tables can free their own; the names
// stay shared.
QvHashTable::QvHashTable(const QvHashTable& other) : QvHashTable(other.bucketCount) {
    for (int i = 0; i < other.bucketCount; ++i)
        for (Entry* e = other.buckets[i]; e; e = e->next) Put(e->key, e->name, CopyText(e->value));
}

// Shares the value pointers with the source, so FreeValues may run on only one of the two tables.
QvHashTable* QvHashTable::CopyEntries(const QvHashTable& other) {
    auto* copy = new QvHashTable(other.bucketCount);
    for (int i = 0; i < other.bucketCount; ++i)
        for (Entry* e = other.buckets[i]; e; e = e->next) copy->Put(e->key, e->name, e->value);
    return copy;
}

QvHashTable::~QvHashTable() {
    Clear();
    delete[] buckets;
}

QvHashTable::Entry** QvHashTable::Bucket(int32_t key) const {
    // The unsigned casts keep negative keys in range: key -1 with 7 buckets gives index 3.
    return &buckets[static_cast<uint32_t>(key) % static_cast<uint32_t>(bucketCount)];
}

QvHashTable::Entry* QvHashTable::Find(int32_t key, const char* name) const {
    for (Entry* e = *Bucket(key); e; e = e->next)
        if (e->key == key && SameName(e->name, name)) return e;
    return nullptr;
}

int QvHashTable::Put(int32_t key, const char* name, void* value) {
    Entry** link = Bucket(key);
    for (; *link; link = &(*link)->next)
        if ((*link)->key == key && SameName((*link)->name, name)) {
            (*link)->value = value;
            return 0;
        }
    *link = new Entry{key, name, value, nullptr};
    // Chains average at most two entries: one bucket grows to 3 at the third entry, then to 7 at
    // the seventh.
    if (++entryCount > 2 * bucketCount) Grow();
    return 1;
}

// Twice the buckets; every chain keeps its order.
void QvHashTable::Grow() {
    Entry** old = buckets;
    const int oldCount = bucketCount;
    bucketCount = 2 * oldCount + 1;
    buckets = new Entry*[bucketCount]();
    // Each tail points at the link where its new chain ends, so appending needs no walk.
    std::vector<Entry**> tails(static_cast<size_t>(bucketCount));
    for (int i = 0; i < bucketCount; ++i) tails[i] = &buckets[i];
    for (int i = 0; i < oldCount; ++i)
        for (Entry* e = old[i]; e;) {
            Entry* next = e->next;
            e->next = nullptr;
            // Bucket already works on the new array here, since both members were replaced above.
            Entry**& tail = tails[Bucket(e->key) - buckets];
            *tail = e;
            tail = &e->next;
            e = next;
        }
    delete[] old;
}

int QvHashTable::Get(int32_t key, const char* name, void*& value) const {
    if (Entry* e = Find(key, name)) {
        value = e->value;
        return 1;
    }
    // A miss also yields null, so only the return value tells it from a stored null.
    value = nullptr;
    return 0;
}

int QvHashTable::Remove(int32_t key, const char* name) {
    for (Entry** link = Bucket(key); *link; link = &(*link)->next) {
        Entry* e = *link;
        if (e->key == key && SameName(e->name, name)) {
            *link = e->next;
            delete e;
            --entryCount;
            return 1;
        }
    }
    return 0;
}

void QvHashTable::FreeValues() {
    for (int i = 0; i < bucketCount; ++i)
        for (Entry* e = buckets[i]; e; e = e->next) {
            // Values must come from new char[] and belong to one entry each; nulling them makes a
            // repeated call harmless.
            delete[] static_cast<char*>(e->value);
            e->value = nullptr;
        }
}

void QvHashTable::VisitValues(void (*visit)(void* value)) const {
    for (int i = 0; i < bucketCount; ++i)
        for (Entry* e = buckets[i]; e; e = e->next) visit(e->value);
}

void QvHashTable::Clear() {
    for (int i = 0; i < bucketCount; ++i) {
        Entry* e = buckets[i];
        while (e) {
            Entry* next = e->next;
            delete e;
            e = next;
        }
        // The bucket array stays at its grown size, ready for new entries.
        buckets[i] = nullptr;
    }
    entryCount = 0;
}
