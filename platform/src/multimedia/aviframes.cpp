// Video frames of the AVI service: uncompressed DIB samples, and compressed ones decompressed by
// the codec manager, converted pixel by pixel to the format the caller asked for, into one packed
// DIB per get-frame object.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "avifile.h"
#include "videocodec.h"
#include "gdi/pixelformats.h"
#include "handle_table.h"
#include "windows.h"

namespace headless {
namespace {

// Sizes beyond which a frame is not decoded, whatever the file says.
constexpr int64_t largestSide = 16384;

// One object stands behind each get-frame handle. readSource fills the source side and
// chooseTarget the target side and the frame, both at open; afterwards only decompressed, the rows
// in frame, and held change, under mutex. The shared stream pointer keeps the file's bytes alive
// while the handle is open.
struct FrameSource {
    std::shared_ptr<AviStreamObject> stream;
    BITMAPINFOHEADER coded{};  // the stream's own format, when it is compressed
    std::unique_ptr<VideoDecompressor> codec;
    std::vector<BYTE> decompressed;
    BITMAPINFOHEADER source{};  // the rows decoded from: the samples, or what the codec gave
    PixelFormat sourceFormat;
    BITMAPINFOHEADER target{};
    PixelFormat targetFormat;
    std::mutex mutex;
    std::vector<BYTE> frame;  // header, colours, rows
    // True once frame holds the rows of a decoded sample, which is what lets an empty sample
    // repeat them.
    bool held = false;
};

// The table is allocated once and not destroyed, so it stays usable while other statics are torn
// down at exit.
HandleTable<FrameSource, PGETFRAME>& sources()
{
    static auto* table = new HandleTable<FrameSource, PGETFRAME>;
    return *table;
}

// Rows are padded to whole 32-bit units: 2 pixels of 24 bits are 48 bits, and (48 + 31) / 32 = 2
// units, so 8 bytes.
uint64_t rowBytes(int64_t width, int bits)
{
    return uint64_t((width * bits + 31) / 32) * 4;
}

int screenBits()
{
    HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return bits;
}

// A compressed stream decodes through the codec manager into bottom-up 24-bit rows.
bool readCompressedSource(FrameSource& source)
{
    source.codec = std::make_unique<VideoDecompressor>();
    if (!source.codec->available())
        return false;
    // The compressed header must be saved before source is overwritten below, since decompress
    // needs it for each frame.
    source.coded = source.source;
    BITMAPINFO plain{};
    plain.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    plain.bmiHeader.biWidth = source.coded.biWidth;
    // A positive height marks the codec's rows as bottom-up, so decode does not flip them. The
    // caller has limited the height, so abs cannot overflow.
    plain.bmiHeader.biHeight = std::abs(source.coded.biHeight);
    plain.bmiHeader.biPlanes = 1;
    plain.bmiHeader.biBitCount = 24;
    plain.bmiHeader.biCompression = BI_RGB;
    source.source = plain.bmiHeader;
    return PixelFormat::fromDib(plain, nullptr, source.sourceFormat);
}

// The stream's own format, when it is one that can be decoded.
bool readSource(const AviStream& stream, FrameSource& source)
{
    const std::vector<BYTE>& format = stream.format;
    if (format.size() < sizeof(BITMAPINFOHEADER))
        return false;
    // Copied instead of cast, as the format is a plain byte vector.
    std::memcpy(&source.source, format.data(), sizeof(BITMAPINFOHEADER));
    const BITMAPINFOHEADER& header = source.source;
    // Widened before the sign changes, because negating the lowest 32-bit value would overflow.
    const int64_t height = header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight;
    // Keeping biSize within the format also keeps the subtraction that measures the colour table
    // from wrapping below zero.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > format.size() ||
        header.biWidth <= 0 || header.biWidth > largestSide || height == 0 || height > largestSide)
        return false;
    if (header.biCompression != BI_RGB)
        return readCompressedSource(source);
    const int bits = header.biBitCount;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // The colours follow the header; a table shorter than the format's leaves the rest black.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    std::memcpy(info.data(), format.data(), sizeof(BITMAPINFOHEADER));
    const size_t colours = std::min(format.size() - header.biSize, 256 * sizeof(RGBQUAD));
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), format.data() + header.biSize, colours);
    auto* whole = reinterpret_cast<BITMAPINFO*>(info.data());
    // The count comes from the bytes present, not from the header: a 12-byte table gives 3
    // colours.
    whole->bmiHeader.biClrUsed = bits == 8 ? DWORD(colours / sizeof(RGBQUAD)) : 0;
    return PixelFormat::fromDib(*whole, nullptr, source.sourceFormat);
}

// Needs the source format that readSource left. With no wanted header the source's depth is kept;
// a request for another size is refused, since nothing here scales.
bool chooseTarget(FrameSource& source, const BITMAPINFOHEADER* wanted)
{
    const BITMAPINFOHEADER& from = source.source;
    int bits = from.biBitCount;
    // This request is a marker value and not an address, so it must be compared before wanted is
    // dereferenced.
    if (wanted == reinterpret_cast<const BITMAPINFOHEADER*>(AVIGETFRAMEF_BESTDISPLAYFMT))
        bits = screenBits() == 8 && from.biBitCount == 8 ? 8 : std::max(16, screenBits());
    else if (wanted) {
        if (wanted->biCompression != BI_RGB ||
            (wanted->biWidth && wanted->biWidth != from.biWidth) ||
            (wanted->biHeight && std::abs(wanted->biHeight) != std::abs(from.biHeight)))
            return false;
        bits = wanted->biBitCount;
    }
    // No palette is ever computed, so 8-bit output needs the palette of an 8-bit source.
    if ((bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
        (bits == 8 && from.biBitCount != 8))
        return false;
    BITMAPINFOHEADER& to = source.target;
    to = BITMAPINFOHEADER{};
    to.biSize = sizeof(BITMAPINFOHEADER);
    to.biWidth = from.biWidth;
    to.biHeight = std::abs(from.biHeight);
    to.biPlanes = 1;
    to.biBitCount = WORD(bits);
    to.biCompression = BI_RGB;
    // The largest case, 16384 by 16384 at 32 bits, is 1073741824 bytes and fits a DWORD.
    to.biSizeImage = DWORD(rowBytes(to.biWidth, bits) * uint64_t(to.biHeight));
    to.biClrUsed = bits == 8 ? 256 : 0;
    source.targetFormat = bits == 8 ? source.sourceFormat : PixelFormat{};
    // Uncompressed 16-bit DIBs hold five bits per colour, so pixels are written as 15-bit while
    // the header and row size stay at 16.
    if (bits != 8)
        source.targetFormat.bitsPerPixel = bits == 16 ? 15 : bits;
    // Header and colours are written once here; decode replaces only the rows. The buffer is not
    // resized later, so callers get the same address each time.
    source.frame.assign(sizeof(BITMAPINFOHEADER) + to.biClrUsed * sizeof(RGBQUAD) + to.biSizeImage,
                        0);
    std::memcpy(source.frame.data(), &to, sizeof to);
    if (bits == 8)
        std::memcpy(source.frame.data() + sizeof to, source.targetFormat.colours.data(),
                    256 * sizeof(RGBQUAD));
    return true;
}

// The rows of one sample into the frame; false when the sample is too short for them.
bool decode(FrameSource& source, const BYTE* sample, size_t size)
{
    const BITMAPINFOHEADER& from = source.source;
    const BITMAPINFOHEADER& to = source.target;
    const uint64_t fromRow = rowBytes(from.biWidth, from.biBitCount);
    const uint64_t toRow = rowBytes(to.biWidth, to.biBitCount);
    const int64_t height = to.biHeight;
    // Checked before anything is written, so a short sample leaves the earlier rows intact. A 2x2
    // sample of 24 bits needs 2 * 8 = 16 bytes.
    if (fromRow * uint64_t(height) > size)
        return false;
    BYTE* rows = source.frame.data() + sizeof(BITMAPINFOHEADER) + to.biClrUsed * sizeof(RGBQUAD);
    const bool same = source.sourceFormat.sameLayout(source.targetFormat);
    for (int64_t y = 0; y < height; ++y) {
        // The target is bottom-up, so a top-down source is read from its last row: with height 2,
        // output row 0 takes input row 1.
        const int64_t fromY = from.biHeight < 0 ? height - 1 - y : y;
        const BYTE* in = sample + fromRow * uint64_t(fromY);
        BYTE* out = rows + toRow * uint64_t(y);
        if (same) {
            std::memcpy(out, in, toRow);
            continue;
        }
        for (int x = 0; x < to.biWidth; ++x)
            writePixel(source.targetFormat, out, x, readPixel(source.sourceFormat, in, x));
    }
    return true;
}

}  // namespace

}  // namespace headless

// Returns null for an unknown handle, a stream that is not video, or a format that cannot be read
// or produced. No sample is decoded yet.
PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, LPBITMAPINFOHEADER wanted)
{
    auto object = headless::aviStream(stream);
    if (!object || object->stream().info.fccType != streamtypeVIDEO)
        return nullptr;
    auto source = std::make_shared<headless::FrameSource>();
    source->stream = object;
    if (!headless::readSource(object->stream(), *source) ||
        !headless::chooseTarget(*source, wanted))
        return nullptr;
    return headless::sources().add(source);
}

// The result points into the object's own frame, so the next decoded sample overwrites it and the
// caller must not free it.
LPVOID AVIStreamGetFrame(PGETFRAME frames, LONG position)
{
    auto source = headless::sources().get(frames);
    if (!source)
        return nullptr;
    const headless::AviStream& stream = source->stream->stream();
    if (position < 0 || static_cast<DWORD>(position) >= stream.info.dwLength)
        return nullptr;
    // Calls on one handle take turns because they share the codec, the decompressed bytes and the
    // frame.
    std::lock_guard<std::mutex> lock(source->mutex);
    const headless::AviChunk& chunk = stream.chunks[position];
    if (chunk.size == 0)
        return source->held ? source->frame.data() : nullptr;
    const BYTE* sample = source->stream->contents->bytes.data() + chunk.offset;
    size_t size = chunk.size;
    if (source->codec) {
        if (!source->codec->decompress(source->coded, sample, size, source->decompressed))
            return nullptr;
        sample = source->decompressed.data();
        size = source->decompressed.size();
    }
    // A sample too short for its rows clears held, so an empty sample after it gives null.
    source->held = headless::decode(*source, sample, size);
    return source->held ? source->frame.data() : nullptr;
}

HRESULT AVIStreamGetFrameClose(PGETFRAME frames)
{
    return headless::sources().remove(frames) ? AVIERR_OK : AVIERR_BADHANDLE;
}
