// Interned names. Two names are equal exactly when their atoms are the same entry, so the
// reader compares names by identity. The table lives for one import (FreeTable at its end);
// the empty name is a fixed atom that survives the table.
#pragma once

#include <cstddef>
#include <cstdint>

struct QvAtomEntry;

class QvAtom {
public:
    QvAtom();

    static QvAtom Intern(const char* text);
    // The same for the first length characters of text, which hold no NUL.
    static QvAtom Intern(const char* text, size_t length);
    static QvAtom EmptyAtom();
    static int Is(QvAtom atom, const char* text);
    static void InitTable();
    static void FreeTable();
    // Changes each time the table is freed: atoms taken under another serial are gone.
    static unsigned TableSerial();

    const char* Text() const;
    bool IsEmpty() const { return Text()[0] == '\0'; }
    bool operator==(const QvAtom& other) const { return entry == other.entry; }
    bool operator!=(const QvAtom& other) const { return entry != other.entry; }

private:
    explicit QvAtom(const QvAtomEntry* e) : entry(e) {}
    const QvAtomEntry* entry;
};
