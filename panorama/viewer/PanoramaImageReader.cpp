/*
 * Turns the picture chunk of a container into a packed bitmap in a block of its own. The detected
 * type decides the path: a JPEG stream goes to the decoder, while a BMP file is checked by
 * ReadBmpFile and its parts are then copied. The view between those two steps only points into the
 * chunk, so the chunk must stay in place until the copy is made.
 */
#include <cstring>

#include "ByteOrder.h"
#include "ChunkContainer.h"
#include "DibLayout.h"
#include "GlobalBlock.h"
#include "ImageType.h"
#include "JpegCodec.h"
#include "PanoramaImage.h"

namespace {

constexpr size_t FileHeaderSize = 14;
constexpr size_t InfoHeaderSize = 40;

// The result is false in every case, so a caller can return it directly; the text is optional.
bool Fail(const char** error, const char* text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

bool ReadBmpFile(const uint8_t* data, size_t size, DibView* view, const char** error)
{
    // The size test covers the reads of the signature and of both headers below.
    if (data == nullptr || size < FileHeaderSize + InfoHeaderSize || data[0] != 'B' || data[1] != 'M')
        return Fail(error, "Damaged image: not a BMP file");
    DibView result{};
    std::memcpy(&result.header, data + FileHeaderSize, InfoHeaderSize);
    if (!IsPlainDib(result.header))
        return Fail(error, "Damaged image: unsupported bitmap header");
    if (!WithinPictureLimit(uint64_t(result.header.biWidth), AbsHeight(result.header)))
        return Fail(error, "Image too large");
    uint64_t pixelOffset = ReadU32(data + 10);
    result.colourBytes = ColourTableBytes(result.header);
    // A 24-bit row of 5 pixels counts 16 bytes, its 15 padded to a multiple of four.
    result.pixelBytes = PaddedRowBytes(result.header) * AbsHeight(result.header);
    // The colour table must end before the rows begin, though a gap is allowed. The sums are
    // 64-bit, so an offset near 4 GiB does not wrap.
    if (FileHeaderSize + InfoHeaderSize + result.colourBytes > pixelOffset ||
        pixelOffset + result.pixelBytes > size)
        return Fail(error, "Damaged image: bitmap data lies outside the chunk");
    result.colours = data + FileHeaderSize + InfoHeaderSize;
    result.pixels = data + pixelOffset;
    *view = result;
    return true;
}

HGLOBAL ReadPanoramaImage(const ChunkContainer& container, int jpegBits, const char** error)
{
    const uint8_t* data = nullptr;
    uint32_t size = FindChunk(PadChunkTag("BTMP"), container.Block(), container.TotalSize(), &data);
    if (size == 0) {
        Fail(error, "Damaged panorama file: no image");
        return nullptr;
    }
    if (DetectImageType(data, size) == ImageTypeJpeg)
        return DecodeJpegToNewDib(data, size, jpegBits, 0, error);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        DibView view;
        if (!ReadBmpFile(data, size, &view, error))
            return nullptr;
        // The file header and any gap before the rows are left out, so the three parts lie end to
        // end.
        HGLOBAL block = AllocFixedBlock(size_t(InfoHeaderSize + view.colourBytes + view.pixelBytes));
        auto* bytes = static_cast<uint8_t*>(LockBlock(block));
        if (bytes == nullptr) {
            Fail(error, "Insufficient Memory");
            return nullptr;
        }
        std::memcpy(bytes, &view.header, InfoHeaderSize);
        std::memcpy(bytes + InfoHeaderSize, view.colours, size_t(view.colourBytes));
        std::memcpy(bytes + InfoHeaderSize + view.colourBytes, view.pixels, size_t(view.pixelBytes));
        UnlockBlock(block);
        return block;
    }
    Fail(error, "Unsupported image format");
    return nullptr;
}
