// The engine front on untrusted panorama headers: the input holds a panorama header and a view
// header as they lie in a file, the view's angles and the flags; the pixels follow. Buffers are
// exactly as large as their headers say, so that the sanitizers see any access past them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "warp/WarpEngine.h"

namespace {

// Larger pictures add nothing but time.
constexpr int64_t MaxBytes = 1 << 20;

int64_t BytesOf(const BITMAPINFOHEADER& h) {
    const int bits = h.biBitCount;
    if ((bits != 8 && bits != 16 && bits != 24 && bits != 32) || h.biWidth > 4096 || h.biHeight > 4096 ||
        h.biHeight < -4096) {
        return 0;
    }
    const int64_t stride = warp::RowStride(h.biWidth, static_cast<warp::PixelFormat>(bits == 16 ? 16 : bits));
    return stride * std::llabs(int64_t{h.biHeight});
}

std::vector<uint8_t> Fill(int64_t size, const uint8_t* data, size_t length) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (size_t i = 0; i < bytes.size() && length > 0; ++i) {
        bytes[i] = data[i % length];
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BITMAPINFOHEADER pano{}, view{};
    warp::ViewAngles angles{};
    int32_t flags = 0;
    const size_t fixed = sizeof(pano) + sizeof(view) + sizeof(angles) + sizeof(flags);
    if (size < fixed) {
        return 0;
    }
    std::memcpy(&pano, data, sizeof(pano));
    std::memcpy(&view, data + sizeof(pano), sizeof(view));
    std::memcpy(&angles, data + sizeof(pano) + sizeof(view), sizeof(angles));
    std::memcpy(&flags, data + sizeof(pano) + sizeof(view) + sizeof(angles), sizeof(flags));
    const int64_t panoBytes = BytesOf(pano), viewBytes = BytesOf(view);
    if (panoBytes <= 0 || viewBytes <= 0 || panoBytes > MaxBytes || viewBytes > MaxBytes) {
        return 0;
    }
    std::vector<uint8_t> panoPixels = Fill(panoBytes, data + fixed, size - fixed);
    std::vector<uint8_t> viewPixels(static_cast<size_t>(viewBytes));
    const warp::WarpEngine engine;
    engine.RenderView(&view, viewPixels.data(), &pano, panoPixels.data(), &angles, flags);
    double x = angles.pan, y = angles.tilt;
    engine.ScreenToPanorama(&view, &angles, x, y);
    engine.PanoramaToScreen(&view, &angles, x, y);
    return 0;
}
