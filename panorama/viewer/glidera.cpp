/*
 * Ties the engine to a media object of its own, to sound and to a window binding, and undoes these
 * in a fixed order before the panorama is unloaded.
 */
#include "glidera.h"

#include "windowbinding.h"

CGlidera::CGlidera() : ownMediaObject_(std::make_unique<MediaObject>()) {
    ownMediaObject_->Attach(this);
}

CGlidera::~CGlidera() {
    // Comes before ClosePanorama, so that the object lets go while the engine's lock and panorama
    // still exist.
    ownMediaObject_->Detach();
    ownMediaObject_.reset();
    ClosePanorama(0, 0);
    // A window must never call into an engine that is gone.
    ForgetWindowBinding(this);
}

void CGlidera::PresentAnnotatedFrame(HWND window, const BITMAPINFOHEADER* header, void* pixels, uint32_t frameCounter,
                                     const FrameAnnotation& annotation, const RECT* rectangle) {
    PresentFrame(window, header, pixels, frameCounter, annotation, rectangle);
}

void CGlidera::ClosePanorama(int keepSound, int keepWindowBinding) {
    if (IsLoaded() && !keepSound) {
        soundPlaying_ = 0;
        StopSound();
        soundNotify_ = 0;
    }
    // The window is detached before the shutdown below destroys what its messages could reach.
    if (!keepWindowBinding && IsBoundToWindow(this)) DetachFromWindow(this);
    noteText_.clear();
    ShutdownPanorama();
}
