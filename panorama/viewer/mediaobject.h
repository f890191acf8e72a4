// A media-object slot of an engine. Movies and avatars are not played yet: a slot is inactive and
// invisible, and holds only its binding to the engine and the lock discipline of its setters.
#pragma once

class CGlideraEngine;

class MediaObject {
public:
    void Attach(CGlideraEngine* engine) { engine_ = engine; }
    void Detach() { engine_ = nullptr; }
    CGlideraEngine* Engine() const { return engine_; }

    // 0 done, 1 refused (the engine's lock could not be had). An engine that holds no panorama has
    // no lock, and then none is taken.
    int SetVisible(bool visible);
    bool Visible() const { return visible_; }
    bool Active() const { return false; }

private:
    CGlideraEngine* engine_ = nullptr;
    bool visible_ = false;
};
