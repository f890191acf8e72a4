// The interactive viewer engine: the engine with its own full-window media object and the sound
// state. The window binding and the note text come with the viewer window.
#pragma once

#include <memory>
#include <string>

#include "glideraengine.h"
#include "mediaobject.h"

class CGlidera : public CGlideraEngine {
public:
    CGlidera();
    ~CGlidera() override;

    // Unloads the panorama; the sound stops unless kept.
    void ClosePanorama(int keepSound, int keepWindowBinding);
    MediaObject* OwnMediaObject() const { return ownMediaObject_.get(); }

private:
    std::string soundDevice_;
    int16_t soundPlaying_ = 0;
    int32_t soundNotify_ = 0;
    std::string noteText_;
    std::unique_ptr<MediaObject> ownMediaObject_;
};
