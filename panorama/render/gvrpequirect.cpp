/*
 * Renders a temporary cube, remaps its six faces into the panorama image and flips the rows. The
 * cube dies when Render returns; the image stays with this object.
 */
#include "gvrpequirect.h"

#include <memory>
#include <new>

#include "facesource.h"
#include "gvrpcube.h"
#include "tileremapper.h"

GvRpEquiRect::GvRpEquiRect(int32_t width, int32_t height) : width(width), height(height), image(width, height) {}

int32_t GvRpEquiRect::FaceSize(int32_t width, int32_t height) {
    int32_t size = width >> 2;
    // At 4096 x 1024 the size stays 1024, as 1024 is below 2048; at 2048 x 2048 it grows from 512
    // to 1024.
    if ((height & ~1) >= 2 * size) size = height >> 1;
    return size;
}

bool GvRpEquiRect::Render(FaceSource& source, RenderProgress& progress) {
    if (!image.HasPixels()) return false;
    const int32_t size = FaceSize(width, height);
    std::unique_ptr<GvRpCube> cube(new (std::nothrow) GvRpCube(size, size));
    if (!cube || !cube->Render(source, progress)) return false;
    const bool seamed = Seam(*cube, progress);
    image.FlipRows();
    return seamed;
}

bool GvRpEquiRect::Seam(const GvRpCube& cube, RenderProgress& progress) {
    progress.SetStatusText(SeamStatusString);
    progress.ReportProgress(0, 6);
    int32_t done = 0;
    for (int32_t face : GvRpCube::FaceOrder) {
        progress.ShowPhase(face);
        TileRemapper(&image, cube.FaceView(face));
        // Asked after the sixth face as well, so a stop there still gives false although the image
        // is complete.
        if (!progress.ReportProgress(++done, 6)) return false;
    }
    return true;
}
