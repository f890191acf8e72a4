// Reads the input as a panorama container and every picture chunk in it, and as a bare JPEG
// stream and BMP file: the readers must refuse what is damaged without reading outside it.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "ChunkContainer.h"
#include "GlobalBlock.h"
#include "ImageType.h"
#include "InitRecord.h"
#include "JpegCodec.h"
#include "PanoramaImage.h"

namespace {

// Hostile headers may announce pictures of gigabytes; a real panorama is far smaller.
constexpr DWORD LargestDecode = 8u << 20;

void DecodeJpeg(const uint8_t* data, size_t size)
{
    for (int bits : {8, 15, 16, 24, 32}) {
        BITMAPINFOHEADER header;
        DWORD needed = DecodeJpegToDib(data, DWORD(size), &header, nullptr, bits, 0, nullptr);
        if (needed == 0 || needed > LargestDecode)
            return;
        uint32_t flags = data[size - 1] & (DecodeTopDown | DecodeFast | DecodeNoDither);
        FreeBlock(DecodeJpegToNewDib(data, DWORD(size), bits, flags, nullptr));
    }
}

void ReadChunks(const ChunkContainer& container)
{
    for (uint32_t i = 0; i < container.ChunkCount(); ++i) {
        ChunkEntry entry = container.EntryAt(i);
        const uint8_t* data = container.Block() + entry.offset;
        if (DetectImageType(data, entry.size) == ImageTypeJpeg)
            DecodeJpeg(data, entry.size);
    }
    const uint8_t* init = nullptr;
    uint32_t initSize = FindChunk(PadChunkTag("INIT"), container.Block(), container.TotalSize(), &init);
    InitView view;
    ReadInitView(init, initSize, &view);
    DibView dib;
    const uint8_t* image = nullptr;
    uint32_t imageSize = FindChunk(PadChunkTag("BTMP"), container.Block(), container.TotalSize(), &image);
    if (ReadBmpFile(image, imageSize, &dib, nullptr) && dib.pixelBytes <= LargestDecode)
        FreeBlock(ReadPanoramaImage(container, 24, nullptr));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* found = nullptr;
    FindChunk(PadChunkTag("BTMP"), data, size, &found);
    ChunkContainer container;
    if (container.ReadFrom(data, size, nullptr))
        ReadChunks(container);
    switch (DetectImageType(data, size)) {
    case ImageTypeJpeg:
        DecodeJpeg(data, size);
        break;
    case ImageTypeBitmap: {
        DibView dib;
        ReadBmpFile(data, size, &dib, nullptr);
        break;
    }
    }
    return 0;
}
