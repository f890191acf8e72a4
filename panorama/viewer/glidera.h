// The interactive viewer engine: the engine with its own full-window media object, the sound state
// and the state of its binding to a window (windowbinding.h).
#pragma once

#include <memory>
#include <string>

#include "enginewindowstate.h"
#include "glideraengine.h"
#include "mediaobject.h"

class CGlidera : public CGlideraEngine {
public:
    CGlidera();
    ~CGlidera() override;
    // Presents a frame as PresentFrame does; the window binding's present hook ends here.
    virtual void PresentAnnotatedFrame(HWND window, const BITMAPINFOHEADER* header, void* pixels, uint32_t frameCounter,
                                       const FrameAnnotation& annotation, const RECT* rectangle);
    EngineWindowState& WindowState() { return windowState_; }

    // Unloads the panorama; the sound stops unless kept.
    void ClosePanorama(int keepSound, int keepWindowBinding);
    MediaObject* OwnMediaObject() const { return ownMediaObject_.get(); }

private:
    EngineWindowState windowState_;
    std::string soundDevice_;
    int16_t soundPlaying_ = 0;
    int32_t soundNotify_ = 0;
    std::string noteText_;
    std::unique_ptr<MediaObject> ownMediaObject_;
};
