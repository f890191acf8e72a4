// What playing an AVI file needs: the open file, its video frames and its sound, the thread that
// streams the sound to the wave output and the thread that plays the video over a whole window.
//
// The threads. A starter (always under the engine's lock, so that two starters never meet on one
// movie) creates a thread suspended, marks it running and only then lets it run; the thread clears
// the mark as its very last act. A stopper raises the thread's stop request, wakes it (a reset of
// the wave output hands back every written block) and joins it before anything the thread uses
// is released. The window playback is ended before anything else starts or stops the sound, so
// that its own restart of the sound never meets another. End notices go to a window and message
// captured when the playback starts: the threads read no engine state and take no lock. The end
// of one playback is told once, whichever of the sound, the clock and the window playback sees it
// first; a new start may tell it again.
//
// Sizes from the file are checked before use: a sound whose buffer (suggested size × sample size,
// in 64 bits) is 0 or beyond maxAudioBlock, or whose format is not PCM, plays silent by the clock;
// a start of a sound that is not PCM gives the trace line "Non PCM Audio: <tag>". A movie whose
// rate is 0 has no picture, and its window playback ends at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include <vfw.h>
#include <windows.h>

class MoviePlayer {
public:
    MoviePlayer() = default;
    virtual ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Where the end of a playback is told: (message, 2, lParam) to the window.
    struct EndNotice {
        HWND window = nullptr;
        UINT message = 0;
        LPARAM lParam = 0;
    };

    // Opens the movie with frames at the given bit count (0: the best display format); false when
    // the file is no movie with a stream. Whatever was open is released first.
    bool OpenMovie(const char* path, int16_t bitCount);
    // Stops the sound and releases every movie resource.
    void ReleaseMovie();
    bool HasMovie() const { return file_ != nullptr; }
    bool HasVideo() const { return videoStream_ != nullptr; }
    bool HasAudio() const { return audioStream_ != nullptr; }
    // Frames a second (rate / scale in integer division); 0 without video or with a rate of 0.
    uint32_t MovieRate() const;
    LONG VideoLength() const { return LONG(videoInfo_.dwLength); }

    // The frame held, fetching it when another is held; null when it cannot be had.
    const BITMAPINFOHEADER* Frame(LONG number);
    const BITMAPINFOHEADER* FrameHeld() const { return frameHeld_; }
    // The video frame that the sound's position shows, or -1 when no sound plays.
    LONG FrameFromSound();
    // The frame that the playback shows now: from the sound's position while it plays, else from
    // the clock; at the end of a movie by the clock its end is told (null) or it starts again
    // while its repeat count lasts, leaving the start's trace line in `notice`. Null when it is
    // not playing or has no picture.
    const BITMAPINFOHEADER* MovieFrame(std::string& notice);

    // Starts playback: the sound's thread, or the clock for a movie without playable sound; with a
    // window, also the window playback of its video over the window's client area, once. The
    // caller holds the engine's lock, and sends the trace line returned (empty for none) once it
    // holds it no more.
    std::string StartPlayback(int32_t repeatCount, const EndNotice& notice, HWND window = nullptr);
    // Ends the window playback, the sound's thread and the clock's playback; ends are told with
    // flag 0.
    void StopAudio();
    void StopWindowPlayback();
    bool AudioRunning() const { return audioRunning_.load(); }
    bool WindowPlaying() const { return videoRunning_.load(); }
    // Whether this playback's end (flag 1) has been told.
    bool EndTold() const { return endTold_.load(); }
    // Whether the sound's thread has its wave output open, whose position then times the pictures.
    bool SoundOpen() const { return waveOut_.load() != nullptr; }
    uint32_t StartTime() const { return startTime_.load(); }
    void ClearStartTime() { startTime_ = 0; }
    int32_t RepeatCount() const { return repeatCount_.load(); }
    void SetRepeatCount(int32_t count) { repeatCount_ = count; }

    static constexpr uint64_t maxAudioBlock = 1u << 24;

protected:
    // Flag 1: the playback ended by itself; 0: it was stopped or restarted.
    virtual void OnPlaybackEnded(int flag);
    const EndNotice& Notice() const { return notice_; }

private:
    static DWORD WINAPI AudioStreamThread(void* player);
    static DWORD WINAPI WindowPlaybackThread(void* player);
    void StreamAudio();
    void PlayInWindow();
    // The window playback's next frame when it follows the sound or the clock.
    const BITMAPINFOHEADER* WindowPlaybackFrame();
    bool PlaysSound() const;
    // The sound's part of a start (giving its trace line) and of a stop, which the restarts use.
    std::string StartSound(int32_t repeatCount);
    void StopSound();
    void JoinAudio();
    void JoinVideo();
    // Tells an end; the end of one playback (flag 1) only once.
    void TellEnd(int flag);

    PAVIFILE file_ = nullptr;
    AVIFILEINFOA fileInfo_{};
    PAVISTREAM videoStream_ = nullptr;
    AVISTREAMINFOA videoInfo_{};
    PGETFRAME frameSource_ = nullptr;
    const BITMAPINFOHEADER* frameHeld_ = nullptr;
    LONG frameNumber_ = -1;
    PAVISTREAM audioStream_ = nullptr;
    AVISTREAMINFOA audioInfo_{};
    WAVEFORMATEX waveFormat_{};
    uint64_t blockBytes_ = 0;

    EndNotice notice_;
    std::atomic<bool> endTold_{false};
    std::atomic<uint32_t> startTime_{0};
    std::atomic<int32_t> repeatCount_{0};
    std::atomic<bool> audioStop_{false};
    std::atomic<bool> audioRunning_{false};
    std::atomic<HWAVEOUT> waveOut_{nullptr};
    HANDLE audioThread_ = nullptr;  // the starters' and stoppers', under the engine's lock
    HANDLE stopEvent_ = nullptr;    // wakes the thread's 50 ms polls at once on a stop

    std::atomic<bool> videoStop_{false};
    std::atomic<bool> videoRunning_{false};
    std::atomic<int32_t> windowPasses_{0};
    HWND playbackWindow_ = nullptr;
    HANDLE videoThread_ = nullptr;  // as the audio thread's
    HANDLE videoEvent_ = nullptr;   // wakes the window playback's sleeps at once on a stop
};
