/*
 * Converts between BMP bytes and arrays of 16-bit-per-channel pixels, and moves such pictures into
 * and out of host bitmaps. A read runs from the file's bytes through DecodeBmp into a BmpImage,
 * whose lines then go into a bitmap the manager creates. Writing can happen in memory with
 * EncodeBmp or line by line to disk with BMMWriteBmpFile; both use BmpHeader and EncodeBmpRow, so
 * they share one layout. DecodeBmp and the two file functions report failure through their return
 * value and put the reason in error.
 */
#include "bmpfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "filereplacement.h"
#include "headless.h"
#include "windows.h"

namespace {

constexpr size_t FileHeaderSize = 14;
constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiBitfields = 3;
constexpr int MaxSide = 0xFFFF;  // the host's descriptions hold 16-bit sizes
// 67,108,864 pixels, or 512 MB at eight bytes each. MaxSide alone would let through 65535 x 65535,
// about 34 GB.
constexpr uint64_t MaxPixels = uint64_t{1} << 26;

// Reads byte by byte, low byte first, so p needs no alignment. The caller must have checked that
// the bytes exist.
uint32_t U16(const uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

uint32_t U32(const uint8_t* p)
{
    // The top byte is made unsigned before its shift, because 0x80 or more shifted by 24 as an int
    // would run into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One channel of a bit-field pixel, widened to 16 bits.
struct FieldMask {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // Counts the zeros below the lowest run of ones, then the run itself: 0x03E0 gives shift 5 and
    // bits 5. Zero has to leave early, since the first loop would never meet a set bit.
    explicit FieldMask(uint32_t m = 0) : mask(m)
    {
        if (m == 0) {
            return;
        }
        while (!(m & 1)) {
            m >>= 1;
            ++shift;
        }
        while (m & 1) {
            m >>= 1;
            ++bits;
        }
    }

    uint16_t Extract(uint32_t pixel) const
    {
        if (bits == 0) {
            return 0;
        }
        // A shift by 32 is undefined for a 32-bit value, so the full mask gets its own case.
        const uint32_t top = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        // A mask with gaps counts only its lowest run of bits.
        const uint32_t value = ((pixel & mask) >> shift) & top;
        // Scales with rounding so that the largest value becomes 0xFFFF: 16 of 31 gives (16 *
        // 65535 + 15) / 31 = 33825. The product needs 64 bits once the mask is wider than 16 bits.
        return static_cast<uint16_t>((static_cast<uint64_t>(value) * 0xFFFF + top / 2) / top);
    }
};

// The byte goes into the high half and the low half stays zero, so 0xFF becomes 0xFF00.
// EncodeBmpRow's shift by 8 gets the same byte back.
uint16_t Level(uint8_t v)
{
    return static_cast<uint16_t>(v << 8);
}

bool Fail(std::string& error, const char* text)
{
    error = text;
    return false;
}

// Why a write failed, in the platform's words.
std::string WriteFailureText(DWORD code)
{
    char text[256];
    // With no arguments passed, inserts such as %1 must be left alone. A result of 0 means no text
    // was found, and the number is reported instead.
    DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) {
        --length;
    }
    return length > 0 ? std::string(text, length) : "error " + std::to_string(code);
}

// Lines are padded to a multiple of four bytes: width 3 needs 9 bytes and gives (72 + 31) / 32 * 4
// = 12.
uint64_t BmpStride(int width)
{
    return ((static_cast<uint64_t>(width) * 24 + 31) / 32) * 4;
}

// 54 is the 14-byte file header plus the 40-byte information header. The sum is 64-bit so that a
// caller can compare it with the 32-bit limit before BmpHeader narrows it.
uint64_t BmpFileSize(int width, int height)
{
    return 54 + BmpStride(width) * static_cast<uint64_t>(height);
}

// The file and information headers of a 24-bit bottom-up file whose size fits the header.
std::vector<uint8_t> BmpHeader(int width, int height)
{
    const auto pixelBytes = static_cast<uint32_t>(BmpStride(width) * height);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + pixelBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, width);
    // A positive height marks the lines as stored bottom first, which both writers follow.
    Put32(out, height);
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, BiRgb);
    Put32(out, pixelBytes);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    return out;
}

// One line of pixels as the file's blue, green, red bytes, its padding zeroed.
void EncodeBmpRow(const BMM_Color_64* in, int width, uint8_t* out)
{
    // Keeps the high byte of each channel without rounding, so 0x80FF becomes 0x80, and drops
    // alpha.
    for (int x = 0; x < width; ++x) {
        *out++ = in[x].b >> 8;
        *out++ = in[x].g >> 8;
        *out++ = in[x].r >> 8;
    }
    // out must have room for BmpStride(width) bytes. Width 3 leaves 12 - 9 = 3 bytes to clear,
    // width 4 none.
    std::fill(out, out + (BmpStride(width) - 3 * static_cast<uint64_t>(width)), 0);
}

}  // namespace

// Checks the headers, the tables and the extent of the pixel data before it touches image. A bad
// colour index is found only while pixels are being decoded, so after a false return image may be
// partly filled.
bool DecodeBmp(const uint8_t* data, size_t size, BmpImage& image, std::string& error)
{
    // The extra four bytes cover the information header's size field, read just below. Size is
    // tested first, so empty input is refused without reading data.
    if (size < FileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M') {
        return Fail(error, "not a BMP file");
    }
    const uint32_t pixelOffset = U32(data + 10);
    const uint8_t* info = data + FileHeaderSize;
    const uint32_t infoSize = U32(info);
    // The subtraction cannot wrap after the check above. Passing this test guarantees the 40 bytes
    // that the following fields are read from.
    if (infoSize < 40 || infoSize > size - FileHeaderSize) {
        return Fail(error, "BMP header is missing or truncated");
    }
    const int32_t width = static_cast<int32_t>(U32(info + 4));
    const int32_t rawHeight = static_cast<int32_t>(U32(info + 8));
    const uint32_t planes = U16(info + 12);
    const uint32_t bits = U16(info + 14);
    const uint32_t compression = U32(info + 16);
    uint32_t colours = U32(info + 32);
    if (planes != 1) {
        return Fail(error, "BMP plane count is not 1");
    }
    // INT32_MIN must be refused before the negation, because its positive counterpart does not fit
    // an int.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || width > MaxSide ||
        (rawHeight < 0 ? -rawHeight : rawHeight) > MaxSide) {
        return Fail(error, "BMP image size is out of range");
    }
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    if (static_cast<uint64_t>(width) * height > MaxPixels) {
        return Fail(error, "BMP image is too large");
    }

    const bool paletted = bits == 1 || bits == 4 || bits == 8;
    if (!paletted && bits != 16 && bits != 24 && bits != 32) {
        return Fail(error, "BMP bit depth is not supported");
    }
    if (compression != BiRgb && !(compression == BiBitfields && (bits == 16 || bits == 32))) {
        return Fail(error, "BMP compression is not supported");
    }

    FieldMask red, green, blue, alpha;
    if (compression == BiBitfields) {
        // Right after the 40-byte part of the header, inside it when the header is longer.
        const size_t maskAt = FileHeaderSize + 40;
        // A header of 56 bytes or more has room for a fourth mask, 40 + 4 * 4. With a shorter one
        // alpha keeps its empty mask and the picture counts as opaque.
        const size_t maskCount = infoSize >= 56 ? 4 : 3;
        if (maskAt + 4 * maskCount > size) {
            return Fail(error, "BMP bit fields are truncated");
        }
        red = FieldMask(U32(data + maskAt));
        green = FieldMask(U32(data + maskAt + 4));
        blue = FieldMask(U32(data + maskAt + 8));
        if (maskCount == 4) {
            alpha = FieldMask(U32(data + maskAt + 12));
        }
    } else if (bits == 16) {
        // Without masks of its own a 16-bit pixel holds five bits a channel, and its top bit is
        // ignored.
        red = FieldMask(0x7C00);
        green = FieldMask(0x03E0);
        blue = FieldMask(0x001F);
    }

    std::vector<BMM_Color_64> palette;
    if (paletted) {
        const uint32_t maxColours = 1u << bits;
        // Zero stands for a full table, 16 entries at 4 bits. Larger counts are cut to the same
        // number.
        if (colours == 0 || colours > maxColours) {
            colours = maxColours;
        }
        const size_t paletteAt = FileHeaderSize + infoSize;
        if (paletteAt + 4 * static_cast<size_t>(colours) > size) {
            return Fail(error, "BMP colour table is truncated");
        }
        for (uint32_t i = 0; i < colours; ++i) {
            const uint8_t* q = data + paletteAt + 4 * i;
            palette.push_back({Level(q[2]), Level(q[1]), Level(q[0]), 0xFFFF});
        }
    }

    // The rounding of BmpStride for any depth: ten 1-bit pixels take (10 + 31) / 32 * 4 = 4 bytes.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    // The offset is tested first so that size - pixelOffset cannot wrap. After this check each
    // line lies inside data.
    if (pixelOffset > size || stride * height > size - pixelOffset) {
        return Fail(error, "BMP pixel data is truncated");
    }

    image.width = width;
    image.height = height;
    image.hasAlpha = alpha.bits > 0;
    image.pixels.assign(static_cast<size_t>(width) * height, BMM_Color_64{});
    for (int row = 0; row < height; ++row) {
        const uint8_t* line = data + pixelOffset + stride * row;
        // Puts the top line first in memory whichever way the file runs: in a bottom-up file of
        // height 4, row 0 lands at y 3.
        const int y = topDown ? row : height - 1 - row;
        BMM_Color_64* out = image.pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (paletted) {
                // Pixels are packed from the high bits down. At 4 bits, x = 3 starts at bit 12,
                // which is byte 1 with a shift of 0, the low half.
                const uint32_t bitAt = static_cast<uint32_t>(x) * bits;
                const uint32_t index =
                    (line[bitAt / 8] >> (8 - bits - bitAt % 8)) & ((1u << bits) - 1);
                // The table may hold fewer colours than the depth can name, for example 3 colours
                // at 4 bits, where indices 3 to 15 have no entry.
                if (index >= palette.size()) {
                    return Fail(error, "BMP colour index is outside the colour table");
                }
                out[x] = palette[index];
            } else if (bits == 24) {
                const uint8_t* p = line + 3 * x;
                out[x] = {Level(p[2]), Level(p[1]), Level(p[0]), 0xFFFF};
            } else if (compression == BiRgb && bits == 32) {
                // The fourth byte is ignored here; alpha comes only from a bit-field mask.
                const uint8_t* p = line + 4 * x;
                out[x] = {Level(p[2]), Level(p[1]), Level(p[0]), 0xFFFF};
            } else {
                // Only 16-bit pixels and 32-bit ones with bit fields get here.
                const uint32_t pixel = bits == 16 ? U16(line + 2 * x) : U32(line + 4 * x);
                out[x] = {red.Extract(pixel), green.Extract(pixel), blue.Extract(pixel),
                          image.hasAlpha ? alpha.Extract(pixel) : uint16_t{0xFFFF}};
            }
        }
    }
    error.clear();
    return true;
}

// Expects positive sizes, width * height pixels with the top line first, and a total that fits the
// header's 32-bit fields.
std::vector<uint8_t> EncodeBmp(const BmpImage& image)
{
    std::vector<uint8_t> out = BmpHeader(image.width, image.height);
    const size_t stride = BmpStride(image.width);
    out.resize(out.size() + stride * image.height);
    for (int row = image.height - 1; row >= 0; --row) {
        EncodeBmpRow(image.pixels.data() + static_cast<size_t>(row) * image.width, image.width,
                     out.data() + 54 + stride * (image.height - 1 - row));
    }
    return out;
}

Bitmap* BMMReadBmpFile(const char* path, BitmapManager* manager, int storageType,
                       std::string& error)
{
    std::ifstream in(headless::MapPath(path ? path : ""), std::ios::binary);
    if (!in) {
        error = std::string("cannot open ") + (path ? path : "(no name)");
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    BmpImage image;
    if (!DecodeBmp(bytes.data(), bytes.size(), image, error)) {
        error = std::string(path) + ": " + error;
        return nullptr;
    }
    BitmapInfo info;
    info.SetName(path);
    info.SetWidth(image.width);
    info.SetHeight(image.height);
    info.SetType(storageType);
    // The flag must be set before Create, which is given only this description to choose a storage
    // by.
    if (image.hasAlpha) {
        info.SetFlag(BMM_FLAG_ALPHA);
    }
    Bitmap* bitmap = manager ? manager->Create(&info) : nullptr;
    if (!bitmap) {
        error = "no storage of type " + std::to_string(storageType) + " can hold " + path;
        return nullptr;
    }
    for (int y = 0; y < image.height; ++y) {
        bitmap->PutPixels(0, y, image.width,
                          image.pixels.data() + static_cast<size_t>(y) * image.width);
    }
    return bitmap;
}

bool BMMWriteBmpFile(Bitmap* bitmap, const char* path, std::string& error)
{
    if (!bitmap) {
        error = "no bitmap to write";
        return false;
    }
    // For messages only; the file is opened by path itself.
    const std::string name = path && *path ? path : "(no name)";
    const int width = bitmap->Width();
    const int height = bitmap->Height();
    if (width <= 0 || height <= 0) {
        error = "cannot write " + name + ": the bitmap holds no pixels";
        return false;
    }
    // Refused before any file is opened. This is also what makes BmpHeader's 32-bit sizes exact.
    if (BmpFileSize(width, height) > UINT32_MAX) {
        error = "cannot write " + name + ": a " + std::to_string(width) + " x " +
                std::to_string(height) + " picture is too large for a BMP file";
        return false;
    }
    // Through a replacement, so a failed write keeps the old picture whole. Line by line: the
    // whole picture at 16 bits a channel would need eight bytes a pixel.
    FILE* file = OpenFileReplacement(path ? path : "");
    if (!file) {
        error = "cannot write " + name + ": " + WriteFailureText(GetLastError());
        return false;
    }
    const std::vector<uint8_t> header = BmpHeader(width, height);
    bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    std::vector<BMM_Color_64> pixels(width);
    std::vector<uint8_t> line(BmpStride(width));
    // Stops at the first short write, so errno still belongs to it when it is examined below.
    for (int row = height - 1; written && row >= 0; --row) {
        if (!bitmap->GetPixels(0, row, width, pixels.data())) {
            DiscardFileReplacement(file);
            error = "cannot read line " + std::to_string(row) + " of the bitmap";
            return false;
        }
        EncodeBmpRow(pixels.data(), width, line.data());
        written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    }
    if (!written) {
        // Takes errno before DiscardFileReplacement, whose own calls could change it, and turns it
        // into a platform code for WriteFailureText.
        const DWORD why = errno == ENOSPC || errno == EFBIG ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
        DiscardFileReplacement(file);
        error = "cannot write " + name + ": " + WriteFailureText(why);
        return false;
    }
    // Reached only when each line was read and written, so a partial picture is not committed.
    if (!CommitFileReplacement(file)) {
        error = "cannot write " + name + ": " + WriteFailureText(GetLastError());
        return false;
    }
    return true;
}
