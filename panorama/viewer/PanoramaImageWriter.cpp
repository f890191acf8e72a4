/*
 * Stores a bitmap as a container's picture, with an optional thumbnail and view limits.
 * WritePanoramaImage checks the bitmap, then puts the thumbnail, the limits and the picture in
 * that order; the code selects a BMP file, a JPEG stream or a system video codec. The result is
 * what PutChunk gives for the picture, or 0 when an earlier step fails, and chunks put before such
 * a failure are not taken out again.
 */
#include <algorithm>
#include <cstring>

#include "ByteOrder.h"
#include "ChunkContainer.h"
#include "CodecManager.h"
#include "DibLayout.h"
#include "GlobalBlock.h"
#include "ImageType.h"
#include "InitRecord.h"
#include "JpegCodec.h"
#include "Thumbnail.h"

namespace {

constexpr int ThumbnailQuality = 70;
// "VIDC", with its first character in the low byte as the codec manager reads it.
constexpr DWORD CodecTypeVideo = 'V' | 'I' << 8 | 'D' << 16 | DWORD('C') << 24;
constexpr UINT CodecModeCompress = 1;
// 4 MiB, handed to the codec manager as the largest compressed size wanted.
constexpr LONG CodecSizeLimit = 0x400000;

// A thumbnail that cannot be made or encoded is left out, and the picture is still written.
void PutThumbnail(ChunkContainer& container, const BITMAPINFOHEADER* header, const void* pixels)
{
    HGLOBAL thumbnail = MakeThumbnail(header, pixels);
    auto* bytes = static_cast<uint8_t*>(LockBlock(thumbnail));
    if (bytes == nullptr)
        return;
    const auto* thumbHeader = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
    DWORD count = 0;
    HGLOBAL stream = EncodeDibToJpeg(thumbHeader, bytes + 40 + ColourTableBytes(*thumbHeader), &count,
                                     ThumbnailQuality, nullptr);
    if (stream) {
        container.PutChunk("NAIL", LockBlock(stream), count, ChunkFirst);
        FreeBlock(stream);
    }
    FreeBlock(thumbnail);
}

// The two resolution fields of the header carry the view limits, each a pair of signed 16-bit
// angles. The record is unpacked, changed and put back, so that its other fields survive. False
// when an existing record is too short to unpack.
bool PutExtents(ChunkContainer& container, const BITMAPINFOHEADER* header)
{
    uint8_t bytes[InitRecordSize] = {};
    uint32_t existing = container.ChunkSize("INIT");
    if (existing != 0 && existing < InitRecordSize)
        return false;
    container.CopyChunk("INIT", bytes, InitRecordSize);
    InitRecord record = UnpackInitRecord(bytes);
    // LOWORD is unsigned, so the cast restores the sign: the low word of MAKELONG(-180, 180) is
    // 65356, which becomes -180.
    auto low = [](LONG range) { return int16_t(LOWORD(range)); };
    auto high = [](LONG range) { return int16_t(HIWORD(range)); };
    int16_t pan[2] = {low(header->biXPelsPerMeter), high(header->biXPelsPerMeter)};
    int16_t tilt[2] = {low(header->biYPelsPerMeter), high(header->biYPelsPerMeter)};
    // The two angles may be packed in either order.
    record.panMinimum = std::min(pan[0], pan[1]);
    record.panMaximum = std::max(pan[0], pan[1]);
    record.tiltMinimum = std::min(tilt[0], tilt[1]);
    record.tiltMaximum = std::max(tilt[0], tilt[1]);
    PackInitRecord(record, bytes);
    return container.PutChunk("INIT", bytes, InitRecordSize, 0) == InitRecordSize;
}

uint32_t PutBmpFile(ChunkContainer& container, const BITMAPINFOHEADER* header, const uint8_t* pixels)
{
    uint64_t table = ColourTableBytes(*header);
    uint64_t rows = PackedRowBytes(*header) * AbsHeight(*header);
    // 14 bytes of file header and 40 of bitmap header come first; with a table of 1024 bytes the
    // rows start at 1078.
    uint64_t size = 54 + table + rows;
    if (size > UINT32_MAX)
        return 0;
    HGLOBAL block = AllocFixedBlock(size_t(size));
    auto* bytes = static_cast<uint8_t*>(LockBlock(block));
    if (bytes == nullptr)
        return 0;
    bytes[0] = 'B';
    bytes[1] = 'M';
    WriteU32(bytes + 2, uint32_t(size));
    WriteU32(bytes + 6, 0);
    WriteU32(bytes + 10, uint32_t(54 + table));
    // Header and colour table are copied in one go, so the table must follow the header directly
    // even when the pixels lie elsewhere.
    std::memcpy(bytes + 14, header, 40 + size_t(table));
    std::memcpy(bytes + 54 + table, pixels, size_t(rows));
    uint32_t put = container.PutChunk("BTMP", bytes, uint32_t(size), ChunkLast);
    FreeBlock(block);
    return put;
}

uint32_t PutJpeg(ChunkContainer& container, const BITMAPINFOHEADER* header, const uint8_t* pixels, int quality)
{
    DWORD count = 0;
    HGLOBAL stream = EncodeDibToJpeg(header, pixels, &count, quality, nullptr);
    if (stream == nullptr)
        return 0;
    uint32_t put = container.PutChunk("BTMP", LockBlock(stream), count, ChunkLast);
    FreeBlock(stream);
    return put;
}

uint32_t PutCodecImage(ChunkContainer& container, const BITMAPINFOHEADER* header, const uint8_t* pixels,
                       uint32_t code, int quality)
{
    if (!LoadCodecManager())
        return 0;
    const CodecManager& codecs = BoundCodecManager();
    CodecHandle codec = codecs.open(CodecTypeVideo, code, CodecModeCompress);
    if (codec == nullptr) {
        UnloadCodecManager();
        return 0;
    }
    LONG limit = CodecSizeLimit;
    // The codec manager counts quality up to 10000, so 75 is passed as 7500. The null output
    // format leaves the choice to the codec.
    HANDLE result = codecs.imageCompress(codec, 0,
                                         reinterpret_cast<BITMAPINFO*>(const_cast<BITMAPINFOHEADER*>(header)),
                                         const_cast<uint8_t*>(pixels), nullptr, quality * 100, &limit);
    // The codec is closed while the manager is still loaded, and each successful load is matched
    // by one unload.
    codecs.close(codec);
    UnloadCodecManager();
    auto* out = static_cast<const uint8_t*>(LockBlock(static_cast<HGLOBAL>(result)));
    uint32_t put = 0;
    // Only a result with a 40-byte header is stored; the data length is its biSizeImage, at offset
    // 20.
    if (out != nullptr && ReadU32(out) == 40) {
        uint64_t size = 40 + uint64_t(ReadU32(out + 20));
        if (size <= UINT32_MAX)
            put = container.PutChunk("BTMP", out, uint32_t(size), ChunkLast);
    }
    FreeBlock(static_cast<HGLOBAL>(result));
    return put;
}

}  // namespace

uint32_t ChunkContainer::WritePanoramaImage(const BITMAPINFOHEADER* header, const void* pixels, uint32_t code,
                                            int quality, uint32_t flags)
{
    // With a width that is a multiple of 4, rows of whole-byte pixels need no padding (4 pixels of
    // 24 bits make 12 bytes). PutBmpFile and MakeThumbnail rely on this.
    if (header == nullptr || !IsPlainDib(*header) || header->biWidth % 4 != 0 || AbsHeight(*header) % 4 != 0 ||
        !WithinPictureLimit(uint64_t(header->biWidth), AbsHeight(*header)))
        return 0;
    // Null pixels mean a packed bitmap, whose rows follow the colour table.
    if (pixels == nullptr)
        pixels = reinterpret_cast<const uint8_t*>(header) + 40 + ColourTableBytes(*header);
    const auto* rows = static_cast<const uint8_t*>(pixels);

    if (flags & PanoramaThumbnail)
        PutThumbnail(*this, header, rows);
    if ((header->biXPelsPerMeter != 0 || header->biYPelsPerMeter != 0) && !PutExtents(*this, header))
        return 0;
    if (code == 0)
        return PutBmpFile(*this, header, rows);
    if (code == CompressionJpeg)
        return PutJpeg(*this, header, rows, quality);
    return PutCodecImage(*this, header, rows, code, quality);
}
