// BitmapStorage: the host's base of every image layout. A storage owns an image's pixels and moves
// them in and out in runs along one line, always as BMM_Color_64. The standard layouts are the
// pixstore module's classes (super-class 0xB10, class ids (1, 0) to (7, 0)); the host makes them
// by type code through BMMCreateStorage.
//
// Stand-in choices: the copy operations copy pixel by pixel through BMM_Color_64 (crops place the
// source at the top left, positions centre it, scales pick the nearest source pixel; the fill
// colour covers the rest); the resampling helpers (Scale, the S rows and columns, ScaleX, ScaleY)
// do no filtered resampling here and return 0. ClosestColor is the nearest palette entry by
// squared distance of the 8-bit levels, the first one on a tie, answered from an inverse colour
// table that follows the palette (inside a PaletteRun the palette is taken as unchanged; the
// table changes as colours are asked, so one thread at a time). The input gamma table maps an
// 8-bit level v to 65535 x (v / 255) ^ gamma, with the description's gamma when it gives one and
// the gamma manager's input gamma otherwise (1.0 when the manager is off): the identity table
// (entry i = i x 257) at gamma 1.
#pragma once

#include <cstdint>

#include "bitmapinfo.h"
#include "bmm_color.h"
#include "hostapi.h"
#include "windows.h"

class Bitmap;
class BitmapManager;
class InverseColourTable;

// Copy kinds of BitmapStorage::CopyImage.
enum : int {
    COPY_IMAGE_CROP = 0,
    COPY_IMAGE_RESIZE_LO = 1,
    COPY_IMAGE_RESIZE_HI = 2,
    COPY_IMAGE_USE_CUSTOM = 3
};

// What a renderer tells the filters about the frame it rendered into a storage.
struct RenderInfo {
    int projType = 0;        // 0 perspective
    int fieldRender = 0;     // 1 when fields were rendered
    int fieldOdd = 0;        // the field-order flag
    int renderTime[2] = {};  // the frame time and the other field's time, in ticks
};

class HOST_API BitmapStorage {
public:
    BitmapStorage() = default;
    BitmapStorage(const BitmapStorage&) = delete;
    BitmapStorage& operator=(const BitmapStorage&) = delete;

    virtual ~BitmapStorage();
    virtual int TopColourLevel() = 0;
    virtual int TopAlphaLevel() = 0;
    virtual int Scale(WORD* source, int sourceLength, WORD* target, int targetLength);
    virtual BOOL GetSRow(WORD* line, int y, WORD* work, int length);
    virtual BOOL PutSRow(WORD* line, int y, WORD* work, int length);
    virtual BOOL GetSCol(WORD* column, WORD* work, int x, int length);
    virtual BOOL PutSCol(WORD* column, WORD* work, int x, int length);
    virtual BOOL ScaleY(Bitmap* from, BMM_Color_64* work, WORD* lines, HWND window);
    virtual BOOL ScaleX(Bitmap* from, BMM_Color_64* work, WORD* lines, HWND window);
    virtual BOOL StraightCopy(Bitmap* from);
    virtual BOOL CopyCropG(Bitmap* from, BMM_Color_64 fill);
    virtual BOOL CopyScaleLowG(Bitmap* from);
    virtual BOOL PositionG(Bitmap* from, BMM_Color_64 fill);
    virtual void* GetStoragePtr(int* type);
    virtual void* GetAlphaPtr(int* type);
    virtual int ReadGrey16(int x, int y, int count, WORD* values) = 0;
    virtual int WriteGrey16(int x, int y, int count, const WORD* values) = 0;
    virtual int ReadGammaPixels(int x, int y, int count, BMM_Color_64* pixels) = 0;
    virtual int ReadStoredPixels(int x, int y, int count, BMM_Color_64* pixels) = 0;
    virtual int WritePixels(int x, int y, int count, const BMM_Color_64* pixels) = 0;
    virtual int ReadIndices(int x, int y, int count, BYTE* indices);
    virtual int WriteIndices(int x, int y, int count, const BYTE* indices);
    virtual int ReadLinearPixels(int x, int y, int count, BMM_Color_64* pixels);
    virtual int WriteLinearPixels(int x, int y, int count, const BMM_Color_64* pixels);
    virtual int ReadFilteredPixels(int x, int y, int count, BMM_Color_64* pixels);
    virtual BOOL CopyCrop(Bitmap* from, BMM_Color_64 fill);
    virtual BOOL CopyScaleLow(Bitmap* from);
    virtual BOOL CopyScaleHigh(Bitmap* from, HWND window);
    virtual BOOL CopyImage(Bitmap* from, int operation, BMM_Color_64 fill);
    virtual BOOL CopyImage(Bitmap* from, int operation, int fillIndex);
    virtual int ReadPalette(int first, int count, BMM_Color_48* out) = 0;
    virtual int WritePalette(int first, int count, const BMM_Color_48* in) = 0;
    virtual int CropImage(int width, int height, BMM_Color_64 fill);
    virtual int AllocateStorage(const BitmapInfo* info, BitmapManager* manager, int openMode) = 0;
    virtual int AddUser() = 0;
    virtual int DropUser() = 0;
    virtual int IsAllocated() = 0;
    virtual int ClosestColor(WORD r, WORD g, WORD b);
    virtual int ClosestColor(BMM_Color_48 color);
    virtual void* GetChannel(uint32_t channel, uint32_t* type);
    virtual uint32_t CreateChannels(uint32_t channels);
    virtual void DeleteChannels(uint32_t channels);
    virtual uint32_t ChannelsPresent();

    int Width() const { return bi.Width(); }
    int Height() const { return bi.Height(); }
    float Aspect() const { return bi.Aspect(); }
    float Gamma() const { return bi.Gamma(); }
    int Type() const { return bi.Type(); }
    uint32_t Flags() const { return flags; }
    int UsageCount() const { return usageCount; }
    int OpenMode() const { return openMode; }
    BitmapManager* Manager() const { return manager; }
    // Called by a manager that goes before the storage.
    void ForgetManager() { manager = nullptr; }
    const BitmapInfo& Info() const { return bi; }

    // The 256-entry table that maps an 8-bit level to a 16-bit linear value (see above).
    const WORD* GetInputGammaTable();

    RenderInfo* GetRenderInfo() { return renderInfo; }
    // The storage keeps its own copy; null removes it.
    void SetRenderInfo(const RenderInfo* info);

protected:
    // While one lives, ClosestColor takes the palette as unchanged: a writer of a line of pixels
    // has the palette checked once, not once a colour.
    class HOST_API PaletteRun {
    public:
        explicit PaletteRun(BitmapStorage& storage);
        ~PaletteRun();
        PaletteRun(const PaletteRun&) = delete;
        PaletteRun& operator=(const PaletteRun&) = delete;

    private:
        BitmapStorage& storage_;
    };

    // ClosestColor of this class for count pixels into indices, without a call per pixel (nor a
    // search while the 8-bit levels stay the same): for a storage whose ClosestColor is not
    // overridden.
    void ClosestColorsOfRun(const BMM_Color_64* pixels, int count, BYTE* indices);

    int openMode = 0;
    int usageCount = 0;
    BitmapManager* manager = nullptr;
    uint32_t flags = 0;
    BMM_Color_48 palette[256] = {};
    BitmapInfo bi;

private:
    BOOL CopyFrom(Bitmap* from, int kind, BMM_Color_64 fill);

    WORD gammaTable_[256] = {};
    float gammaTableFor_ = -1.0f;
    RenderInfo* renderInfo = nullptr;
    InverseColourTable* colourTable_ = nullptr;
    int paletteRuns_ = 0;
};
