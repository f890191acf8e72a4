/*
 * Opens an AVI file and plays it, timing the pictures by the position of the sound, or by a
 * millisecond clock when no sound can be played. A start stops the previous playback, then either
 * launches the thread that feeds wave blocks to the output or records a start time; a second
 * thread may draw the frames over a window. Callers ask for the current frame, which is derived
 * from whichever time source is active. The threads share atomic flags, the repeat count and the
 * wave handle with their starters, and are joined before the streams are released.
 */
#include "movieplayer.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "DibLayout.h"
#include "TraceNotice.h"

namespace {

constexpr int audioBlockCount = 8;
constexpr DWORD pollMilliseconds = 50;

// The wave output sets the done flag outside this code's control, so the flags are loaded
// atomically; a plain read in a polling loop could be optimised into a single one.
bool BlockDone(const WAVEHDR* header) {
    return __atomic_load_n(&header->dwFlags, __ATOMIC_ACQUIRE) & WHDR_DONE;
}

// The load and the store are two separate steps, so this is for blocks that are not queued at the
// output: new ones and those whose write failed.
void MarkDone(WAVEHDR* header) {
    __atomic_store_n(&header->dwFlags, __atomic_load_n(&header->dwFlags, __ATOMIC_ACQUIRE) | WHDR_DONE,
                     __ATOMIC_RELEASE);
}

// A start time is never 0, which means "not playing by the clock", nor after now: at tick 0 the
// tick before is taken, which the elapsed time (modulo 2^32) reads as 1 ms ago.
uint32_t Now() {
    const uint32_t now = timeGetTime();
    return now ? now : ~uint32_t(0);
}

// A frame over the window's whole client area; one with bit fields through a copy of its header
// with the 5-6-5 masks.
void DrawFrame(HDC dc, HWND window, const BITMAPINFOHEADER& frame) {
    RECT client{};
    GetClientRect(window, &client);
    // The three masks must directly follow the header, where GDI looks for them in a BI_BITFIELDS
    // format.
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } masked{frame, {0xF800, 0x07E0, 0x001F}};
    const void* format = frame.biCompression == BI_BITFIELDS ? static_cast<const void*>(&masked) : &frame;
    const auto* bits = reinterpret_cast<const uint8_t*>(&frame) + sizeof(BITMAPINFOHEADER) + ColourTableBytes(frame);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, frame.biWidth, int(AbsHeight(frame)), bits,
                  static_cast<const BITMAPINFO*>(format), DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

// ReleaseMovie joins both threads before the events they wait on are closed. By now the derived
// part is destroyed, so an end told from here reaches only the empty handler below; a class that
// needs the notice must release the movie in its own destructor.
MoviePlayer::~MoviePlayer() {
    ReleaseMovie();
    if (stopEvent_) CloseHandle(stopEvent_);
    if (videoEvent_) CloseHandle(videoEvent_);
}

void MoviePlayer::OnPlaybackEnded(int) {}

bool MoviePlayer::OpenMovie(const char* path, int16_t bitCount) {
    ReleaseMovie();
    AVIFileInit();
    if (AVIFileOpenA(&file_, path, OF_READ | OF_SHARE_DENY_WRITE, nullptr) != AVIERR_OK) {
        // file_ stays null on failure, so ReleaseMovie will not call AVIFileExit a second time for
        // this AVIFileInit.
        file_ = nullptr;
        AVIFileExit();
        return false;
    }
    AVIFileInfoA(file_, &fileInfo_, sizeof fileInfo_);
    if (AVIFileGetStream(file_, &videoStream_, streamtypeVIDEO, 0) == AVIERR_OK) {
        BITMAPINFOHEADER wanted{};
        wanted.biSize = sizeof wanted;
        wanted.biWidth = LONG(fileInfo_.dwWidth);
        wanted.biHeight = LONG(fileInfo_.dwHeight);
        wanted.biPlanes = 1;
        // 15 bits are requested as 16, since an uncompressed 16-bit DIB without masks holds 5-5-5
        // pixels.
        wanted.biBitCount = WORD(bitCount == 15 ? 16 : bitCount);
        frameSource_ = AVIStreamGetFrameOpen(
            videoStream_, bitCount ? &wanted : reinterpret_cast<LPBITMAPINFOHEADER>(AVIGETFRAMEF_BESTDISPLAYFMT));
        AVIStreamInfoA(videoStream_, &videoInfo_, sizeof videoInfo_);
        // Fetching the first frame now gives FrameHeld a picture before playback starts.
        if (frameSource_ && videoInfo_.dwLength > 0) Frame(0);
    } else {
        videoStream_ = nullptr;
    }
    if (AVIFileGetStream(file_, &audioStream_, streamtypeAUDIO, 0) == AVIERR_OK) {
        AVIStreamInfoA(audioStream_, &audioInfo_, sizeof audioInfo_);
        if (audioInfo_.dwSuggestedBufferSize == 0) audioInfo_.dwSuggestedBufferSize = 1024;
        LONG size = sizeof waveFormat_;
        // A format that cannot be read is cleared. Its tag is then not PCM, so PlaysSound refuses
        // it and the movie runs by the clock.
        if (AVIStreamReadFormat(audioStream_, 0, &waveFormat_, &size) != AVIERR_OK || size < 16) waveFormat_ = {};
        // A sample size of 0 in the stream header falls back to the format's block alignment. For
        // example, 1024 samples of 4 bytes make blocks of 4096 bytes.
        const uint64_t sampleBytes = audioInfo_.dwSampleSize ? audioInfo_.dwSampleSize : waveFormat_.nBlockAlign;
        blockBytes_ = uint64_t(audioInfo_.dwSuggestedBufferSize) * sampleBytes;
    } else {
        audioStream_ = nullptr;
    }
    if (!videoStream_ && !audioStream_) {
        ReleaseMovie();
        return false;
    }
    return true;
}

void MoviePlayer::ReleaseMovie() {
    // This comes first because both threads read the streams released below. It may also tell an
    // end, so endTold_ is cleared only afterwards.
    StopAudio();
    if (frameSource_) AVIStreamGetFrameClose(frameSource_);
    if (videoStream_) AVIStreamRelease(videoStream_);
    if (audioStream_) AVIStreamRelease(audioStream_);
    if (file_) {
        AVIFileRelease(file_);
        AVIFileExit();
    }
    file_ = nullptr;
    videoStream_ = audioStream_ = nullptr;
    frameSource_ = nullptr;
    frameHeld_ = nullptr;
    frameNumber_ = -1;
    fileInfo_ = {};
    videoInfo_ = audioInfo_ = {};
    waveFormat_ = {};
    blockBytes_ = 0;
    repeatCount_ = 0;
    endTold_ = false;
}

uint32_t MoviePlayer::MovieRate() const {
    // The division drops fractions: 30000 / 1001 counts as 29 frames a second.
    return videoStream_ && videoInfo_.dwScale ? videoInfo_.dwRate / videoInfo_.dwScale : 0;
}

const BITMAPINFOHEADER* MoviePlayer::Frame(LONG number) {
    if (frameHeld_ && frameNumber_ == number) return frameHeld_;
    if (!frameSource_) return nullptr;
    // The picture belongs to the frame source, and fetching another frame may overwrite it, so
    // callers must not keep the pointer across calls. A failed fetch leaves the held number and
    // pointer unchanged.
    auto* frame = static_cast<const BITMAPINFOHEADER*>(AVIStreamGetFrame(frameSource_, number));
    if (!frame) return nullptr;
    frameHeld_ = frame;
    frameNumber_ = number;
    return frame;
}

LONG MoviePlayer::FrameFromSound() {
    HWAVEOUT out = waveOut_.load();
    if (!audioStream_ || !out || !waveFormat_.nSamplesPerSec) return -1;
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    // A device may answer in another time format than the one asked for, so the type is checked
    // again after the call.
    if (waveOutGetPosition(out, &time, sizeof time) != MMSYSERR_NOERROR || time.wType != TIME_SAMPLES) return -1;
    // Doubling, adding 1 and halving rounds to the nearest millisecond: 11061 samples at 22050 Hz
    // are 501.6 ms and give 502. The result is capped to fit a LONG.
    const uint64_t milliseconds = (uint64_t(time.u.sample) * 1000 * 2 / waveFormat_.nSamplesPerSec + 1) / 2;
    return AVIStreamTimeToSample(videoStream_, LONG(milliseconds > 0x7FFFFFFF ? 0x7FFFFFFF : milliseconds));
}

bool MoviePlayer::PlaysSound() const {
    return audioStream_ && waveFormat_.wFormatTag == WAVE_FORMAT_PCM && blockBytes_ > 0 && blockBytes_ <= maxAudioBlock;
}

const BITMAPINFOHEADER* MoviePlayer::MovieFrame(std::string& notice) {
    const uint32_t rate = MovieRate();
    if (!rate) return nullptr;
    if (HasAudio() && SoundOpen()) {
        // While the output is open, this path tells no end and restarts nothing; the sound's
        // thread does both.
        const LONG frame = FrameFromSound();
        return frame >= 0 && frame < VideoLength() ? Frame(frame) : nullptr;
    }
    const uint32_t started = startTime_.load();
    // Also taken while a new sound thread has not yet opened its output: nothing is shown until a
    // time source exists.
    if (!started) return nullptr;
    const uint64_t period = std::max<uint32_t>(1, 1000 / rate);
    // Unsigned subtraction stays right when the millisecond counter wraps.
    const uint64_t elapsed = uint32_t(timeGetTime() - started);
    // Rounds to the nearest frame: at 15 frames a second the period is 66 ms, so 98 ms shows frame
    // 1 and 100 ms shows frame 2.
    const LONG frame = LONG(std::min<uint64_t>((elapsed * 2 / period + 1) / 2, 0x7FFFFFFF));
    if (frame < VideoLength()) return Frame(frame);
    const int32_t repeat = repeatCount_.load();
    // Counts 0 and 1 both mean that this pass was the last; a negative count repeats without end.
    // The start time is cleared before the end is told, so a later stop does not report this
    // playback again with flag 0.
    if (repeat >= 0 && repeat <= 1) {
        startTime_ = 0;
        TellEnd(1);
        return nullptr;
    }
    // With 3 passes asked for, the restart gets 2. The start time is still set here, so the
    // StopSound inside reports the finished pass with flag 0.
    notice = StartSound(repeat < 0 ? -1 : repeat - 1);
    return Frame(0);
}

std::string MoviePlayer::StartPlayback(int32_t repeatCount, const EndNotice& notice, HWND window) {
    // Both stops come before notice_ is replaced, so ends of the old playback still go to the old
    // target and no thread is reading it during the change.
    StopWindowPlayback();
    StopSound();
    notice_ = notice;
    endTold_ = false;
    const std::string trace = StartSound(repeatCount);
    if (!window || !HasVideo()) return trace;
    if (!videoEvent_) videoEvent_ = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(videoEvent_);
    playbackWindow_ = window;
    windowPasses_ = 1;
    videoRunning_ = true;
    videoThread_ = CreateThread(nullptr, 0, WindowPlaybackThread, this, CREATE_SUSPENDED, nullptr);
    // Without the thread only the window's drawing is lost; the sound or clock started above goes
    // on.
    if (!videoThread_) {
        videoRunning_ = false;
        windowPasses_ = 0;
        return trace;
    }
    ResumeThread(videoThread_);
    return trace;
}

std::string MoviePlayer::StartSound(int32_t repeatCount) {
    StopSound();
    // Set only after the old thread is joined, because that thread counts the same variable down.
    repeatCount_ = repeatCount;
    std::string trace;
    if (audioStream_ && waveFormat_.wFormatTag != WAVE_FORMAT_PCM)
        trace = "Non PCM Audio: " + std::to_string(waveFormat_.wFormatTag);
    if (!PlaysSound()) {
        startTime_ = Now();
        return trace;
    }
    if (!stopEvent_) stopEvent_ = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // The event is manual-reset and StopSound leaves it signalled; unless lowered, the new
    // thread's waits would return at once and spin.
    ResetEvent(stopEvent_);
    audioStop_ = false;
    audioRunning_ = true;
    audioThread_ = CreateThread(nullptr, 0, AudioStreamThread, this, CREATE_SUSPENDED, nullptr);
    if (!audioThread_) {
        audioRunning_ = false;
        startTime_ = Now();
        return trace;
    }
    ResumeThread(audioThread_);
    return trace;
}

void MoviePlayer::StopAudio() {
    StopWindowPlayback();
    StopSound();
}

void MoviePlayer::StopSound() {
    // Only a playback by the clock is reported here; a sound thread reports its own end before it
    // exits.
    if (startTime_.load()) TellEnd(0);
    audioStop_ = true;
    if (stopEvent_) SetEvent(stopEvent_);
    if (HWAVEOUT out = waveOut_.load()) waveOutReset(out);
    JoinAudio();
    audioStop_ = false;
    startTime_ = 0;
}

void MoviePlayer::StopWindowPlayback() {
    // The handle stays set after the thread has finished by itself, so this path also closes the
    // handle of a completed playback.
    if (!videoThread_) return;
    videoStop_ = true;
    SetEvent(videoEvent_);
    JoinVideo();
    videoStop_ = false;
}

void MoviePlayer::TellEnd(int flag) {
    // The exchange tests and sets in one step, so when two threads see the same end only one
    // reports it. Flag 0 neither checks nor changes the mark.
    if (flag == 1 && endTold_.exchange(true)) return;
    OnPlaybackEnded(flag);
}

void MoviePlayer::JoinAudio() {
    if (!audioThread_) return;
    // The wait has no time limit, so the stop must be requested before this is called.
    WaitForSingleObject(audioThread_, INFINITE);
    CloseHandle(audioThread_);
    audioThread_ = nullptr;
}

void MoviePlayer::JoinVideo() {
    if (!videoThread_) return;
    WaitForSingleObject(videoThread_, INFINITE);
    CloseHandle(videoThread_);
    videoThread_ = nullptr;
}

DWORD WINAPI MoviePlayer::AudioStreamThread(void* player) {
    static_cast<MoviePlayer*>(player)->StreamAudio();
    return 0;
}

void MoviePlayer::StreamAudio() {
    HWAVEOUT out = nullptr;
    if (waveOutOpen(&out, WAVE_MAPPER, &waveFormat_, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        // Without an output device the movie continues silently by the clock. The clock is set
        // before the running mark is cleared.
        startTime_ = Now();
        TellEnd(0);
        audioRunning_ = false;
        return;
    }
    // From here MovieFrame takes its time from the sound's position.
    waveOut_ = out;
    const size_t dataBytes = size_t(blockBytes_);
    std::vector<std::unique_ptr<uint8_t[]>> memory;
    WAVEHDR* blocks[audioBlockCount];
    for (WAVEHDR*& block : blocks) {
        // Header and samples share one allocation, and `memory` keeps it alive until the output
        // has been closed.
        memory.push_back(std::make_unique<uint8_t[]>(sizeof(WAVEHDR) + dataBytes));
        block = new (memory.back().get()) WAVEHDR{};
        block->lpData = reinterpret_cast<LPSTR>(memory.back().get() + sizeof(WAVEHDR));
        block->dwBufferLength = DWORD(dataBytes);
        waveOutPrepareHeader(out, block, sizeof(WAVEHDR));
        // A new block counts as done, so the first round through the ring does not wait.
        MarkDone(block);
    }
    const uint64_t samples = audioInfo_.dwSuggestedBufferSize;
    // Waits for the block while no stop is asked; false on a stop.
    auto waitFor = [this](const WAVEHDR* block) {
        while (!BlockDone(block)) {
            if (audioStop_) return false;
            WaitForSingleObject(stopEvent_, pollMilliseconds);
        }
        return !audioStop_;
    };
    while (!audioStop_ && repeatCount_ != 0) {
        // The reset sets the output's position back to 0, so each repeat shows the pictures from
        // the first frame again.
        waveOutReset(out);
        waveOutRestart(out);
        uint64_t index = 0;
        while (!audioStop_) {
            // The blocks form a ring: with 1024 samples a block, index 9 reuses block 1 and reads
            // from sample 9216. Waiting for that block first keeps queued data from being
            // overwritten.
            WAVEHDR* block = blocks[index % audioBlockCount];
            if (!waitFor(block)) break;
            const uint64_t first = index * samples;
            LONG bytes = 0;
            if (first > 0x7FFFFFFF ||
                AVIStreamRead(audioStream_, LONG(first), LONG(samples), block->lpData, LONG(dataBytes), &bytes,
                              nullptr) != AVIERR_OK ||
                uint64_t(bytes) < dataBytes)
                break;
            // A block the output refused will not be handed back, so it is marked done here;
            // otherwise a later wait for it would last until a stop.
            if (waveOutWrite(out, block, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) MarkDone(block);
            ++index;
        }
        // Lets the last queued block play out before the reset, which would cut it off.
        if (index > 0) waitFor(blocks[(index - 1) % audioBlockCount]);
        waveOutReset(out);
        if (repeatCount_ > 0) --repeatCount_;
    }
    // The output has been reset by now, so it holds none of the blocks. The shared handle is
    // cleared before closing, so that no new caller picks up a closed one.
    for (WAVEHDR* block : blocks) waveOutUnprepareHeader(out, block, sizeof(WAVEHDR));
    waveOut_ = nullptr;
    waveOutClose(out);
    TellEnd(audioStop_ ? 0 : 1);
    audioRunning_ = false;
}

DWORD WINAPI MoviePlayer::WindowPlaybackThread(void* player) {
    static_cast<MoviePlayer*>(player)->PlayInWindow();
    return 0;
}

const BITMAPINFOHEADER* MoviePlayer::WindowPlaybackFrame() {
    std::string notice;
    const BITMAPINFOHEADER* frame = MovieFrame(notice);
    // This thread holds no lock: a restart's trace line goes out at once.
    if (!notice.empty()) SendTraceLine(notice.c_str());
    return frame;
}

// Each pass shows the frames until the movie has shown its last; a movie whose first frame is
// its last, or that has no picture at all, ends its pass at its end too.
void MoviePlayer::PlayInWindow() {
    const HWND window = playbackWindow_;
    HDC dc = GetDC(window);
    const uint32_t rate = MovieRate();
    // Decided once for the whole playback. If the sound or clock is already over, the frames are
    // stepped by a counter at the movie's rate instead.
    const bool synchronised = AudioRunning() || SoundOpen() || startTime_.load() != 0;
    // When following another time source it polls twice per frame: 33 ms at 15 frames a second,
    // against 66 ms when it counts frames itself.
    const DWORD period = rate ? std::max<DWORD>(1, (synchronised ? 500 : 1000) / rate) : 0;
    while (!videoStop_ && windowPasses_ > 0) {
        LONG number = 0;
        const BITMAPINFOHEADER* frame = synchronised ? WindowPlaybackFrame() : Frame(0);
        bool shownOther = false;
        while (rate && !videoStop_) {
            const DWORD began = timeGetTime();
            if (frame) {
                if (dc) DrawFrame(dc, window, *frame);
                // After a frame other than the first, a missing frame means the end. Before that
                // it may only mean that the sound is still opening, so the loop keeps waiting
                // until the end has been told.
                shownOther = shownOther || frameNumber_ != 0;
            } else if (shownOther || (synchronised ? EndTold() : number >= VideoLength())) {
                break;
            }
            if (synchronised) {
                frame = WindowPlaybackFrame();
            } else {
                ++number;
                frame = number < VideoLength() ? Frame(number) : nullptr;
            }
            const DWORD took = timeGetTime() - began;
            // The time spent drawing and fetching is taken off the wait, and waiting on the event
            // lets a stop cut it short.
            if (took < period) WaitForSingleObject(videoEvent_, period - took);
        }
        --windowPasses_;
    }
    const bool stopped = videoStop_;
    if (dc) ReleaseDC(window, dc);
    windowPasses_ = 0;
    // If the sound or the clock has already told this end, TellEnd drops the second flag 1.
    TellEnd(stopped ? 0 : 1);
    videoRunning_ = false;
}
