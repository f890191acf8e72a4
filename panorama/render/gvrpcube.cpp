/*
 * Makes six face views and has the source fill them one by one, stopping at the first failure.
 * Slot i of the array holds face FaceOrder[i], so faces are looked up by number: face 5 sits in
 * slot 3.
 */
#include "gvrpcube.h"

#include <new>

#include "facesource.h"
#include "pixelsampler.h"

GvRpCube::GvRpCube(int32_t faceWidth, int32_t faceHeight) : faceWidth(faceWidth), faceHeight(faceHeight) {}

bool GvRpCube::CreateFaceViews() {
    if (faceWidth > MaxSourceExtent || faceHeight > MaxSourceExtent) return false;
    for (size_t i = 0; i < faceViews.size(); ++i) {
        // Frees the view of an earlier render, so pointers FaceView gave before then dangle.
        faceViews[i].reset(new (std::nothrow) CubeFaceView(faceWidth, faceHeight, FaceOrder[i]));
        // A face whose pixels could not be allocated is a failed create.
        if (!faceViews[i] || !faceViews[i]->HasPixels()) return false;
    }
    return true;
}

bool GvRpCube::Render(FaceSource& source, RenderProgress& progress) {
    if (!CreateFaceViews()) return false;
    for (int32_t face : FaceOrder) {
        progress.ShowPhase(face);
        if (!source.RenderFace(*FaceView(face))) return false;
    }
    return true;
}

CubeFaceView* GvRpCube::FaceView(int32_t face) const {
    for (size_t i = 0; i < faceViews.size(); ++i)
        if (FaceOrder[i] == face) return faceViews[i].get();
    return nullptr;
}
