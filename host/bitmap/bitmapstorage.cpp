/*
 * Supplies the shared part of every pixel storage: default answers for optional access, copying
 * from another bitmap, palette matching and the input gamma table. The copy methods all end in
 * CopyFrom, which reads the source by rows and writes through this storage's WritePixels. Palette
 * matching uses a table made on first need, which is brought up to date with the palette before
 * each lookup, or once for a whole PaletteRun.
 */
#include "bitmapstorage.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "bitmap.h"
#include "bitmapmanager.h"
#include "gamma.h"
#include "inversecolourtable.h"

namespace {

enum CopyKind { CopyCropKind, CopyCentreKind, CopyScaleKind };

// Takes the pointer by reference so that the new table is stored in the caller's member; the
// storage's destructor deletes it.
InverseColourTable& Followed(InverseColourTable*& table, const BMM_Color_48* palette)
{
    if (!table) {
        table = new InverseColourTable;
    }
    table->Follow(palette);
    return *table;
}

// Outside a run; apart from ClosestColor, whose path inside a run then saves no registers.
[[gnu::noinline]] int ClosestFollowing(InverseColourTable*& table, const BMM_Color_48* palette,
                                       int r, int g, int b)
{
    return Followed(table, palette).Closest(r, g, b);
}

}  // namespace

BitmapStorage::~BitmapStorage()
{
    // Null once the manager has gone, in which case there is no list to leave.
    if (manager) {
        manager->DelStorage(this);
    }
    delete renderInfo;
    delete colourTable_;
}

// Runs may nest, and only the outermost one brings the table up to date. The palette must
// therefore stay unchanged until the last run ends, or lookups use the old colours.
BitmapStorage::PaletteRun::PaletteRun(BitmapStorage& storage) : storage_(storage)
{
    if (storage_.paletteRuns_++ == 0) {
        Followed(storage_.colourTable_, storage_.palette);
    }
}

BitmapStorage::PaletteRun::~PaletteRun()
{
    --storage_.paletteRuns_;
}

int BitmapStorage::Scale(WORD*, int, WORD*, int)
{
    return 0;
}

BOOL BitmapStorage::GetSRow(WORD*, int, WORD*, int)
{
    return FALSE;
}

BOOL BitmapStorage::PutSRow(WORD*, int, WORD*, int)
{
    return FALSE;
}

BOOL BitmapStorage::GetSCol(WORD*, WORD*, int, int)
{
    return FALSE;
}

BOOL BitmapStorage::PutSCol(WORD*, WORD*, int, int)
{
    return FALSE;
}

BOOL BitmapStorage::ScaleY(Bitmap*, BMM_Color_64*, WORD*, HWND)
{
    return FALSE;
}

BOOL BitmapStorage::ScaleX(Bitmap*, BMM_Color_64*, WORD*, HWND)
{
    return FALSE;
}

BOOL BitmapStorage::StraightCopy(Bitmap* from)
{
    // Sizes must match exactly, so cropping from the top left copies every pixel in place.
    if (!from || from->Width() != Width() || from->Height() != Height()) {
        return FALSE;
    }
    return CopyFrom(from, CopyCropKind, BMM_Color_64{});
}

BOOL BitmapStorage::CopyCropG(Bitmap* from, BMM_Color_64 fill)
{
    return CopyFrom(from, CopyCropKind, fill);
}

BOOL BitmapStorage::CopyScaleLowG(Bitmap* from)
{
    return CopyFrom(from, CopyScaleKind, BMM_Color_64{});
}

BOOL BitmapStorage::PositionG(Bitmap* from, BMM_Color_64 fill)
{
    return CopyFrom(from, CopyCentreKind, fill);
}

void* BitmapStorage::GetStoragePtr(int*)
{
    return nullptr;
}

void* BitmapStorage::GetAlphaPtr(int*)
{
    return nullptr;
}

int BitmapStorage::ReadIndices(int, int, int, BYTE*)
{
    return 0;
}

int BitmapStorage::WriteIndices(int, int, int, const BYTE*)
{
    return 0;
}

int BitmapStorage::ReadLinearPixels(int, int, int, BMM_Color_64*)
{
    return 0;
}

int BitmapStorage::WriteLinearPixels(int, int, int, const BMM_Color_64*)
{
    return 0;
}

int BitmapStorage::ReadFilteredPixels(int, int, int, BMM_Color_64*)
{
    return 0;
}

BOOL BitmapStorage::CopyCrop(Bitmap* from, BMM_Color_64 fill)
{
    return CopyFrom(from, CopyCropKind, fill);
}

BOOL BitmapStorage::CopyScaleLow(Bitmap* from)
{
    return CopyFrom(from, CopyScaleKind, BMM_Color_64{});
}

BOOL BitmapStorage::CopyScaleHigh(Bitmap* from, HWND)
{
    return CopyFrom(from, CopyScaleKind, BMM_Color_64{});
}

// Both resize operations pick the nearest lower source pixel without blending, and the custom
// operation centres the source.
BOOL BitmapStorage::CopyImage(Bitmap* from, int operation, BMM_Color_64 fill)
{
    switch (operation) {
    case COPY_IMAGE_CROP:
        return CopyFrom(from, CopyCropKind, fill);
    case COPY_IMAGE_RESIZE_LO:
    case COPY_IMAGE_RESIZE_HI:
        return CopyFrom(from, CopyScaleKind, fill);
    case COPY_IMAGE_USE_CUSTOM:
        return CopyFrom(from, CopyCentreKind, fill);
    default:
        return FALSE;
    }
}

BOOL BitmapStorage::CopyImage(Bitmap* from, int operation, int fillIndex)
{
    if (fillIndex < 0 || fillIndex > 255) {
        return FALSE;
    }
    // The fill comes from this storage's own palette and is made opaque.
    const BMM_Color_48& c = palette[fillIndex];
    return CopyImage(from, operation, BMM_Color_64{c.r, c.g, c.b, 0xFFFF});
}

int BitmapStorage::CropImage(int, int, BMM_Color_64)
{
    return 0;
}

int BitmapStorage::ClosestColor(WORD r, WORD g, WORD b)
{
    // Outside a run the palette may have changed since the last call, so the table has to follow
    // it each time. Inside one, the PaletteRun constructor has already made the table.
    if (paletteRuns_ == 0) [[unlikely]] {
        return ClosestFollowing(colourTable_, palette, r >> 8, g >> 8, b >> 8);
    }
    return colourTable_->Closest(r >> 8, g >> 8, b >> 8);
}

void BitmapStorage::ClosestColorsOfRun(const BMM_Color_64* pixels, int count, BYTE* indices)
{
    // Also guarantees that colourTable_ exists for the next line, even if no colour was looked up
    // before.
    const PaletteRun run(*this);
    colourTable_->ClosestOfRun(pixels, count, indices);
}

int BitmapStorage::ClosestColor(BMM_Color_48 color)
{
    return ClosestColor(color.r, color.g, color.b);
}

void* BitmapStorage::GetChannel(uint32_t, uint32_t*)
{
    return nullptr;
}

uint32_t BitmapStorage::CreateChannels(uint32_t)
{
    return 0;
}

void BitmapStorage::DeleteChannels(uint32_t) {}

uint32_t BitmapStorage::ChannelsPresent()
{
    return 0;
}

// The image's own gamma wins over the manager's file input gamma, and 1 applies if neither is set
// or the value is not positive. The returned table is a member, so a later call with another gamma
// overwrites it.
const WORD* BitmapStorage::GetInputGammaTable()
{
    float gamma = 1.0f;
    if (bi.Flags() & BMM_FLAG_GAMMA_GIVEN) {
        gamma = bi.Gamma();
    } else if (gammaMgr.IsOn()) {
        gamma = gammaMgr.FileInGamma();
    }
    if (!(gamma > 0.0f)) {
        gamma = 1.0f;
    }
    if (gamma != gammaTableFor_) {
        for (int v = 0; v < 256; ++v) {
            // Maps an 8-bit level to 16 bits. With gamma 2, level 51 is 0.2 of the range, and 0.04
            // * 65535 rounds to 2621; with gamma 1 it is 51 * 257 = 13107.
            gammaTable_[v] = static_cast<WORD>(std::lround(65535.0 * std::pow(v / 255.0, gamma)));
        }
        gammaTableFor_ = gamma;
    }
    return gammaTable_;
}

void BitmapStorage::SetRenderInfo(const RenderInfo* info)
{
    delete renderInfo;
    // Keeps a copy of its own, so the caller's object need not live on; null leaves no render
    // info.
    renderInfo = info ? new RenderInfo(*info) : nullptr;
}

BOOL BitmapStorage::CopyFrom(Bitmap* from, int kind, BMM_Color_64 fill)
{
    if (!from || !IsAllocated()) {
        return FALSE;
    }
    const int w = Width();
    const int h = Height();
    const int fw = from->Width();
    const int fh = from->Height();
    std::vector<BMM_Color_64> source(fw > 0 ? fw : 1);
    std::vector<BMM_Color_64> line(w);
    // Centring works both ways. A source 4 wide in a target 10 wide gives dx = 3 and fills x 3 to
    // 6; a source 10 wide in a target 4 wide gives dx = -3 and starts reading at source pixel 3.
    const int dx = kind == CopyCentreKind ? (w - fw) / 2 : 0;
    const int dy = kind == CopyCentreKind ? (h - fh) / 2 : 0;
    for (int y = 0; y < h; ++y) {
        // Multiplied in 64 bits to avoid overflow. Scaling 2 rows to 4 takes source rows 0, 0, 1,
        // 1.
        const int sy = kind == CopyScaleKind ? static_cast<int>(int64_t{y} * fh / h) : y - dy;
        // A source row that cannot be read is treated like one outside the source and gets the
        // fill colour, whereas a failed write below ends the copy with the earlier rows already
        // changed.
        const bool rowInside = sy >= 0 && sy < fh && from->GetPixels(0, sy, fw, source.data());
        for (int x = 0; x < w; ++x) {
            const int sx = kind == CopyScaleKind ? static_cast<int>(int64_t{x} * fw / w) : x - dx;
            line[x] = rowInside && sx >= 0 && sx < fw ? source[sx] : fill;
        }
        if (!WritePixels(0, y, w, line.data())) {
            return FALSE;
        }
    }
    return TRUE;
}
