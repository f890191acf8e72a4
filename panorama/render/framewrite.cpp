/*
 * Writes a frame's image to its file, directly or after a pass through the host's output gamma.
 * The gamma path copies the image into a host bitmap, converts that back to a DIB with the gamma
 * table, and writes the DIB. Both paths end in WriteImage.
 */
#include "framewrite.h"

#include <cstdint>

#include "bitmapmanager.h"
#include "gamma.h"
#include "panoramafile.h"
#include "viewimage.h"

namespace {

bool WriteImage(const BITMAPINFOHEADER* header, const void* pixels, const FrameOutput& output) {
    return WritePanoramaFile(header, pixels, output.fileName, output.format, output.quality,
                             WholeDegrees(output.fieldOfView));
}

// The host describes bitmaps in 16-bit sizes.
constexpr int32_t LargestHostSide = 65535;

bool WriteThroughOutputGamma(const ViewImage& image, const FrameOutput& output) {
    // A larger side would not survive the 16-bit size: 65536 would become 0.
    if (image.width > LargestHostSide || image.height > LargestHostSide) return false;
    BitmapInfo description;
    description.SetWidth(image.width);
    description.SetHeight(image.height);
    description.SetType(BMM_TRUE_32);
    description.SetFlags(BMM_FLAG_ALPHA);
    description.SetAspect(1.0f);
    Bitmap* bitmap = TheManager->Create(&description);
    if (bitmap == nullptr) return false;
    // The pixels follow the header's four padding bytes, not the header itself.
    if (!bitmap->FromDib(image.header, image.pixels)) {
        bitmap->DeleteThis();
        return false;
    }
    // The DIB is a block of its own, so the bitmap can go before the write; the DIB is released
    // with LocalFree afterwards.
    PBITMAPINFO converted = bitmap->ToDib(32, gammaMgr.OutputTable(), 0);
    bitmap->DeleteThis();
    if (converted == nullptr) return false;
    const bool written = WriteImage(&converted->bmiHeader,
                                    reinterpret_cast<const uint8_t*>(converted) + sizeof(BITMAPINFOHEADER), output);
    LocalFree(converted);
    return written;
}

}  // namespace

bool WriteFramePanorama(const ViewImage& image, const FrameOutput& output) {
    if (!output.saveOutput || !image.HasPixels()) return false;
    // A gamma of 1.0 would change nothing, so the image skips the copy and with it the limit on
    // its sides.
    if (gammaMgr.IsOn() && gammaMgr.FileOutGamma() != 1.0f) return WriteThroughOutputGamma(image, output);
    return WriteImage(image.header, image.pixels, output);
}
