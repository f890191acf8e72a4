#include "glidera.h"

CGlidera::CGlidera() : ownMediaObject_(std::make_unique<MediaObject>()) {
    ownMediaObject_->Attach(this);
}

CGlidera::~CGlidera() {
    ownMediaObject_->Detach();
    ownMediaObject_.reset();
    ClosePanorama(0, 0);
}

void CGlidera::ClosePanorama(int keepSound, int) {
    if (IsLoaded() && !keepSound) {
        soundPlaying_ = 0;
        StopSound();
        soundNotify_ = 0;
    }
    noteText_.clear();
    ShutdownPanorama();
}
