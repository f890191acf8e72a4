/*
 * Keeps a resizable row of bits packed into 32-bit words, with set operations and counting. Unused
 * bits of the last word are held at zero; counting, the test for any set bit and equality work on
 * whole words and rely on this. An operation that could set those bits must therefore end with
 * ClearUnused.
 */
#include "bitarray.h"

#include <algorithm>
#include <bit>

namespace {
constexpr int WordBits = 32;
// Rounds up: 33 bits need (33 + 31) / 32 = 2 words.
int WordCount(int bits) { return (bits + WordBits - 1) / WordBits; }
}

void BitArray::SetSize(int n, bool keep) {
    n = std::max(n, 0);
    if (!keep)
        words.clear();
    words.resize(WordCount(n), 0);
    size = n;
    // Shrinking can leave old bits above the new size in the last word; uncleared, they would
    // reappear when the array grows again.
    ClearUnused();
}

void BitArray::ClearUnused() {
    // With 35 bits the mask is (1 << 3) - 1 = 7, which keeps the low three. A multiple of 32 is
    // skipped: the last word is full, or at size 0 there is no word.
    if (size % WordBits != 0)
        words.back() &= (uint32_t(1) << (size % WordBits)) - 1;
}

// Positions outside the array are ignored by the writers and read as 0.
void BitArray::Set(int i) {
    if (i >= 0 && i < size)
        words[i / WordBits] |= uint32_t(1) << (i % WordBits);
}

void BitArray::Set(int i, bool value) { value ? Set(i) : Clear(i); }

void BitArray::Clear(int i) {
    if (i >= 0 && i < size)
        words[i / WordBits] &= ~(uint32_t(1) << (i % WordBits));
}

void BitArray::SetAll() {
    std::fill(words.begin(), words.end(), ~uint32_t(0));
    ClearUnused();
}

void BitArray::ClearAll() { std::fill(words.begin(), words.end(), 0); }

bool BitArray::operator[](int i) const {
    return i >= 0 && i < size && (words[i / WordBits] >> (i % WordBits) & 1) != 0;
}

int BitArray::NumberSet() const {
    int n = 0;
    for (uint32_t w : words)
        n += std::popcount(w);
    return n;
}

bool BitArray::AnyBitSet() const {
    return std::any_of(words.begin(), words.end(), [](uint32_t w) { return w != 0; });
}

// The binary operators combine the bits both arrays have; the size stays this array's.
BitArray& BitArray::operator|=(const BitArray& b) {
    for (size_t i = 0; i < words.size() && i < b.words.size(); ++i)
        words[i] |= b.words[i];
    ClearUnused();
    return *this;
}

BitArray& BitArray::operator&=(const BitArray& b) {
    // Bits that a shorter b lacks count as 0 and are cleared here, while |= and ^= leave them as
    // they are.
    for (size_t i = 0; i < words.size(); ++i)
        words[i] &= i < b.words.size() ? b.words[i] : 0;
    return *this;
}

BitArray& BitArray::operator^=(const BitArray& b) {
    for (size_t i = 0; i < words.size() && i < b.words.size(); ++i)
        words[i] ^= b.words[i];
    ClearUnused();
    return *this;
}

BitArray BitArray::operator~() const {
    BitArray r = *this;
    for (uint32_t& w : r.words)
        w = ~w;
    r.ClearUnused();
    return r;
}

bool BitArray::operator==(const BitArray& b) const { return size == b.size && words == b.words; }
