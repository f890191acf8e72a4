/*
 * Turns a camera and a panorama description into one warp call for their common pixel format.
 * WarpView merges the two orientations into a single matrix, translates the flags into a quality
 * word and picks the typed setup function. WarpFormat then builds the two images that function
 * works on.
 */
#include "warp/ViewWarpState.h"
#include "warp/WarpDriver.h"

namespace warp {

namespace {

template <PixelFormat F>
void WarpFormat(const WarpCamera& camera, const WarpSource& source, const AffineMatrix& view,
                int32_t quality, void (*setUp)(const PixelImage<F>&, double, const PixelImage<F>&,
                                               AffineMatrix, int32_t)) {
    // Both images live only in this call, so setUp must not leave references to them behind.
    const PixelImage<F> destination(camera.pixels, camera.width, camera.height);
    const PixelImage<F> panorama(source.pixels, source.fullWidth, source.fullHeight, source.offsetX,
                                 source.offsetY, source.imageWidth, source.imageHeight);
    setUp(destination, camera.focalLength, panorama, view, quality);
}

}  // namespace

int32_t WarpDriver::WarpView(const WarpCamera& camera, const WarpSource& source, int32_t flags) const {
    if (camera.pixelFormat != source.pixelFormat || camera.pixels == nullptr || source.pixels == nullptr) {
        return 0;
    }
    const double k = DegreesToRadians;
    const AffineMatrix cameraRotation = AffineMatrix::Rotation(camera.pan * k, camera.tilt * k, camera.roll * k);
    const AffineMatrix panoramaInverse =
        AffineMatrix::InverseRotation(source.pan * k, source.tilt * k, source.roll * k);
    // A point goes through panoramaInverse first and then cameraRotation. With all source angles 0
    // this is just the camera's rotation.
    const AffineMatrix view = cameraRotation.Compose(panoramaInverse);

    // Bilinear wins when both flags are set. The row shift bit has the opposite sense: it is added
    // when the caller did not ask for the shift.
    int32_t quality = (flags & WarpBilinear) != 0 ? 2 : (flags & WarpAverage) != 0 ? 1 : 0;
    if ((flags & WarpRowShift) == 0) {
        quality |= QualityNoRowShift;
    }
    switch (camera.pixelFormat) {
    case PixelFormat8:
        WarpFormat<PixelFormat8>(camera, source, view, quality, &SetUpViewWarp8);
        return 1;
    case PixelFormat15:
        WarpFormat<PixelFormat15>(camera, source, view, quality, &SetUpViewWarp15);
        return 1;
    case PixelFormat16:
        WarpFormat<PixelFormat16>(camera, source, view, quality, &SetUpViewWarp16);
        return 1;
    case PixelFormat24:
        WarpFormat<PixelFormat24>(camera, source, view, quality, &SetUpViewWarp24);
        return 1;
    case PixelFormat32:
        WarpFormat<PixelFormat32>(camera, source, view, quality, &SetUpViewWarp32);
        return 1;
    default:
        return 0;
    }
}

}  // namespace warp
