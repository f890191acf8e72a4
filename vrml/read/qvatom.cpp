#include "qvatom.h"

#include <cstring>

struct QvAtomEntry {
    const char* text;
    int32_t hash;
    QvAtomEntry* next;
};

namespace {

constexpr int kBucketCount = 1999;
constexpr size_t kBlockSize = 4000;

struct TextBlock {
    TextBlock* next;
    size_t freePosition;
    size_t freeBytes;
    char bytes[kBlockSize];
};

struct AtomTable {
    QvAtomEntry* buckets[kBucketCount] = {};
    TextBlock* blocks = nullptr;   // newest first
};

AtomTable* table = nullptr;
const QvAtomEntry emptyEntry{"", 0, nullptr};

int32_t AtomHash(const char* text)
{
    uint32_t hash = 0;
    int shift = 0;
    for (const char* p = text; *p; ++p) {
        int32_t c = static_cast<int8_t>(*p);
        hash ^= static_cast<uint32_t>(c) << shift;
        shift += 5;
        if (shift > 24)
            shift -= 24;
    }
    return static_cast<int32_t>(hash);
}

const char* StoreText(const char* text, size_t size)
{
    if (size >= kBlockSize) {
        char* copy = new char[size];
        std::memcpy(copy, text, size);
        return copy;
    }
    TextBlock* block = table->blocks;
    if (!block || block->freeBytes < size) {
        block = new TextBlock;
        block->next = table->blocks;
        block->freePosition = 0;
        block->freeBytes = kBlockSize;
        table->blocks = block;
    }
    char* place = block->bytes + block->freePosition;
    std::memcpy(place, text, size);
    block->freePosition += size;
    block->freeBytes -= size;
    return place;
}

}  // namespace

QvAtom::QvAtom() : entry(&emptyEntry) {}

const char* QvAtom::Text() const
{
    return entry->text;
}

void QvAtom::InitTable()
{
    if (!table)
        table = new AtomTable;
}

void QvAtom::FreeTable()
{
    if (!table)
        return;
    for (QvAtomEntry* head : table->buckets) {
        while (head) {
            QvAtomEntry* next = head->next;
            if (std::strlen(head->text) + 1 >= kBlockSize)
                delete[] head->text;
            delete head;
            head = next;
        }
    }
    while (TextBlock* block = table->blocks) {
        table->blocks = block->next;
        delete block;
    }
    delete table;
    table = nullptr;
}

QvAtom QvAtom::EmptyAtom()
{
    return QvAtom(&emptyEntry);
}

QvAtom QvAtom::Intern(const char* text)
{
    if (!text || !*text)
        return EmptyAtom();
    InitTable();
    const int32_t hash = AtomHash(text);
    QvAtomEntry*& head = table->buckets[static_cast<uint32_t>(hash) % kBucketCount];
    for (QvAtomEntry* e = head; e; e = e->next)
        if (e->hash == hash && std::strcmp(e->text, text) == 0)
            return QvAtom(e);
    const char* stored = StoreText(text, std::strlen(text) + 1);
    auto* e = new QvAtomEntry{stored, hash, head};
    head = e;
    return QvAtom(e);
}

int QvAtom::Is(QvAtom atom, const char* text)
{
    return std::strcmp(atom.Text(), text ? text : "") == 0 ? 1 : 0;
}
