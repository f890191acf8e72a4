// A growable array of bits. Bits at or above the size are always 0, so counts and comparisons
// never see stale bits after a shrink.
#pragma once

#include <cstdint>
#include <vector>

#include "hostapi.h"

class HOST_API BitArray {
public:
    BitArray() = default;
    explicit BitArray(int n) { SetSize(n); }

    int GetSize() const { return size; }
    // keep: the first bits keep their values; otherwise all bits become 0.
    void SetSize(int n, bool keep = false);

    void Set(int i);
    void Set(int i, bool value);
    void Clear(int i);
    void SetAll();
    void ClearAll();
    bool operator[](int i) const;

    int NumberSet() const;
    bool AnyBitSet() const;

    BitArray& operator|=(const BitArray& b);
    BitArray& operator&=(const BitArray& b);
    BitArray& operator^=(const BitArray& b);
    BitArray operator~() const;
    bool operator==(const BitArray& b) const;

private:
    void ClearUnused();

    int size = 0;
    std::vector<uint32_t> words;
};
