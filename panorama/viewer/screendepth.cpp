/*
 * Turns a picture held in memory into a packed DIB block at the depth the screen uses. The two
 * entry points settle the target depth, then CopyPlain, Decompress or the JPEG decoder makes a
 * fresh block, and ToDepth converts it where its depth differs. For DIB data SizeHeld has to pass
 * before StrideOf and NewPicture compute sizes from the header, so those checks must stay in
 * front. A block has one owner at a time: ToDepth takes the one it is given and either returns it
 * or frees it.
 */
#include "screendepth.h"

#include <cstring>
#include <string>
#include <vector>

#include "CodecManager.h"
#include "DibLayout.h"
#include "GlobalBlock.h"
#include "JpegCodec.h"

namespace {

// Larger pictures are refused before any size is computed from them.
constexpr int64_t largestSide = int64_t{1} << 24;
constexpr DWORD masks565[3] = {0xF800, 0x07E0, 0x001F};

// 15 stands for 16-bit pixels without masks, which Windows reads as 5-5-5; the header itself still
// says 16.
int DepthOf(const BITMAPINFOHEADER& header) {
    return header.biBitCount == 16 && header.biCompression != BI_BITFIELDS ? 15 : header.biBitCount;
}

// Bits are rounded up to whole 32-bit words and given in bytes. Width 5 at 24 bits: (120 + 31) /
// 32 = 4 words, so 16 bytes. The width must be positive, as the cast would make a negative one
// huge.
uint64_t StrideOf(int64_t width, int depth) {
    return (uint64_t(width) * (depth == 15 ? 16 : depth) + 31) / 32 * 4;
}

struct Packed {
    BITMAPINFOHEADER* header;
    uint8_t* colours;
    uint8_t* rows;
};

// The rows pointer is worked out from the header in the block, so it is right only once that
// header is filled in.
Packed Parts(HGLOBAL block) {
    auto* bytes = static_cast<uint8_t*>(LockBlock(block));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(bytes);
    return {header, bytes + 40, bytes + 40 + ColourTableBytes(*header)};
}

// A new block of a picture of that size and depth, its header filled; null when it cannot be held.
HGLOBAL NewPicture(const BITMAPINFOHEADER& like, int depth) {
    const uint64_t tableBytes = depth == 8 ? 1024 : depth == 16 ? 12 : 0;
    // With sides up to 2^24, 32-bit rows take at most 2^26 * 2^24 = 2^50 bytes, so the 64-bit sum
    // cannot wrap before the limit below is tested.
    const uint64_t size = 40 + tableBytes + StrideOf(like.biWidth, depth) * AbsHeight(like);
    HGLOBAL block = size < (uint64_t{1} << 40) ? AllocFixedBlock(size_t(size)) : nullptr;
    if (!block) return nullptr;
    // The header is not written yet, so only the header and colours pointers are used here.
    Packed out = Parts(block);
    BITMAPINFOHEADER header = like;
    header.biSize = 40;
    // A positive height declares the rows bottom-up; whoever fills the block must write them in
    // that order.
    header.biHeight = LONG(AbsHeight(like));
    header.biBitCount = WORD(depth == 15 ? 16 : depth);
    header.biCompression = depth == 16 ? BI_BITFIELDS : BI_RGB;
    header.biSizeImage = 0;
    header.biClrUsed = depth == 8 ? 256 : depth == 16 ? 3 : 0;
    header.biClrImportant = 0;
    std::memcpy(out.header, &header, 40);
    if (depth == 16) std::memcpy(out.colours, masks565, sizeof(masks565));
    return block;
}

// Channels of one pixel, blue, green, red, as the viewer's conversions expand them.
void Channels(const uint8_t* row, int64_t x, int depth, uint8_t rgb[3]) {
    if (depth >= 24) {
        std::memcpy(rgb, row + x * (depth / 8), 3);
        return;
    }
    const unsigned pixel = row[2 * x] | (row[2 * x + 1] << 8);
    // The cast keeps the low five bits, and the freed low bits stay zero: full blue 31 becomes
    // 248, and a six-bit green of 63 becomes 252.
    rgb[0] = uint8_t(pixel << 3);
    if (depth == 16) {
        rgb[1] = uint8_t((pixel >> 3) & 0xFC);
        rgb[2] = uint8_t((pixel >> 8) & 0xF8);
    } else {
        rgb[1] = uint8_t((pixel >> 2) & 0xF8);
        rgb[2] = uint8_t((pixel >> 7) & 0xF8);
    }
}

// ToDepth sends no 8-bit picture here. The two 16-bit forms are turned into each other by moving
// bits; other pairs go through Channels.
void Store(uint8_t* row, int64_t x, int depth, int sourceDepth, const uint8_t* sourceRow) {
    if (depth == 16 && sourceDepth == 15) {
        const unsigned pixel = sourceRow[2 * x] | (sourceRow[2 * x + 1] << 8);
        // Red and green move up one bit and green's new lowest bit is 0: 0x7FFF becomes 0xFFDF. A
        // set top bit lands in bit 16 and is lost in the byte casts.
        const unsigned out = ((pixel >> 5) << 6) | (pixel & 0x1F);
        row[2 * x] = uint8_t(out);
        row[2 * x + 1] = uint8_t(out >> 8);
        return;
    }
    if (depth == 15 && sourceDepth == 16) {
        const unsigned pixel = sourceRow[2 * x] | (sourceRow[2 * x + 1] << 8);
        // Green loses its lowest bit, bit 5, and red and green move down one: 0xFFDF becomes
        // 0x7FFF. Bit 0 of the mask is shifted out and has no effect.
        const unsigned out = ((pixel & 0xFFC1) >> 1) | (pixel & 0x1F);
        row[2 * x] = uint8_t(out);
        row[2 * x + 1] = uint8_t(out >> 8);
        return;
    }
    uint8_t rgb[3];
    Channels(sourceRow, x, sourceDepth, rgb);
    if (depth >= 24) {
        std::memcpy(row + x * (depth / 8), rgb, 3);
        if (depth == 32) row[4 * x + 3] = 0;
        return;
    }
    // Low bits are cut, not rounded. Blue 255, green 128, red 0 gives 31 + (32 << 5) = 0x041F at
    // depth 16 and 31 + (16 << 5) = 0x021F at 15.
    const unsigned out = depth == 16 ? (rgb[0] >> 3) | ((rgb[1] / 4) << 5) | ((rgb[2] / 8) << 11)
                                     : (rgb[0] >> 3) | ((rgb[1] / 8) << 5) | ((rgb[2] / 8) << 10);
    row[2 * x] = uint8_t(out);
    row[2 * x + 1] = uint8_t(out >> 8);
}

// The block at the target depth: itself when nothing changes, else a new block and the old freed.
HGLOBAL ToDepth(HGLOBAL block, int target, const char** error) {
    Packed in = Parts(block);
    const int depth = DepthOf(*in.header);
    // An 8-bit picture stays at 8 bits whatever the target, so the result's header, not the
    // target, tells its depth.
    if (depth == 8 || depth == target) return block;
    // The JPEG decoder does the reduction to 8 bits, so the picture is encoded and decoded again.
    // If either step fails, the picture comes back at its old depth and no error is set.
    if (target == 8) {
        DWORD length = 0;
        HGLOBAL stream = EncodeDibToJpeg(in.header, in.rows, &length, 100, nullptr);
        if (!stream) return block;
        HGLOBAL quantised = DecodeJpegToNewDib(LockBlock(stream), length, 8, 0, nullptr);
        FreeBlock(stream);
        if (!quantised) return block;
        FreeBlock(block);
        return quantised;
    }
    HGLOBAL converted = NewPicture(*in.header, target);
    if (!converted) {
        // The block was handed over, so it is freed on failure too and the caller must not use it
        // again.
        FreeBlock(block);
        *error = "Insufficient system memory";
        return nullptr;
    }
    Packed out = Parts(converted);
    const int64_t width = in.header->biWidth;
    const uint64_t inStride = StrideOf(width, depth);
    const uint64_t outStride = StrideOf(width, target);
    for (uint64_t y = 0; y < AbsHeight(*in.header); ++y)
        for (int64_t x = 0; x < width; ++x) Store(out.rows + y * outStride, x, target, depth, in.rows + y * inStride);
    // The pointers in "in" lead into the old block, so it may go only after the last row is read.
    FreeBlock(block);
    return converted;
}

// The colour table is looked for at offset 40, so only 40-byte headers pass. A negative height,
// meaning top-down rows, is allowed; zero is not.
bool SizeHeld(const BITMAPINFOHEADER& header) {
    return header.biSize == 40 && header.biWidth > 0 && header.biWidth <= largestSide && header.biHeight != 0 &&
           int64_t(AbsHeight(header)) <= largestSide;
}

// A plain DIB copied into a new block, rows bottom-up.
HGLOBAL CopyPlain(const BITMAPINFOHEADER& header, const uint8_t* colours, const uint8_t* rows, const char** error) {
    const int depth = DepthOf(header);
    HGLOBAL block = NewPicture(header, depth);
    if (!block) {
        *error = "Insufficient system memory";
        return nullptr;
    }
    Packed out = Parts(block);
    // The smaller of the two table sizes is copied, so neither the source table nor the new one is
    // overrun.
    std::memcpy(out.colours, colours,
                ColourTableBytes(*out.header) < ColourTableBytes(header) ? ColourTableBytes(*out.header)
                                                                         : ColourTableBytes(header));
    const uint64_t stride = StrideOf(header.biWidth, depth);
    const uint64_t height = AbsHeight(header);
    for (uint64_t y = 0; y < height; ++y) {
        // Top-down rows are turned over: with a height of -3, rows 0, 1, 2 are taken from 2, 1, 0.
        const uint64_t from = header.biHeight < 0 ? height - 1 - y : y;
        std::memcpy(out.rows + y * stride, rows + from * stride, stride);
    }
    return block;
}

// A compressed picture through the codec manager, in the target depth's layout. The codec's block
// is outside data too: its header and size are checked before its rows are copied.
HGLOBAL Decompress(const BITMAPINFOHEADER* header, const void* pixels, int16_t target, const char** error) {
    // The error text must outlive the call, so it is static; the next call on the same thread that
    // gets past loading the codec overwrites it.
    static thread_local std::string text;
    CodecDecompressor codec = LoadCodecDecompressor();
    if (!codec.library) {
        *error = "MS Video for Windows not installed";
        return nullptr;
    }
    // The masks sit directly behind the header, where a BI_BITFIELDS DIB keeps them.
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } wanted{*header, {masks565[0], masks565[1], masks565[2]}};
    wanted.header.biBitCount = WORD(target == 15 ? 16 : target);
    wanted.header.biCompression = target == 16 ? BI_BITFIELDS : BI_RGB;
    wanted.header.biSizeImage = 0;
    wanted.header.biClrUsed = target == 16 ? 3 : 0;
    wanted.header.biClrImportant = 0;
    HANDLE result =
        codec.imageDecompress(nullptr, 0, reinterpret_cast<BITMAPINFO*>(const_cast<BITMAPINFOHEADER*>(header)),
                              const_cast<void*>(pixels), reinterpret_cast<BITMAPINFO*>(&wanted));
    UnloadCodecDecompressor(codec);
    text = "File decompression failed; Codec: ";
    // The code is spelled from its lowest byte up: 0x64697663 gives "cvid".
    for (int i = 0; i < 4; ++i) text += char((header->biCompression >> (8 * i)) & 0xFF);
    HGLOBAL given = static_cast<HGLOBAL>(result);
    // A null result gives size 0, so the copied header stays all zero, SizeHeld refuses it and the
    // codec text is reported.
    const uint64_t size = given ? GlobalSize(given) : 0;
    BITMAPINFOHEADER got{};
    if (size >= 40) std::memcpy(&got, LockBlock(given), 40);
    const int bits = got.biBitCount;
    const bool plain = (got.biCompression == BI_RGB || got.biCompression == BI_BITFIELDS) &&
                       (bits == 8 || bits == 16 || bits == 24 || bits == 32) && SizeHeld(got) &&
                       !(bits == 8 && got.biClrUsed > 256);
    HGLOBAL block = nullptr;
    // "plain" is tested first because the sum relies on a bounded width, height and colour count.
    // The block may be larger than the picture, but not smaller.
    if (plain && 40 + ColourTableBytes(got) + StrideOf(got.biWidth, DepthOf(got)) * AbsHeight(got) <= size) {
        const auto* bytes = static_cast<const uint8_t*>(LockBlock(given));
        block = CopyPlain(got, bytes + 40, bytes + 40 + ColourTableBytes(got), error);
    } else {
        *error = text.c_str();
    }
    if (given) FreeBlock(given);
    return block;
}

int16_t Resolve(int16_t& targetDepth) {
    if (targetDepth == 0) targetDepth = ProbeScreenDepth();
    return targetDepth;
}

}  // namespace

int16_t ProbeScreenDepth() {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
    alignas(BITMAPINFO) uint8_t buffer[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)] = {};
    auto* info = reinterpret_cast<BITMAPINFO*>(buffer);
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    int bits = 0;
    // The first call, with a zero bit count in the buffer, only fills in the header; the second,
    // now that the format is known, adds the masks.
    if (bitmap && GetDIBits(screen, bitmap, 0, 1, nullptr, info, DIB_RGB_COLORS) &&
        GetDIBits(screen, bitmap, 0, 1, nullptr, info, DIB_RGB_COLORS)) {
        bits = info->bmiHeader.biBitCount;
        // A 16-bit screen counts as 16 only with exactly the 5-6-5 masks; otherwise it is 15.
        if (bits == 16 && (info->bmiHeader.biCompression != BI_BITFIELDS ||
                           std::memcmp(info->bmiColors, masks565, sizeof(masks565)) != 0))
            bits = 15;
    } else {
        bits = GetDeviceCaps(screen, BITSPIXEL);
    }
    if (bitmap) DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    return int16_t(bits < 8 ? 8 : bits > 24 ? 24 : bits);
}

// There is no length argument, so the caller must supply complete rows. With a target of 32 a
// 24-bit picture stays at 24 here, while DecodeImageBlock widens it.
HGLOBAL ConvertDibToScreenDepth(const BITMAPINFOHEADER* header, const void* pixels, int16_t& targetDepth,
                                const char** error) {
    const int16_t target = Resolve(targetDepth);
    if (header->biCompression != BI_RGB && header->biCompression != BI_BITFIELDS) {
        HGLOBAL block = Decompress(header, pixels, target, error);
        return !block || target == 32 ? block : ToDepth(block, target, error);
    }
    const int bits = header->biBitCount;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        *error = "Unsupported Color Depth";
        return nullptr;
    }
    if (!SizeHeld(*header) || (bits == 8 && header->biClrUsed > 256)) {
        *error = "Insufficient system memory";
        return nullptr;
    }
    const auto* colours = reinterpret_cast<const uint8_t*>(header) + 40;
    HGLOBAL block = CopyPlain(*header, colours, static_cast<const uint8_t*>(pixels), error);
    if (!block) return nullptr;
    return target == 32 ? block : ToDepth(block, target, error);
}

HGLOBAL DecodeImageBlock(const uint8_t* data, size_t size, int16_t& targetDepth, const char** error) {
    const int16_t target = Resolve(targetDepth);
    const uint8_t* headerBytes = data;
    uint64_t pixelOffset = 0;
    if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
        uint32_t offset;
        std::memcpy(&offset, data + 10, 4);
        headerBytes = data + 14;
        pixelOffset = offset;
    }
    const uint64_t headerAt = uint64_t(headerBytes - data);
    uint32_t headerSize = 0;
    // With too little data the header size stays 0, so the DIB branch is skipped and no header is
    // read past the end.
    if (size >= headerAt + 40) std::memcpy(&headerSize, headerBytes, 4);
    HGLOBAL block = nullptr;
    *error = nullptr;
    if (headerSize == 40) {
        BITMAPINFOHEADER header;
        std::memcpy(&header, headerBytes, 40);
        if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) {
            // The codec reads the compressed bytes the header counts: they must lie in the data.
            const uint64_t at = pixelOffset ? pixelOffset : headerAt + 40;
            // The offset is compared with the size first, so that the subtraction after it cannot
            // wrap.
            if (header.biSizeImage == 0 || at > size || size - at < header.biSizeImage ||
                headerAt + 40 + ColourTableBytes(header) > size) {
                *error = "Unsupported file fomat";
                return nullptr;
            }
            // The header with its colour table, aligned for the codec.
            std::vector<uint32_t> aligned(size_t(40 + ColourTableBytes(header) + 3) / 4);
            std::memcpy(aligned.data(), headerBytes, size_t(40 + ColourTableBytes(header)));
            block = Decompress(reinterpret_cast<const BITMAPINFOHEADER*>(aligned.data()), data + at, target, error);
            return block ? ToDepth(block, target, error) : nullptr;
        }
        const int bits = header.biBitCount;
        const bool known = bits == 8 || bits == 16 || bits == 24 || bits == 32;
        if (!known || !SizeHeld(header) || (bits == 8 && header.biClrUsed > 256)) {
            *error = "Unsupported file fomat";
            return nullptr;
        }
        const uint64_t tableBytes = ColourTableBytes(header);
        // Without a file header the rows follow the table; a zero offset in a BMP file is treated
        // the same way.
        if (pixelOffset == 0) pixelOffset = headerAt + 40 + tableBytes;
        const uint64_t rowsBytes = StrideOf(header.biWidth, DepthOf(header)) * AbsHeight(header);
        if (headerAt + 40 + tableBytes > size || pixelOffset > size || size - pixelOffset < rowsBytes) {
            *error = "Unsupported file fomat";
            return nullptr;
        }
        block = CopyPlain(header, headerBytes + 40, data + pixelOffset, error);
    } else if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF && data[3] == 0xE0) {
        block = DecodeJpegToNewDib(data, DWORD(size), target, 0, error);
    } else {
        *error = "Unsupported file fomat";
    }
    if (!block) {
        // The error was cleared at the start, so a null here means that the decoder failed without
        // giving a text.
        if (!*error) *error = "Unsupported file fomat";
        return nullptr;
    }
    return ToDepth(block, target, error);
}
