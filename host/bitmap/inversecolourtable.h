// The inverse colour table behind BitmapStorage::ClosestColor: the colour cube is cut into cells
// of 8 x 8 x 8 levels, and the first colour asked in a cell fills the answers for all 512 of its
// colours (at most 16 MB when every cell is asked). Only the few palette entries that can be
// nearest to some colour of the cell are searched (an entry whose least distance to the cell
// exceeds the smallest greatest distance of any entry never is); searching those in index order
// gives the full search's pick, the first entry on a tie.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bmm_color.h"

class InverseColourTable {
public:
    // Rebuilds when the palette differs from the one the table was built for.
    void Follow(const BMM_Color_48* palette);
    // The nearest entry to 8-bit levels r, g, b.
    int Closest(int r, int g, int b)
    {
        const int key = CellOf(r, g, b);
        const uint32_t cell = cells_[key];
        if (cell == 0) [[unlikely]] {
            return ClosestInNewCell(key, r, g, b);
        }
        return answers_[cell - 1 + PlaceInCell(r, g, b)];
    }

    // Closest for count pixels, once per run of equal 8-bit levels.
    void ClosestOfRun(const BMM_Color_64* pixels, int count, uint8_t* indices);

private:
    struct Entry {
        uint8_t r, g, b, index;
    };
    static constexpr int CellBits = 3;
    static constexpr int CellsPerSide = 256 >> CellBits;
    static constexpr int CellColours = 1 << (3 * CellBits);

    static int CellOf(int r, int g, int b)
    {
        return ((r >> CellBits) << (2 * (8 - CellBits))) | ((g >> CellBits) << (8 - CellBits)) |
               (b >> CellBits);
    }
    static int PlaceInCell(int r, int g, int b)
    {
        constexpr int low = (1 << CellBits) - 1;
        return ((r & low) << (2 * CellBits)) | ((g & low) << CellBits) | (b & low);
    }

    void Rebuild(const BMM_Color_48* palette);
    int ClosestInNewCell(int key, int r, int g, int b);

    bool built_ = false;
    std::array<BMM_Color_48, 256> palette_{};
    std::vector<Entry> distinct_;  // the first entry of each distinct colour, in index order
    std::vector<uint32_t> cells_;  // where a cell's answers start, plus one; 0 until it is asked
    std::vector<uint8_t> answers_;
    std::vector<Entry> candidates_;
};
