/*
 * Packs rows of 32-bit pixels into 15-bit or 16-bit ones by table lookup, keeping the top bits of
 * each channel without rounding. Two pixels are joined into one 32-bit word per step, and an odd
 * last pixel is written alone. The tables are filled at program start, so no static initialiser of
 * another source file may rely on them.
 */
#include "warp/PixelConversion.h"

#include <array>
#include <cstring>

namespace warp {

namespace {

// Six tables by channel value: red, green and blue of the second pixel, then of the first.
struct PackTables {
    std::array<uint32_t, 256> red2, green2, blue2, red1, green1, blue1;
};

PackTables Make555() {
    PackTables t{};
    for (uint32_t a = 0; a < 256; ++a) {
        // Five bits per channel: 0xFF becomes 0xF8, giving 0x7C00 for red, 0x03E0 for green and
        // 0x001F for blue. The second pixel's shifts are 16 higher.
        const uint32_t a5 = a & 0xF8;
        t.red2[a] = a5 << 23;
        t.green2[a] = a5 << 18;
        t.blue2[a] = a5 << 13;
        t.red1[a] = a5 << 7;
        t.green1[a] = a5 << 2;
        t.blue1[a] = a5 >> 3;
    }
    return t;
}

PackTables Make565() {
    PackTables t{};
    for (uint32_t a = 0; a < 256; ++a) {
        // Green keeps six bits here: 0xFF becomes 0xFC, and shifted by 3 it fills 0x07E0.
        const uint32_t a5 = a & 0xF8, a6 = a & 0xFC;
        t.red2[a] = a5 << 24;
        t.green2[a] = a6 << 19;
        t.blue2[a] = a5 << 13;
        t.red1[a] = a5 << 8;
        t.green1[a] = a6 << 3;
        t.blue1[a] = a5 >> 3;
    }
    return t;
}

const PackTables Pack555Tables = Make555();
const PackTables Pack565Tables = Make565();

void Convert(const PackTables& t, WORD* const* destinationRows, const DWORD* const* sourceRows,
             int32_t width, int32_t height) {
    // A negative odd width would otherwise still write a pixel, since -3 % 2 is -1.
    if (width <= 0) {
        return;
    }
    for (int32_t r = 0; r < height; ++r) {
        const BYTE* q = reinterpret_cast<const BYTE*>(sourceRows[r]);
        BYTE* d = reinterpret_cast<BYTE*>(destinationRows[r]);
        for (int32_t n = width / 2; n > 0; --n, q += 8, d += 4) {
            const uint32_t word = t.red1[q[2]] | t.green1[q[1]] | t.blue1[q[0]] | t.red2[q[6]] |
                                  t.green2[q[5]] | t.blue2[q[4]];
            std::memcpy(d, &word, 4);
        }
        // Both pointers now stand at the leftover pixel; writing 4 bytes here would run past the
        // row.
        if (width % 2 != 0) {
            const WORD last = static_cast<WORD>(t.red1[q[2]] | t.green1[q[1]] | t.blue1[q[0]]);
            std::memcpy(d, &last, 2);
        }
    }
}

}  // namespace

void ConvertImage32To15(WORD* const* d, const DWORD* const* s, int32_t width, int32_t height) {
    Convert(Pack555Tables, d, s, width, height);
}

void ConvertImage32To16(WORD* const* d, const DWORD* const* s, int32_t width, int32_t height) {
    Convert(Pack565Tables, d, s, width, height);
}

}  // namespace warp
