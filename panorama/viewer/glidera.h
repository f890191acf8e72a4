// The interactive viewer engine: the engine with its own full-window media object, the sound state
// and the state of its binding to a window (windowbinding.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "actiontext.h"
#include "enginewindowstate.h"
#include "glideraengine.h"
#include "hotspotactions.h"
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
    // Closes what is shown and loads the file as a document: its folder becomes the current one.
    void LoadPanoramaDocument(const char* path, HWND window, int32_t notifyMessage, int16_t frameRate,
                              uint16_t mediaObjectCount, int16_t targetDepth);
    // The "NOTE" chunk: its eleven texts are kept until the panorama is closed.
    int ReadNotes(const uint8_t* data, size_t size);
    const std::string& NoteBlock() const { return noteText_; }
    MediaObject* OwnMediaObject() const { return ownMediaObject_.get(); }

    // Runs a hot spot's action text, or the given text in its name (hotspotactions.h).
    void ExecuteHotSpot(int16_t index, const char* text, int flags);
    // The binding lends its state while it holds the engine; an empty one when it lets go.
    void SetActionBinding(const ActionBinding& binding) { actionBinding_ = binding; }
    // Shows the engine cursor over the window while one is set; the flag has no effect.
    void HoverAt(int x, int y, int flag);
    // Loops "<file>.wav", or "~<name>.wav" of the temp folder, for a panorama file.
    void PlayCompanionSound(const char* fileName);
    void StopSound();
    void CloseSoundDevice();
    // The MCI error code; an error's text is fetched and dropped.
    int SendMciCommand(const std::string& command, char* reply, UINT replyLength, HWND callback);
    // The open MCI sound device (the sound file's short path), empty when none.
    const std::string& SoundDevice() const { return soundDevice_; }

private:
    void Inform(const std::string& text);
    void LoopSound(const std::string& path);
    void PlayActionSound(const ActionElement& element);
    void ShowMovie(const ActionElement& element, int16_t index);
    // Starts a movie under the lock, then sends the trace line its start left.
    void StartMovie(MediaObject& object, int32_t repeatCount, bool windowPlayback);
    void PlayFullWindow();
    void ShowAvatarOnHotSpot(const ActionElement& element, int16_t index);
    void Launch(const ActionElement& element, bool program);
    void RunSwing(const ActionElement& element);
    // The target's full path, in the temp folder for "~" names; empty when it has none.
    std::string FullPathOf(const std::string& target);
    // False when the load failed, which ends the run.
    bool JumpToPanorama(const ActionElement& element);
    void RunAutomaticHotSpots(const std::string& shownPath);

    ActionBinding actionBinding_;
    std::vector<ActionElement> deferredJumps_;
    int automaticJumps_ = 0;
    EngineWindowState windowState_;
    std::string soundDevice_;
    int16_t soundPlaying_ = 0;
    int32_t soundNotify_ = 0;
    std::string noteText_;
    std::unique_ptr<MediaObject> ownMediaObject_;
};
