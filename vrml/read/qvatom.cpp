/*
 * Keeps one entry per distinct name in a chained hash table, so that an atom is just a pointer to
 * its entry. Intern looks a name up and, when it is new, copies its text into shared blocks and
 * links an entry at the front of its bucket. The table is made on first use; FreeTable takes it
 * down with its entries and texts, after which atoms other than the empty one dangle.
 */
#include "qvatom.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

struct QvAtomEntry {
    const char* text;
    size_t hash;
    QvAtomEntry* next;
};

namespace {

constexpr size_t kFirstBucketCount = 1999;
constexpr size_t kBlockSize = 4000;

struct TextBlock {
    TextBlock* next;
    size_t freePosition;
    size_t freeBytes;
    char bytes[kBlockSize];
};

// The buckets double once there are more than two atoms per bucket.
struct AtomTable {
    std::vector<QvAtomEntry*> buckets = std::vector<QvAtomEntry*>(kFirstBucketCount);
    size_t count = 0;
    TextBlock* blocks = nullptr;  // newest first

    QvAtomEntry*& Head(size_t hash) { return buckets[hash % buckets.size()]; }
    // The hash kept in the entry spares hashing the text again. next is read before the entry is
    // relinked, or the rest of the old chain would be lost.
    void Grow() {
        std::vector<QvAtomEntry*> old(2 * buckets.size() + 1);
        old.swap(buckets);
        for (QvAtomEntry* e : old)
            while (e) {
                QvAtomEntry* next = e->next;
                QvAtomEntry*& head = Head(e->hash);
                e->next = head;
                head = e;
                e = next;
            }
    }
};

AtomTable* table = nullptr;
unsigned tableSerial = 1;
const QvAtomEntry emptyEntry{"", 0, nullptr};

size_t AtomHash(const char* text, size_t length) {
    return std::hash<std::string_view>{}(std::string_view(text, length));
}

// Stores the length characters of text and a NUL after them.
const char* StoreText(const char* text, size_t length) {
    const size_t size = length + 1;
    // A name of 3999 characters or more gets an array of its own, since with its NUL it would fill
    // a block or more. FreeTable repeats this test to know which texts to delete singly.
    if (size >= kBlockSize) {
        char* copy = new char[size];
        std::memcpy(copy, text, length);
        copy[length] = '\0';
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
    std::memcpy(place, text, length);
    place[length] = '\0';
    block->freePosition += size;
    block->freeBytes -= size;
    return place;
}

}  // namespace

QvAtom::QvAtom() : entry(&emptyEntry) {}

const char* QvAtom::Text() const {
    return entry->text;
}

void QvAtom::InitTable() {
    if (!table) table = new AtomTable;
}

void QvAtom::FreeTable() {
    if (!table) return;
    for (QvAtomEntry* head : table->buckets) {
        while (head) {
            QvAtomEntry* next = head->next;
            // Texts are looked at before the blocks are deleted, because strlen reads the ones
            // that lie in a block.
            if (std::strlen(head->text) + 1 >= kBlockSize) delete[] head->text;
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
    ++tableSerial;
}

unsigned QvAtom::TableSerial() {
    return tableSerial;
}

QvAtom QvAtom::EmptyAtom() {
    return QvAtom(&emptyEntry);
}

QvAtom QvAtom::Intern(const char* text) {
    return text ? Intern(text, std::strlen(text)) : EmptyAtom();
}

QvAtom QvAtom::Intern(const char* text, size_t length) {
    if (!text || length == 0) return EmptyAtom();
    InitTable();
    const size_t hash = AtomHash(text, length);
    // The NUL check keeps "Box" from matching a stored "Boxes", whose first three characters
    // agree.
    for (QvAtomEntry* e = table->Head(hash); e; e = e->next)
        if (e->hash == hash && std::strncmp(e->text, text, length) == 0 && e->text[length] == '\0') return QvAtom(e);
    const char* stored = StoreText(text, length);
    // Growing comes before the bucket is taken, as it replaces the array that head refers into. It
    // first happens at the 3999th name, one more than 2 * 1999, and gives 3999 buckets.
    if (++table->count > 2 * table->buckets.size()) table->Grow();
    QvAtomEntry*& head = table->Head(hash);
    auto* e = new QvAtomEntry{stored, hash, head};
    head = e;
    return QvAtom(e);
}

int QvAtom::Is(QvAtom atom, const char* text) {
    return std::strcmp(atom.Text(), text ? text : "") == 0 ? 1 : 0;
}
