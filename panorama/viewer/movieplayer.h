// What playing an AVI file needs: the open file, its video frames and its sound, and the thread
// that streams the sound to the wave output.
//
// The audio thread. A starter (always under the engine's lock, so that two starters never meet on
// one movie) creates the thread suspended, marks it running and only then lets it run; the
// thread clears the mark as its very last act. A stopper raises the stop request, resets the
// wave output (which hands back every written block) and joins the thread before anything the
// thread uses is released. The end notice goes to a window and message captured when the playback
// starts: the thread reads no engine state and takes no lock.
//
// Sizes from the file are checked before use: a sound whose buffer (suggested size × sample size,
// in 64 bits) is 0 or beyond maxAudioBlock, or whose format is not PCM, plays silent by the clock.
#pragma once

#include <atomic>
#include <cstdint>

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

    // Starts playback: the sound's thread, or the clock for a movie without playable sound. The
    // caller holds the engine's lock.
    void StartPlayback(int32_t repeatCount, const EndNotice& notice);
    // Ends the sound's thread and the clock's playback; the end is told with flag 0.
    void StopAudio();
    bool AudioRunning() const { return audioRunning_.load(); }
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
    void StreamAudio();
    bool PlaysSound() const;
    void JoinAudio();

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
    std::atomic<uint32_t> startTime_{0};
    std::atomic<int32_t> repeatCount_{0};
    std::atomic<bool> audioStop_{false};
    std::atomic<bool> audioRunning_{false};
    std::atomic<HWAVEOUT> waveOut_{nullptr};
    HANDLE audioThread_ = nullptr;  // the starters' and stoppers', under the engine's lock
    HANDLE stopEvent_ = nullptr;    // wakes the thread's 50 ms polls at once on a stop
};
