// The engine's lifecycle: its lock, the render thread's loop, loading from an image and shutdown.
#include "glideraengine.h"

#include <cmath>
#include <cstring>

#include <process.h>

#include "DibLayout.h"
#include "GlobalBlock.h"
#include "TraceNotice.h"
#include "mediaobject.h"
#include "screendepth.h"

namespace {

// Milliseconds until a blocked wait raises the alarm trace. TakeLock then gives up, while a
// shutdown keeps waiting.
constexpr DWORD lockWait = 10000;

const ViewLimits defaultLimits{-360, 360, 0, -360, 360, 0, -360, 360, 0, 10, 170, 90};

// A span from the low half of a header field: 0 or beyond the full circle is the full circle.
int32_t SpanOf(LONG field, int32_t full) {
    // The low half is read as signed, and the sign is kept for the caller: 120 stays 120, -90
    // stays -90, and both 0 and 400 become 360 when that is the full circle.
    const int32_t span = static_cast<int16_t>(static_cast<uint32_t>(field) & 0xFFFF);
    return span == 0 || span > full || span < -full ? full : span;
}

}  // namespace

CGlideraEngine::CGlideraEngine() = default;

CGlideraEngine::~CGlideraEngine() {
    ShutdownPanorama();
    // The palette outlives a shutdown, since BlitFrame replaces it only when it builds a new one.
    // The last one is freed here.
    if (palette_) DeleteObject(palette_);
}

// False when no lock exists or when it stayed taken for the whole wait; the caller must then leave
// the shared state alone and must not call ReleaseLock. The lock is a semaphore, so a thread that
// already holds it would block on itself.
bool CGlideraEngine::TakeLock() {
    HANDLE lock = engineLock_;
    if (!lock) return false;
    if (WaitForSingleObject(lock, lockWait) == WAIT_OBJECT_0) return true;
    SendTrace(LockAlarm, nullptr);
    return false;
}

// Has no way to fail: it repeats the alarm until the lock is free, because a shutdown cannot go on
// without it. The lock must exist.
void CGlideraEngine::TakeLockForShutdown() {
    while (WaitForSingleObject(engineLock_, lockWait) != WAIT_OBJECT_0) SendTrace(LockAlarm, nullptr);
}

void CGlideraEngine::ReleaseLock() {
    ReleaseSemaphore(engineLock_, 1, nullptr);
}

void CGlideraEngine::SendPendingNotice() {
    std::string notice;
    if (!TakeLock()) return;
    // The text is taken out under the lock and sent after its release, so whoever receives the
    // trace does not hold up the render thread.
    notice.swap(pendingNotice_);
    ReleaseLock();
    if (!notice.empty()) SendTraceLine(notice.c_str());
}

// The widest horizontal field at which the view's height still fits the tilt span, never wider
// than the pan span and with two degrees to spare. For 800 by 600, a pan span of 180 and a tilt
// span of 90, the tangent is 1.333, the field 106.26, and the result 104.26.
double CGlideraEngine::MaxFieldOfView(double width, double height, double panSpan, double tiltSpan) {
    const double pi = 2.0 * std::acos(0.0);
    const double degrees = 180.0 / pi;
    const double field = 2.0 * std::atan(std::tan(tiltSpan / 2.0 / degrees) * width / height) * degrees;
    return std::min(field, panSpan) - 2.0;
}

// The pointer leads into hotSpots_ and is good only until that list changes or a shutdown clears
// it. A bad index or an unloaded engine gives null.
HotSpotRecord* CGlideraEngine::GetHotSpotRecord(int16_t index) {
    return IsLoaded() && index >= 0 && index < static_cast<int>(hotSpots_.size()) ? &hotSpots_[index] : nullptr;
}

MediaObject* CGlideraEngine::GetMediaObject(int16_t index) {
    return IsLoaded() && index >= 0 && index < mediaObjectCount_ && index < static_cast<int>(mediaObjects_.size())
               ? mediaObjects_[index].get()
               : nullptr;
}

// Copies settings that a new load resets, for RestoreSettings to put back afterwards. When the
// lock cannot be had, the result is an empty, value-initialised set.
CGlideraEngine::KeptSettings CGlideraEngine::KeepSettings() {
    KeptSettings kept{};
    if (!TakeLock()) return kept;
    kept = {presentCallback_, limits_, antialiasLevel_, fixedRectangle_, fixedRectangleInUse_};
    ReleaseLock();
    return kept;
}

void CGlideraEngine::RestoreSettings(const KeptSettings& kept) {
    if (!TakeLock()) return;
    presentCallback_ = kept.presentCallback;
    limits_ = kept.limits;
    antialiasLevel_ = kept.antialiasLevel;
    fixedRectangle_ = kept.rectangle;
    fixedRectangleInUse_ = kept.rectangleInUse;
    // The kept still frame may have been made at another antialias level, so it must be warped
    // again.
    cache_.full = false;
    ReleaseLock();
}

// All values are read under one hold of the lock, so they belong to the same moment. The palette
// is only the engine's handle, and it stays the engine's to delete.
bool CGlideraEngine::TakeSnapshot(Snapshot& snapshot) {
    if (!TakeLock()) return false;
    snapshot.limits = limits_;
    snapshot.extents = extents_;
    std::memcpy(snapshot.view, view_, sizeof(view_));
    snapshot.framesLeft = framesLeft_;
    snapshot.queuedFrames = queuedFrames_;
    snapshot.threadState = threadState_;
    snapshot.antialiasLevel = antialiasLevel_;
    snapshot.frameRate = frameRate_;
    snapshot.frameCounter = frameCounter_;
    snapshot.palette = palette_;
    ReleaseLock();
    return true;
}

void CGlideraEngine::InitialiseFields(HWND window, int32_t notifyMessage, uint16_t mediaObjectCount) {
    limits_ = defaultLimits;
    extents_ = {};
    std::memset(view_, 0, sizeof(view_));
    view_[3] = 90;
    std::memset(rates_, 0, sizeof(rates_));
    std::memset(countdowns_, 0, sizeof(countdowns_));
    std::memset(stream_, 0, sizeof(stream_));
    streamStep_ = 0;
    streamCountdown_ = 0;
    antialiasLevel_ = 2;
    frameRate_ = 48;
    notifyOnce_ = 1;
    frameDrawn_ = 1;
    viewWidth_ = viewHeight_ = 0;
    viewBytesPerPixel_ = 4;
    viewBitCount_ = 32;
    renderFlags_ = 0;
    fixedRectangleInUse_ = false;
    framesLeft_ = 0;
    queuedFrames_ = 0;
    synchronousRun_ = false;
    frameCounter_ = 0;
    cache_ = StillFrameCache{};
    presentCallback_ = nullptr;
    panoramaIsFull_ = true;
    // Capped before the cast, so that a count of 40000 becomes 32767 and not a negative number.
    mediaObjectCount_ = static_cast<int16_t>(mediaObjectCount > INT16_MAX ? INT16_MAX : mediaObjectCount);
    drawWindow_ = window;
    // Without a window, the notify window of an earlier load stays in use.
    if (window) notifyWindow_ = window;
    notifyMessage_ = notifyMessage;
    holdFlag_ = 0;
    threadState_ = 0;
    stopRequested_ = false;
    // Both start at zero, so a wait on them blocks until someone signals; a maximum of one keeps
    // signals from piling up.
    wakeSemaphore_ = CreateSemaphore(nullptr, 0, 1, nullptr);
    runDoneSemaphore_ = CreateSemaphore(nullptr, 0, 1, nullptr);
    // Starts at one, meaning free. It is made last: until it exists TakeLock fails, so no one can
    // take the lock over half-set fields.
    engineLock_ = CreateSemaphore(nullptr, 1, 1, nullptr);
}

void CGlideraEngine::ReinitFromImage(const BITMAPINFOHEADER* header, const void* pixels, HWND window,
                                     int32_t notifyMessage, int16_t frameRate, uint16_t mediaObjectCount,
                                     int16_t targetDepth) {
    ShutdownPanorama();
    FormatImagePanorama(header, pixels, window, notifyMessage, frameRate, mediaObjectCount, targetDepth);
}

// Converts the image to the screen's depth, reads its angle spans from the header's resolution
// fields and starts the engine. Positive spans below the full circle enlarge the picture with an
// empty border; negative ones keep it as it is and pass its range to the warp. Each failure found
// here shuts the engine down first and then throws a std::string, so the caller is left with an
// unloaded engine.
void CGlideraEngine::FormatImagePanorama(const BITMAPINFOHEADER* header, const void* pixels, HWND window,
                                         int32_t notifyMessage, int16_t frameRate, uint16_t mediaObjectCount,
                                         int16_t targetDepth) {
    ShutdownPanorama();
    InitialiseFields(window, notifyMessage, mediaObjectCount);
    if (!header || !pixels) {
        ShutdownPanorama();
        throw std::string("Data Error: No Data Available");
    }
    int16_t depth = targetDepth;
    const char* error = "";
    HGLOBAL block = ConvertDibToScreenDepth(header, pixels, depth, &error);
    targetDepth_ = depth;
    if (!block) {
        ShutdownPanorama();
        throw std::string("File Format Error: Cannot Format Specified Image.  ") + (error ? error : "");
    }
    panoramaBlock_ = block;
    panorama_ = static_cast<BITMAPINFOHEADER*>(LockBlock(block));

    // The raw fields are kept for their sign, which SpanOf can lose: -400 comes back from it as
    // 360, yet still has to count as negative.
    const int32_t panField = static_cast<int16_t>(static_cast<uint32_t>(header->biXPelsPerMeter) & 0xFFFF);
    const int32_t tiltField = static_cast<int16_t>(static_cast<uint32_t>(header->biYPelsPerMeter) & 0xFFFF);
    int32_t panSpan = SpanOf(header->biXPelsPerMeter, 360);
    int32_t tiltSpan = SpanOf(header->biYPelsPerMeter, 180);
    RECT client{};
    if (window) GetClientRect(window, &client);
    const bool negative = panField < 0 || tiltField < 0;
    if (negative || panSpan != 360 || tiltSpan != 180) {
        panSpan = std::abs(panSpan);
        tiltSpan = std::abs(tiltSpan);
        if (!negative) {
            // Enlarged into the middle of a virtual full panorama, which the warp then takes as full.
            const int64_t width = panorama_->biWidth;
            const int64_t height = panorama_->biHeight;
            // A picture 1000 wide that covers 120 degrees becomes 3000 wide and starts at column
            // 1000. One 500 high that covers 90 degrees becomes 1000 high and starts at row 250.
            const int64_t newWidth = 360 * width / panSpan;
            const int64_t newHeight = height * 180 / tiltSpan;
            BITMAPINFOHEADER enlarged = *panorama_;
            enlarged.biWidth = LONG(newWidth);
            enlarged.biHeight = LONG(newHeight);
            const uint64_t tableBytes = ColourTableBytes(*panorama_);
            const uint64_t stride = PaddedRowBytes(*panorama_);
            const uint64_t newStride = PaddedRowBytes(enlarged);
            // Sizes past the warp's limit give a null block and so end in the same error as a
            // failed allocation. The products are 64-bit, so they can be compared before anything
            // is cut down to size_t.
            HGLOBAL bigger = newWidth <= warp::MaxImageExtent && newHeight <= warp::MaxImageExtent &&
                                     newStride * uint64_t(newHeight) < (uint64_t{1} << 40)
                                 ? AllocFixedBlock(size_t(40 + tableBytes + newStride * uint64_t(newHeight)))
                                 : nullptr;
            if (!bigger) {
                ShutdownPanorama();
                throw std::string("Resource Error: Insufficient System Memory");
            }
            auto* bytes = static_cast<uint8_t*>(LockBlock(bigger));
            // Clears the border around the picture, which the copy below does not touch.
            std::memset(bytes, 0, size_t(40 + tableBytes + newStride * uint64_t(newHeight)));
            std::memcpy(bytes, &enlarged, 40);
            std::memcpy(bytes + 40, reinterpret_cast<uint8_t*>(panorama_) + 40, tableBytes);
            const uint8_t* from = reinterpret_cast<uint8_t*>(panorama_) + 40 + tableBytes;
            uint8_t* to = bytes + 40 + tableBytes;
            const uint64_t pixelBytes = PackedRowBytes(*panorama_) / uint64_t(width);
            const uint64_t left = uint64_t((newWidth - width) / 2) * pixelBytes;
            const uint64_t top = uint64_t((newHeight - height) / 2);
            for (int64_t y = 0; y < height; ++y)
                std::memcpy(to + (top + uint64_t(y)) * newStride + left, from + uint64_t(y) * stride,
                            PackedRowBytes(*panorama_));
            // The old block is freed only after its rows are copied, as panorama_ points into it
            // until then.
            FreeBlock(panoramaBlock_);
            panoramaBlock_ = bigger;
            panorama_ = reinterpret_cast<BITMAPINFOHEADER*>(bytes);
        }
        // An enlarged picture counts as full for the warp, but the extents set below still keep
        // the view away from its empty border.
        panoramaIsFull_ = !negative;
        // A first value from the window's present size; ComposeFrame works it out again when the
        // size changes.
        limits_.fieldMaximum = MaxFieldOfView(client.right, client.bottom, panSpan, tiltSpan);
        // Roll is locked at zero, since tilting the view sideways would swing its corners over the
        // picture's edge.
        limits_.rollMinimum = limits_.rollMaximum = 0;
        // Whole-number halves, so an odd span loses a degree: 75 gives -37 to 37.
        extents_.panMinimum = -(panSpan / 2);
        extents_.panMaximum = panSpan / 2;
        extents_.tiltMinimum = -(tiltSpan / 2);
        extents_.tiltMaximum = tiltSpan / 2;
    }
    renderFlags_ = 0;
    FinishLoading(window, frameRate, GetThreadPriority(GetCurrentThread()));
}

// The media objects and view buffers are made before the render thread starts, because its first
// frame may use them. Without a window neither the buffers nor the thread are made.
void CGlideraEngine::FinishLoading(HWND window, int16_t frameRate, int priority) {
    mediaObjects_.clear();
    // Makes one object more than mediaObjectCount_; GetMediaObject does not hand out that last
    // one.
    for (int i = 0; i <= mediaObjectCount_; ++i) {
        mediaObjects_.push_back(std::make_unique<MediaObject>());
        mediaObjects_.back()->Attach(this);
    }
    if (window) {
        RECT size{};
        GetClientRect(window, &size);
        if (!AllocateViewBuffers(size.right, size.bottom)) {
            ShutdownPanorama();
            throw std::string("Resource Error: Insufficient System Memory");
        }
        StartRenderThread(priority);
    }
    // The render thread may already be running, so the rate is changed under the lock. Zero means
    // 48, and a value outside 0 to 48 leaves the rate set by InitialiseFields, which keeps the
    // divisor in the frame timing above zero.
    if (frameRate >= 0 && frameRate <= 48 && TakeLock()) {
        frameRate_ = frameRate == 0 ? 48 : frameRate;
        ReleaseLock();
    }
}

void CGlideraEngine::StartRenderThread(int priority) {
    // Created suspended so that the priority applies from its first instruction. If creation fails
    // the handle is null, and ShutdownPanorama skips the part that stops the thread.
    renderThread_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RenderThread, this, CREATE_SUSPENDED, nullptr));
    if (renderThread_) {
        SetThreadPriority(renderThread_, priority);
        ResumeThread(renderThread_);
    }
}

// Stops the render thread first, then frees what it used, and removes the lock near the end. It
// does nothing when no panorama is loaded, so it may be called repeatedly. It must not run on the
// render thread, which would then wait for its own end.
void CGlideraEngine::ShutdownPanorama() {
    if (!IsLoaded()) return;
    TakeLockForShutdown();
    if (renderThread_) {
        queuedFrames_ = 0;
        framesLeft_ = 0;
        threadState_ = 1;
        // A run cut short still has to be reported: a caller waiting for it is released, otherwise
        // the end message is posted, just as FinishRun does.
        if (synchronousRun_) {
            synchronousRun_ = false;
            ReleaseSemaphore(runDoneSemaphore_, 1, nullptr);
        } else if (notifyMessage_) {
            PostMessage(notifyWindow_, notifyMessage_, 1, 16);
        }
        // The flag is set before the signal, so the thread sees it on waking, whether it was
        // parked or sleeping between frames.
        stopRequested_ = true;
        ReleaseSemaphore(wakeSemaphore_, 1, nullptr);
        // Released before the wait, because the thread may be waiting for this lock and could not
        // end without it.
        ReleaseLock();
        WaitForSingleObject(renderThread_, INFINITE);
        CloseHandle(renderThread_);
        renderThread_ = nullptr;
        TakeLockForShutdown();
    }
    if (panoramaBlock_) FreeBlock(panoramaBlock_);
    panoramaBlock_ = nullptr;
    panorama_ = nullptr;
    hotSpots_.clear();
    CloseHandle(runDoneSemaphore_);
    CloseHandle(wakeSemaphore_);
    runDoneSemaphore_ = wakeSemaphore_ = nullptr;
    std::vector<uint8_t>().swap(viewBuffer_);
    cache_ = StillFrameCache{};
    tempFolder_.Delete();
    ReleaseLock();
    for (auto& object : mediaObjects_) object->Detach();
    mediaObjects_.clear();
    // The handle is taken out of the engine before it is closed, so that a later TakeLock finds
    // null and fails instead of waiting on a closed handle.
    HANDLE lock = engineLock_.exchange(nullptr);
    CloseHandle(lock);
    // Sent last, when no lock is held and the engine is already unloaded.
    const std::string notice = std::move(pendingNotice_);
    pendingNotice_.clear();
    if (!notice.empty()) SendTraceLine(notice.c_str());
}

// Composes one frame per round while a run is on and sleeps when there is none. The lock is held
// only while a frame is made, so other threads can change the view between frames.
unsigned WINAPI CGlideraEngine::RenderThread(void* argument) {
    auto* engine = static_cast<CGlideraEngine*>(argument);
    for (;;) {
        if (engine->stopRequested_) return 0;
        // Parked: sleeps until signalled, then starts the loop again to check the stop flag before
        // anything else.
        if (engine->threadState_ == 1) {
            WaitForSingleObject(engine->wakeSemaphore_, INFINITE);
            continue;
        }
        const DWORD started = timeGetTime();
        if (!engine->TakeLock()) continue;
        // Tested again because a shutdown may have set the flag while this thread waited for the
        // lock.
        if (engine->stopRequested_) {
            engine->ReleaseLock();
            return 0;
        }
        if (engine->framesLeft_ == 0) {
            engine->FinishRun();
            engine->ReleaseLock();
            continue;
        }
        // A negative count is left as it is and means a run without end.
        if (engine->framesLeft_ > 0) --engine->framesLeft_;
        const int32_t flags = engine->ComposeFrame(nullptr);
        // Posted once and then held back until notifyOnce_ is set again, so a view resting against
        // a limit does not flood the window with messages.
        if ((flags & 0xFFFF) > 1 && engine->notifyOnce_ && engine->notifyMessage_) {
            engine->notifyOnce_ = 0;
            PostMessage(engine->notifyWindow_, engine->notifyMessage_, 1, flags);
        }
        // Whole milliseconds: 48 frames a second give a period of 20.
        const DWORD period = 1000 / DWORD(engine->frameRate_);
        // Looked at under the lock but sent after its release, since SendPendingNotice takes the
        // lock itself.
        const bool notice = !engine->pendingNotice_.empty();
        engine->ReleaseLock();
        if (notice) engine->SendPendingNotice();
        // A signed difference: the clock wraps every 49 days.
        // The rest of the period is slept on the wake semaphore, so that a shutdown ends it.
        const int32_t rest = static_cast<int32_t>(started + period - timeGetTime());
        if (rest > 0) WaitForSingleObject(engine->wakeSemaphore_, DWORD(rest));
    }
}

// Called with the lock held when a run has no frames left. Queued frames become the next run: 10
// gives ten more frames, a negative number an endless run, and zero parks the thread. The end of
// the finished run is reported in each case, to a waiting caller or by message.
void CGlideraEngine::FinishRun() {
    const int32_t queued = queuedFrames_;
    queuedFrames_ = 0;
    if (queued == 0) threadState_ = 1;
    framesLeft_ = queued < 0 ? -1 : queued;
    if (synchronousRun_) {
        synchronousRun_ = false;
        ReleaseSemaphore(runDoneSemaphore_, 1, nullptr);
    } else if (notifyMessage_) {
        PostMessage(notifyWindow_, notifyMessage_, 1, 16);
    }
}
