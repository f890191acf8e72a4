// The panorama viewer engine: one loaded panorama, its view and motions, and the render thread that
// composes and presents frames at the engine's frame rate.
//
// Threads and locks. The EngineLock guards every field below it that the render thread reads;
// control calls take it for their work and are refused (3) when it cannot be had within 10 s,
// after the lock alarm has gone to the trace viewer; the render thread then skips its frame.
// Trace notices are never sent while the lock is held. The render thread stops on a flag that only
// ShutdownPanorama sets, which it checks on waking and after taking the lock; shutdown releases
// the lock and joins the thread before it frees anything the thread uses. Each engine keeps its
// own palette and its own target depth.
//
// Buffers follow the warp engine and the platform: rows padded to 4 bytes. Angles entering from
// callers must be finite (else 2) and are wrapped in constant time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "enginetempfolder.h"
#include "hotspotrecord.h"
#include "warp/WarpEngine.h"

class CGlideraEngine;
class MediaObject;

// The view of a presented frame.
struct FrameAnnotation {
    double pan, tilt, roll, fieldOfView, reserved;
};

using PresentCallback = void (*)(CGlideraEngine* engine, HWND window, const BITMAPINFOHEADER* header, void* pixels,
                                 uint32_t frameCounter, const FrameAnnotation* annotation, const RECT* rectangle);

// Results of the control calls.
constexpr int EngineDone = 0;
constexpr int EngineRefused = 2;
constexpr int EngineNoEngine = 3;  // not loaded, controls held, or the lock could not be had

// Result flags of ComposeFrame.
constexpr int32_t FrameNotMade = 1;
constexpr int32_t FrameAtLimit = 8;

struct ViewLimits {
    double panMinimum, panMaximum, startPan;
    double tiltMinimum, tiltMaximum, startTilt;
    double rollMinimum, rollMaximum, startRoll;
    double fieldMinimum, fieldMaximum, startField;
};

class CGlideraEngine {
public:
    CGlideraEngine();
    virtual ~CGlideraEngine();
    CGlideraEngine(const CGlideraEngine&) = delete;
    CGlideraEngine& operator=(const CGlideraEngine&) = delete;

    virtual void PresentFrame(HWND window, const BITMAPINFOHEADER* header, void* pixels, uint32_t frameCounter,
                              const FrameAnnotation& annotation, const RECT* rectangle);

    // Loaders: errors are thrown as texts (std::string); the engine is then unloaded.
    void ReinitFromImage(const BITMAPINFOHEADER* header, const void* pixels, HWND window, int32_t notifyMessage,
                         int16_t frameRate, uint16_t mediaObjectCount, int16_t targetDepth);
    void FormatImagePanorama(const BITMAPINFOHEADER* header, const void* pixels, HWND window, int32_t notifyMessage,
                             int16_t frameRate, uint16_t mediaObjectCount, int16_t targetDepth);
    // A panorama file: a container, or a BMP or JPEG picture. The path is made a full path first.
    void LoadPanoramaFile(const char* path, HWND window, int32_t notifyMessage, int16_t frameRate,
                          uint16_t mediaObjectCount, int16_t targetDepth);
    void ShutdownPanorama();
    bool IsLoaded() const { return engineLock_.load() != nullptr; }

    // The document chunks a panorama file carries (documentchunks.h has the result codes).
    int ReadHotspotRects(const uint8_t* data, size_t size);
    int ExtractEmbeddedFiles(const uint8_t* data, size_t size);

    HotSpotRecord* GetHotSpotRecord(int16_t index);
    int16_t HotSpotCount() const { return int16_t(hotSpots_.size() > INT16_MAX ? INT16_MAX : hotSpots_.size()); }
    MediaObject* GetMediaObject(int16_t index);
    HANDLE EngineLockHandle() const { return engineLock_; }

    static double MaxFieldOfView(double width, double height, double panSpan, double tiltSpan);

    // The control interface.
    int SetViewOption(int16_t option, const void* data);
    int SetView(double pan, double tilt, double roll, double fieldOfView, int mode);
    int GetView(double& pan, double& tilt, double& roll, double& fieldOfView);
    int SetPanRate(double rate, int32_t frames, int mode);
    int SetTiltRate(double rate, int32_t frames, int mode);
    int SetRollRate(double rate, int32_t frames, int mode);
    int SetZoomRate(double rate, int32_t frames, int mode);
    int GetPanRate(double& rate);
    int GetTiltRate(double& rate);
    int GetRollRate(double& rate);
    int GetZoomRate(double& rate);
    int SetStreamPosition(double first, double second, double third, int mode);
    int GetStreamPosition(double& first, double& second, double& third);
    int SetStreamRate(double step, int32_t frames, int mode);
    int GetStreamRate(double& step);
    int SetFrameRate(int16_t framesPerSecond);
    int QueryFrameRate(int16_t& framesPerSecond);
    int RunAnimation(int32_t frames, int mode);
    int SwingTo(double pan, double tilt, double roll, double fieldOfView, int32_t speed, int mode);
    int SwingToTimed(double pan, double tilt, double roll, double fieldOfView, double duration, int mode);
    int SetNotifyWindow(HWND window, int32_t message);
    int SetPresentHook(PresentCallback callback);
    // What a window binding saves and restores.
    int GetNotifyWindow(HWND& window, int32_t& message);
    int GetPresentHook(PresentCallback& callback);
    // The view rectangle of option 1; false (and the rectangle untouched) when none is set.
    bool GetViewRectangle(RECT& rectangle);
    HWND DrawWindow() const { return drawWindow_; }
    int ArmNotifyOnce();
    int HoldControls();
    int ReleaseControls();
    int PaintView(HDC dc, const RECT* rectangle);
    int ScreenToAngles(int x, int y, double& pan, double& tilt);
    int HitTest(int x, int y, int32_t& kinds);

    // Frame composition, with the lock held.
    int32_t ComposeFrame(HDC dc);
    int ViewWithinLimits(double pan, double tilt, double roll, double fieldOfView) const;
    void BlitFrame(HDC dc, const BITMAPINFOHEADER* header, void* pixels, uint32_t frameCounter,
                   const FrameAnnotation& annotation, const RECT* rectangle);

    // What tests and the shell read, taken under the lock; false when not loaded.
    struct Snapshot {
        ViewLimits limits, extents;
        double view[4];
        int32_t framesLeft, queuedFrames;
        int16_t threadState, antialiasLevel, frameRate;
        uint32_t frameCounter;
        HPALETTE palette;
    };
    bool TakeSnapshot(Snapshot& snapshot);
    // The decoded panorama, fixed from its load to the shutdown.
    const BITMAPINFOHEADER* Panorama() const { return panorama_; }
    bool HasRenderThread() const { return renderThread_ != nullptr; }
    EngineTempFolder& TempFolder() { return tempFolder_; }

protected:
    // Takes the EngineLock within 10 s, or sends the lock alarm and answers false.
    bool TakeLock();
    // Takes it however long it takes, sending the alarm every 10 s.
    void TakeLockForShutdown();
    void ReleaseLock();
    // Sends the notice kept while the lock was held.
    void SendPendingNotice();

    // What a jump to another panorama keeps of the engine's settings, taken under the lock.
    struct KeptSettings {
        PresentCallback presentCallback;
        ViewLimits limits;
        int16_t antialiasLevel;
        RECT rectangle;
        bool rectangleInUse;
    };
    KeptSettings KeepSettings();
    void RestoreSettings(const KeptSettings& kept);
    int32_t NotifyMessage() const { return notifyMessage_; }
    int16_t MediaObjectCount() const { return mediaObjectCount_; }
    int16_t TargetDepth() const { return targetDepth_; }

    warp::WarpEngine warpEngine_;
    std::atomic<HWND> drawWindow_{nullptr};

    // Media objects take the lock and read the notify target as the engine's own code does.
    friend class MediaObject;

private:
    static unsigned WINAPI RenderThread(void* engine);
    void InitialiseFields(HWND window, int32_t notifyMessage, uint16_t mediaObjectCount);
    // Media objects, view buffers and the render thread (with a window), then the frame rate.
    void FinishLoading(HWND window, int16_t frameRate, int priority);
    void StartRenderThread(int priority);
    [[noreturn]] void UnloadWith(const std::string& text);
    void ApplyInitChunk(const uint8_t* bytes, size_t size, HWND window);
    void FinishRun();
    int SetRate(int which, double rate, int32_t frames, int mode);
    int GetRate(int which, double& rate);
    bool AllocateViewBuffers(int32_t width, int32_t height);
    BITMAPINFOHEADER WarpHeader() const;
    // The media objects' step of a frame over the view buffer, with the lock held.
    void ComposeMediaObjects(int32_t pixelFormat);
    void DrawMediaObject(MediaObject& object, const warp::WarpCamera& camera);
    warp::WarpCamera ViewCamera(int32_t pixelFormat);
    // The index of the nearest visible media object under the view point, or -1 (with the lock held).
    int MediaObjectAt(double x, double y, double pan, double tilt);
    bool RectangleOf(RECT& rectangle);
    bool Usable(bool heldMatters) const { return IsLoaded() && !(heldMatters && holdFlag_.load()); }

    std::atomic<HANDLE> engineLock_{nullptr};
    HANDLE wakeSemaphore_ = nullptr;
    HANDLE runDoneSemaphore_ = nullptr;
    HANDLE renderThread_ = nullptr;
    std::atomic<bool> stopRequested_{false};
    std::atomic<int16_t> threadState_{0};
    std::atomic<int32_t> holdFlag_{0};
    std::atomic<int16_t> targetDepth_{0};
    uint32_t frameCounter_ = 0;

    // Under the EngineLock once the render thread runs:
    HGLOBAL panoramaBlock_ = nullptr;
    BITMAPINFOHEADER* panorama_ = nullptr;
    bool panoramaIsFull_ = true;  // an enlarged partial panorama is a full one to the warp
    PresentCallback presentCallback_ = nullptr;
    HWND notifyWindow_ = nullptr;
    int32_t notifyMessage_ = 0;
    int16_t mediaObjectCount_ = 0;
    int16_t antialiasLevel_ = 0;
    ViewLimits limits_{};
    ViewLimits extents_{};
    int32_t viewWidth_ = 0, viewHeight_ = 0;
    int16_t viewBytesPerPixel_ = 4, viewBitCount_ = 32;
    int16_t renderFlags_ = 0;
    std::vector<uint8_t> viewBuffer_;
    RECT fixedRectangle_{};
    bool fixedRectangleInUse_ = false;
    int16_t frameDrawn_ = 0;
    int16_t frameRate_ = 48;
    int32_t framesLeft_ = 0;
    int16_t notifyOnce_ = 0;
    double stream_[3] = {};
    double streamStep_ = 0;
    int32_t streamCountdown_ = 0;
    double view_[4] = {};   // pan, tilt, roll, field of view
    double rates_[4] = {};  // the same order
    int32_t countdowns_[4] = {};
    struct StillFrameCache {
        bool full = false;
        double lastView[7] = {};
        int32_t width = 0, height = 0;
        std::vector<uint8_t> buffer;
    } cache_;
    bool synchronousRun_ = false;
    int32_t queuedFrames_ = 0;
    std::vector<HotSpotRecord> hotSpots_;
    std::vector<std::unique_ptr<MediaObject>> mediaObjects_;
    HPALETTE palette_ = nullptr;
    std::string pendingNotice_;
    EngineTempFolder tempFolder_;
};
