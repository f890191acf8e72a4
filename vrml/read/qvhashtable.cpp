#include "qvhashtable.h"

#include <cstring>

namespace {

bool SameName(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    return a == b || std::strcmp(a, b) == 0;
}

char* CopyText(const void* value)
{
    if (!value)
        return nullptr;
    const char* text = static_cast<const char*>(value);
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

}  // namespace

QvHashTable::QvHashTable(int count) : bucketCount(count > 0 ? count : 1), buckets(new Entry*[bucketCount]())
{
}

QvHashTable::QvHashTable(const QvHashTable& other) : QvHashTable(other.bucketCount)
{
    for (int i = 0; i < other.bucketCount; ++i)
        for (Entry* e = other.buckets[i]; e; e = e->next)
            Put(e->key, e->name, CopyText(e->value));
}

QvHashTable* QvHashTable::CopyEntries(const QvHashTable& other)
{
    auto* copy = new QvHashTable(other.bucketCount);
    for (int i = 0; i < other.bucketCount; ++i)
        for (Entry* e = other.buckets[i]; e; e = e->next)
            copy->Put(e->key, e->name, e->value);
    return copy;
}

QvHashTable::~QvHashTable()
{
    Clear();
    delete[] buckets;
}

QvHashTable::Entry** QvHashTable::Bucket(int32_t key) const
{
    return &buckets[static_cast<uint32_t>(key) % static_cast<uint32_t>(bucketCount)];
}

QvHashTable::Entry* QvHashTable::Find(int32_t key, const char* name) const
{
    for (Entry* e = *Bucket(key); e; e = e->next)
        if (e->key == key && SameName(e->name, name))
            return e;
    return nullptr;
}

int QvHashTable::Put(int32_t key, const char* name, void* value)
{
    if (Entry* e = Find(key, name)) {
        e->value = value;
        return 0;
    }
    Entry** link = Bucket(key);
    while (*link)
        link = &(*link)->next;
    *link = new Entry{key, name, value, nullptr};
    return 1;
}

int QvHashTable::Get(int32_t key, const char* name, void*& value) const
{
    if (Entry* e = Find(key, name)) {
        value = e->value;
        return 1;
    }
    value = nullptr;
    return 0;
}

int QvHashTable::Remove(int32_t key, const char* name)
{
    for (Entry** link = Bucket(key); *link; link = &(*link)->next) {
        Entry* e = *link;
        if (e->key == key && SameName(e->name, name)) {
            *link = e->next;
            delete e;
            return 1;
        }
    }
    return 0;
}

void QvHashTable::FreeValues()
{
    for (int i = 0; i < bucketCount; ++i)
        for (Entry* e = buckets[i]; e; e = e->next) {
            delete[] static_cast<char*>(e->value);
            e->value = nullptr;
        }
}

void QvHashTable::VisitValues(void (*visit)(void* value)) const
{
    for (int i = 0; i < bucketCount; ++i)
        for (Entry* e = buckets[i]; e; e = e->next)
            visit(e->value);
}

void QvHashTable::Clear()
{
    for (int i = 0; i < bucketCount; ++i) {
        Entry* e = buckets[i];
        while (e) {
            Entry* next = e->next;
            delete e;
            e = next;
        }
        buckets[i] = nullptr;
    }
}
