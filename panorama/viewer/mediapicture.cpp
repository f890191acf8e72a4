// The free functions of media pictures: placement, palette matching and run-length expansion.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "DibLayout.h"
#include "mediaobject.h"

namespace {

const double pi = 2 * std::acos(0.0);

}  // namespace

// fmod keeps the sign of its input, so one turn either way is enough: 270 gives -90, and 540
// leaves 180, which stays. -180 becomes 180, so each direction has a single value. Infinite or NaN
// input gives 0.
double WrapAngle(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped > 180) wrapped -= 360;
    if (wrapped <= -180) wrapped += 360;
    return wrapped;
}

void AnglesToPosition(double pan, double tilt, double distance, double& x, double& y, double& z) {
    const double d = std::fabs(distance);
    // The opposite direction is the half turn with the tilt mirrored: pan 0, tilt 30, distance -10
    // gives y = -8.66 and z = -5, the point of distance 10 reflected through the origin.
    if (distance < 0) {
        tilt = -tilt;
        pan += 180;
    }
    const double p = pan * pi / 180, t = tilt * pi / 180;
    x = d * std::cos(t) * std::sin(-p);
    y = d * std::cos(t) * std::cos(-p);
    z = d * std::sin(t);
}

void MatchPaletteToPanorama(BITMAPINFOHEADER* picture, const RGBQUAD* panoramaColours) {
    auto* colours = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(picture) + sizeof(BITMAPINFOHEADER));
    uint8_t nearest[256];
    for (int i = 0; i < 256; ++i) {
        // 195075 is 3 × 255², the largest possible distance. A colour that far from every entry
        // passes no test and keeps index 0, itself one of the ties.
        int best = 195075, index = 0;
        for (int j = 0; j < 256; ++j) {
            const int red = colours[i].rgbRed - panoramaColours[j].rgbRed;
            const int green = colours[i].rgbGreen - panoramaColours[j].rgbGreen;
            const int blue = colours[i].rgbBlue - panoramaColours[j].rgbBlue;
            const int sum = red * red + green * green + blue * blue;
            if (sum < best) {
                best = sum;
                index = j;
            }
        }
        nearest[i] = uint8_t(index);
    }
    uint8_t* pixels = reinterpret_cast<uint8_t*>(colours + 256);
    // Row padding is remapped along with the pixels, which is harmless because the table covers
    // every byte value.
    const size_t count = size_t(PaddedRowBytes(*picture) * AbsHeight(*picture));
    for (size_t i = 0; i < count; ++i) pixels[i] = nearest[pixels[i]];
    // The fourth bytes must be gathered before the table is overwritten below. If colours 3 and 7
    // both map to 12 with fourth bytes 1 and 4, entry 12 gets 5.
    uint8_t marks[256] = {};
    for (int i = 0; i < 256; ++i) marks[nearest[i]] |= colours[i].rgbReserved;
    for (int i = 0; i < 256; ++i)
        colours[i] = {panoramaColours[i].rgbBlue, panoramaColours[i].rgbGreen, panoramaColours[i].rgbRed, marks[i]};
}

HGLOBAL ExpandRunLengthDib(const uint8_t* source, size_t size) {
    constexpr size_t headers = sizeof(BITMAPINFOHEADER) + 1024;
    if (size < headers) return nullptr;
    BITMAPINFOHEADER header;
    std::memcpy(&header, source, sizeof header);
    const int64_t width = header.biWidth, height = header.biHeight;
    if (width <= 0 || height <= 0 || !WithinPictureLimit(uint64_t(width), uint64_t(height))) return nullptr;
    header.biBitCount = 8;
    const size_t row = size_t(PaddedRowBytes(header));
    // The zero fill gives index 0 to pixels that the runs do not reach. The caller owns the
    // returned block.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, headers + row * size_t(height));
    if (!block) return nullptr;
    auto* out = static_cast<uint8_t*>(GlobalLock(block));
    std::memcpy(out, source, headers);
    auto* expanded = reinterpret_cast<BITMAPINFOHEADER*>(out);
    expanded->biBitCount = 8;
    expanded->biSizeImage = 0;
    expanded->biCompression = BI_RGB;
    expanded->biClrUsed = 256;
    // The runs that the image size claims, no more than the block holds.
    const uint64_t claimed = header.biSizeImage > 1024 ? (uint64_t(header.biSizeImage) - 1024) / 2 : 0;
    const uint64_t runs = std::min<uint64_t>(claimed, (size - headers) / 2);
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    uint64_t written = 0;
    for (uint64_t i = 0; i < runs && written < pixels; ++i) {
        const uint8_t length = source[headers + 2 * i], index = source[headers + 2 * i + 1];
        // Runs may cross row ends, so the target is computed per pixel: with width 5 and rows of 8
        // bytes, pixel 7 lands in row 1, column 2, at offset 10.
        for (int k = 0; k < length && written < pixels; ++k, ++written)
            out[headers + size_t(written / width) * row + size_t(written % width)] = index;
    }
    GlobalUnlock(block);
    return block;
}
