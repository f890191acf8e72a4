// The control interface: every call checks the engine, takes the lock for its work and releases it
// before it starts a run.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "glideraengine.h"
#include "mediaobject.h"
#include "viewangles.h"

namespace {

// Indexes view_, rates_, countdowns_ and the local arrays of the swings. The order matters: loops
// from Pan to Roll handle the wrapping angles, and Zoom comes last because a field of view does
// not wrap.
enum Motion { Pan, Tilt, Roll, Zoom };

}  // namespace

// What data points to depends on the option: a RECT for 1, eight 32-bit integers for 2, four for
// 4. For option 3 it is no pointer at all but the number itself. Null is valid for each and clears
// the rectangle or restores defaults.
int CGlideraEngine::SetViewOption(int16_t option, const void* data) {
    if (!Usable(true)) return EngineNoEngine;
    if (option < 1 || option > 4) return EngineRefused;
    if (!TakeLock()) return EngineNoEngine;
    int result = EngineDone;
    switch (option) {
    case 1:
        fixedRectangleInUse_ = data != nullptr;
        if (data) std::memcpy(&fixedRectangle_, data, sizeof(fixedRectangle_));
        break;
    case 2: {
        // Limits can be set only while all four extents are zero; otherwise the option is refused
        // and the limits stay as they were.
        const bool full = extents_.panMinimum == 0 && extents_.panMaximum == 0 && extents_.tiltMinimum == 0 &&
                          extents_.tiltMaximum == 0;
        if (!full) {
            result = EngineRefused;
        } else if (!data) {
            limits_.panMinimum = limits_.tiltMinimum = limits_.rollMinimum = -360;
            limits_.panMaximum = limits_.tiltMaximum = limits_.rollMaximum = 360;
            limits_.fieldMinimum = 10;
            limits_.fieldMaximum = 170;
        } else {
            // Copied out first, so the caller's data needs no particular alignment. The order is
            // minimum then maximum for pan, tilt, roll and field.
            int32_t record[8];
            std::memcpy(record, data, sizeof(record));
            limits_.panMinimum = record[0];
            limits_.panMaximum = record[1];
            limits_.tiltMinimum = record[2];
            limits_.tiltMaximum = record[3];
            limits_.rollMinimum = record[4];
            limits_.rollMaximum = record[5];
            // The field limits may narrow the range 10 to 170 but not widen it: 5 and 200 become
            // 10 and 170.
            limits_.fieldMinimum = std::max(record[6], 10);
            limits_.fieldMaximum = std::min(record[7], 170);
        }
        break;
    }
    case 3:
        // The comparison is unsigned, so a negative number passed as a pointer turns into a huge
        // one and ends at 2 as well.
        antialiasLevel_ = static_cast<int16_t>(std::min<uintptr_t>(reinterpret_cast<uintptr_t>(data), 2));
        // Frames cached at the former level must no longer count as a full cache.
        cache_.full = false;
        break;
    case 4: {
        // Sets only the stored start view; the current view_ does not move.
        int32_t start[4] = {0, 0, 0, 90};
        if (data) std::memcpy(start, data, sizeof(start));
        limits_.startPan = start[0];
        limits_.startTilt = start[1];
        limits_.startRoll = start[2];
        limits_.startField = start[3];
        break;
    }
    }
    ReleaseLock();
    return result;
}

// Mode 0 only stores the view. Any other mode also asks for a run of one frame. Angles are
// wrapped, while the field is only capped at the current maximum.
int CGlideraEngine::SetView(double pan, double tilt, double roll, double fieldOfView, int mode) {
    if (!Usable(true)) return EngineNoEngine;
    if (!AllFinite({pan, tilt, roll, fieldOfView})) return EngineRefused;
    if (!TakeLock()) return EngineNoEngine;
    view_[Pan] = WrapAngle(pan);
    view_[Tilt] = WrapAngle(tilt);
    view_[Roll] = WrapAngle(roll);
    view_[Zoom] = std::min(fieldOfView, limits_.fieldMaximum);
    ReleaseLock();
    if (mode != 0) RunAnimation(1, mode);
    return EngineDone;
}

int CGlideraEngine::GetView(double& pan, double& tilt, double& roll, double& fieldOfView) {
    if (!IsLoaded() || !TakeLock()) return EngineNoEngine;
    pan = view_[Pan];
    tilt = view_[Tilt];
    roll = view_[Roll];
    fieldOfView = view_[Zoom];
    ReleaseLock();
    return EngineDone;
}

// Shared by the four setters below; which is a Motion. The rate and its frame count are stored
// together under the lock, so no other holder of the lock sees a new rate with an old count. With
// mode 0 nothing is started, which lets SwingToTimed set several motions before one run.
int CGlideraEngine::SetRate(int which, double rate, int32_t frames, int mode) {
    if (!Usable(true)) return EngineNoEngine;
    if (!std::isfinite(rate)) return EngineRefused;
    if (!TakeLock()) return EngineNoEngine;
    rates_[which] = rate;
    countdowns_[which] = frames;
    ReleaseLock();
    if (mode != 0) RunAnimation(frames, mode);
    return EngineDone;
}

int CGlideraEngine::GetRate(int which, double& rate) {
    if (!IsLoaded() || !TakeLock()) return EngineNoEngine;
    // A count of zero means the motion has ended, so its leftover rate is reported as 0. A
    // negative count still reports the rate.
    rate = countdowns_[which] != 0 ? rates_[which] : 0.0;
    ReleaseLock();
    return EngineDone;
}

int CGlideraEngine::SetPanRate(double rate, int32_t frames, int mode) {
    return SetRate(Pan, rate, frames, mode);
}
int CGlideraEngine::SetTiltRate(double rate, int32_t frames, int mode) {
    return SetRate(Tilt, rate, frames, mode);
}
int CGlideraEngine::SetRollRate(double rate, int32_t frames, int mode) {
    return SetRate(Roll, rate, frames, mode);
}
int CGlideraEngine::SetZoomRate(double rate, int32_t frames, int mode) {
    return SetRate(Zoom, rate, frames, mode);
}
int CGlideraEngine::GetPanRate(double& rate) {
    return GetRate(Pan, rate);
}
int CGlideraEngine::GetTiltRate(double& rate) {
    return GetRate(Tilt, rate);
}
int CGlideraEngine::GetRollRate(double& rate) {
    return GetRate(Roll, rate);
}
int CGlideraEngine::GetZoomRate(double& rate) {
    return GetRate(Zoom, rate);
}

// HitTest compares the second number, without its fraction, with a hot spot's streamFrame.
int CGlideraEngine::SetStreamPosition(double first, double second, double third, int mode) {
    if (!Usable(true)) return EngineNoEngine;
    if (!AllFinite({first, second, third})) return EngineRefused;
    if (!TakeLock()) return EngineNoEngine;
    stream_[0] = first;
    stream_[1] = second;
    stream_[2] = third;
    ReleaseLock();
    if (mode != 0) RunAnimation(1, mode);
    return EngineDone;
}

int CGlideraEngine::GetStreamPosition(double& first, double& second, double& third) {
    if (!IsLoaded() || !TakeLock()) return EngineNoEngine;
    first = stream_[0];
    second = stream_[1];
    third = stream_[2];
    ReleaseLock();
    return EngineDone;
}

// Works as SetRate does, but for the stream, with its own step and countdown.
int CGlideraEngine::SetStreamRate(double step, int32_t frames, int mode) {
    if (!Usable(true)) return EngineNoEngine;
    if (!std::isfinite(step)) return EngineRefused;
    if (!TakeLock()) return EngineNoEngine;
    streamStep_ = step;
    streamCountdown_ = frames;
    ReleaseLock();
    if (mode != 0) RunAnimation(frames, mode);
    return EngineDone;
}

int CGlideraEngine::GetStreamRate(double& step) {
    if (!IsLoaded() || !TakeLock()) return EngineNoEngine;
    step = streamCountdown_ != 0 ? streamStep_ : 0.0;
    ReleaseLock();
    return EngineDone;
}

int CGlideraEngine::SetFrameRate(int16_t framesPerSecond) {
    if (!Usable(true)) return EngineNoEngine;
    if (framesPerSecond < 0 || framesPerSecond > 48) return EngineRefused;
    if (!TakeLock()) return EngineNoEngine;
    // Zero asks for the top rate of 48. The stored rate is thus never 0 here, and SwingToTimed can
    // divide by it.
    frameRate_ = framesPerSecond == 0 ? 48 : framesPerSecond;
    ReleaseLock();
    return EngineDone;
}

int CGlideraEngine::QueryFrameRate(int16_t& framesPerSecond) {
    if (!IsLoaded() || !TakeLock()) return EngineNoEngine;
    framesPerSecond = frameRate_;
    ReleaseLock();
    return EngineDone;
}

// Hands a run to the render thread. Any negative count means endless and is stored as -1. Mode 2
// waits until the run is done; other accepted modes return at once.
int CGlideraEngine::RunAnimation(int32_t frames, int mode) {
    if (!Usable(true) || !renderThread_) return EngineNoEngine;
    if (frames < 0) frames = -1;
    if (!TakeLock()) return EngineNoEngine;
    // An endless run cannot be waited for, since the wait below has no time limit. While a
    // synchronous run is going, no second run may replace its frame count.
    if (mode == 0 || synchronousRun_ || (mode == 2 && frames < 0)) {
        ReleaseLock();
        return EngineRefused;
    }
    // A new finite run cuts into the one in progress, and what it does not cover is kept as
    // queued. With 30 frames left, none queued and 10 asked for, 20 stay queued; asking for 50
    // leaves 0. If either count is endless, the queue becomes endless. An endless or zero request
    // drops the queue. The sum is 64-bit so that two large counts cannot overflow.
    if (frames > 0 && framesLeft_ >= 0 && queuedFrames_ >= 0)
        queuedFrames_ =
            static_cast<int32_t>(std::max<int64_t>(0, int64_t(framesLeft_) + int64_t(queuedFrames_) - int64_t(frames)));
    else if (frames > 0)
        queuedFrames_ = -1;
    else
        queuedFrames_ = 0;
    // The counts are set before the semaphore is released, so the woken thread finds the new run
    // in place.
    framesLeft_ = frames;
    threadState_ = 0;
    ReleaseSemaphore(wakeSemaphore_, 1, nullptr);
    if (mode == 2) {
        // Set while the lock is still held, so that no other caller can start a run between the
        // release and the wait. The lock must go before the wait, or every call that needs it
        // would be blocked for the whole run.
        synchronousRun_ = true;
        HANDLE done = runDoneSemaphore_;
        ReleaseLock();
        WaitForSingleObject(done, INFINITE);
        return EngineDone;
    }
    ReleaseLock();
    return EngineDone;
}

// Turns the move into four constant rates over a shared number of frames, then starts one run.
// Duration is in seconds; zero or less gives a single frame.
int CGlideraEngine::SwingToTimed(double pan, double tilt, double roll, double fieldOfView, double duration, int mode) {
    if (!Usable(true)) return EngineNoEngine;
    if (!AllFinite({pan, tilt, roll, fieldOfView, duration})) return EngineRefused;
    // Old rates are cleared before the view is read, so that an earlier motion does not carry the
    // view away from the starting point used below.
    for (int which = Pan; which <= Zoom; ++which) {
        if (!TakeLock()) return EngineNoEngine;
        rates_[which] = 0;
        countdowns_[which] = -1;
        ReleaseLock();
    }
    double current[4];
    int16_t frameRate = 48;
    if (GetView(current[Pan], current[Tilt], current[Roll], current[Zoom]) != EngineDone ||
        QueryFrameRate(frameRate) != EngineDone)
        return EngineNoEngine;
    double target[4] = {WrapAngle(pan), WrapAngle(tilt), WrapAngle(roll), fieldOfView};
    for (int which = Pan; which <= Roll; ++which) {
        current[which] = WrapAngle(current[which]);
        // A difference over 180 is the long way round, such as 340 between 170 and -170. Both
        // angles are then wrapped by WrapAngleUp, so that the difference is taken in the same
        // range for both.
        if (std::abs(target[which] - current[which]) > 180.0) {
            target[which] = WrapAngleUp(target[which]);
            current[which] = WrapAngleUp(current[which]);
        }
    }
    // At least one frame, and no more frames than a count holds.
    const double seconds = std::min(std::max(duration, 1.0 / frameRate), double(INT32_MAX) / frameRate);
    const int32_t frames = static_cast<int32_t>(seconds * frameRate);
    // Each rate is the change per second: 90 degrees in 3 seconds at 48 frames a second gives a
    // rate of 30 for 144 frames. Mode 0 holds back the run until all four are stored, so the
    // motions start together.
    SetPanRate((target[Pan] - current[Pan]) / seconds, frames, 0);
    SetTiltRate((target[Tilt] - current[Tilt]) / seconds, frames, 0);
    SetRollRate((target[Roll] - current[Roll]) / seconds, frames, 0);
    SetZoomRate((target[Zoom] - current[Zoom]) / seconds, frames, 0);
    return RunAnimation(frames, mode);
}

// Finds the duration from the largest of the four changes, so that speed holds for that one and
// the others move more slowly to finish with it. A change of 90 at speed 30 takes 3 seconds.
int CGlideraEngine::SwingTo(double pan, double tilt, double roll, double fieldOfView, int32_t speed, int mode) {
    if (!Usable(true)) return EngineNoEngine;
    if (!AllFinite({pan, tilt, roll, fieldOfView})) return EngineRefused;
    double current[4];
    if (GetView(current[Pan], current[Tilt], current[Roll], current[Zoom]) != EngineDone) return EngineNoEngine;
    double target[4] = {WrapAngle(pan), WrapAngle(tilt), WrapAngle(roll), fieldOfView};
    double largest = std::abs(target[Zoom] - current[Zoom]);
    for (int which = Pan; which <= Roll; ++which) {
        current[which] = WrapAngle(current[which]);
        if (std::abs(target[which] - current[which]) > 180.0) {
            target[which] = WrapAngleUp(target[which]);
            current[which] = WrapAngleUp(current[which]);
        }
        largest = std::max(largest, std::abs(target[which] - current[which]));
    }
    // A speed below one degree a second would never arrive.
    const double degreesPerSecond = std::max(speed, 1);
    // The original angles are passed on, because SwingToTimed reads the view and picks the shorter
    // way again by itself.
    return SwingToTimed(pan, tilt, roll, fieldOfView, largest / degreesPerSecond, mode);
}

int CGlideraEngine::SetNotifyWindow(HWND window, int32_t message) {
    if (!Usable(true) || !TakeLock()) return EngineNoEngine;
    // A null window keeps the one already set, so a caller can change the message alone.
    if (window) notifyWindow_ = window;
    notifyMessage_ = message;
    ReleaseLock();
    return EngineDone;
}

int CGlideraEngine::SetPresentHook(PresentCallback callback) {
    if (!Usable(true) || !TakeLock()) return EngineNoEngine;
    presentCallback_ = callback;
    ReleaseLock();
    return EngineDone;
}

int CGlideraEngine::GetNotifyWindow(HWND& window, int32_t& message) {
    if (!IsLoaded() || !TakeLock()) return EngineNoEngine;
    window = notifyWindow_;
    message = notifyMessage_;
    ReleaseLock();
    return EngineDone;
}

int CGlideraEngine::GetPresentHook(PresentCallback& callback) {
    if (!IsLoaded() || !TakeLock()) return EngineNoEngine;
    callback = presentCallback_;
    ReleaseLock();
    return EngineDone;
}

// False means either that no fixed rectangle is in use or that the engine could not be asked; the
// caller's rectangle is then left as it was.
bool CGlideraEngine::GetViewRectangle(RECT& rectangle) {
    if (!IsLoaded() || !TakeLock()) return false;
    const bool set = fixedRectangleInUse_;
    if (set) rectangle = fixedRectangle_;
    ReleaseLock();
    return set;
}

int CGlideraEngine::ArmNotifyOnce() {
    if (!IsLoaded() || !TakeLock()) return EngineNoEngine;
    notifyOnce_ = 1;
    ReleaseLock();
    return EngineDone;
}

int CGlideraEngine::HoldControls() {
    if (!IsLoaded()) return EngineNoEngine;
    holdFlag_ = 1;
    return EngineDone;
}

int CGlideraEngine::ReleaseControls() {
    if (!IsLoaded()) return EngineNoEngine;
    holdFlag_ = 0;
    return EngineDone;
}

// The rectangle is stored as option 1 and stays in force after the painting; null removes it. It
// must be set before the frame is composed.
int CGlideraEngine::PaintView(HDC dc, const RECT* rectangle) {
    if (!Usable(true)) return EngineNoEngine;
    const int set = SetViewOption(1, rectangle);
    if (set != EngineDone) return set;
    if (!TakeLock()) return EngineNoEngine;
    ComposeFrame(dc);
    // Only the check for a notice is made under the lock. The sending waits until the lock is
    // free, so a receiver that calls back into the engine does not meet it held.
    const bool notice = !pendingNotice_.empty();
    ReleaseLock();
    if (notice) SendPendingNotice();
    return EngineDone;
}

// Pan and tilt are written only on success, as whole degrees.
int CGlideraEngine::ScreenToAngles(int x, int y, double& pan, double& tilt) {
    if (!IsLoaded() || !TakeLock()) return EngineNoEngine;
    RECT rectangle{};
    const bool known = RectangleOf(rectangle);
    // Lines up the centre of the rectangle with the centre of the view. For a view 800 wide and a
    // rectangle from 100 to 740, x = 100 gives 0 + (800 - 640) / 2 = 80. The 64-bit arithmetic
    // keeps extreme coordinates from overflowing.
    const int64_t viewX = int64_t(x) - rectangle.left + (int64_t(viewWidth_) - (rectangle.right - rectangle.left)) / 2;
    const int64_t viewY = int64_t(y) - rectangle.top + (int64_t(viewHeight_) - (rectangle.bottom - rectangle.top)) / 2;
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = viewWidth_;
    header.biHeight = viewHeight_;
    // The angles are copied under the lock, so the conversion after its release works on one
    // consistent view.
    const warp::ViewAngles angles{view_[Pan], view_[Tilt], view_[Roll], view_[Zoom], 360};
    ReleaseLock();
    if (!known || viewX < 0 || viewY < 0 || viewX > viewWidth_ || viewY > viewHeight_) return EngineRefused;
    double px = double(viewX), py = double(viewY);
    if (warpEngine_.ScreenToPanorama(&header, &angles, px, py) != warp::WarpDone) return EngineRefused;
    // Truncation goes towards zero: 12.9 becomes 12 and -12.9 becomes -12.
    pan = std::trunc(px);
    tilt = std::trunc(py);
    return EngineDone;
}

// On entry kinds is a set of bits to search, with 0 standing for all of them; on a hit it is
// replaced by the kind found, 2 or 4. The result is an index within that kind, or 0xFFFF for no
// hit, so a caller needs both values.
int CGlideraEngine::HitTest(int x, int y, int32_t& kinds) {
    if (kinds == 0) kinds = 7;
    double pan = 0, tilt = 0;
    // ScreenToAngles takes and releases the lock itself, so it runs before the lock is taken here.
    // A point outside the view ends the search for both kinds.
    if (!IsLoaded() || ScreenToAngles(x, y, pan, tilt) != EngineDone) return 0xFFFF;
    if (!TakeLock()) return 0xFFFF;
    // Media objects are tested where frame composition draws them.
    if (kinds & 3) {
        RECT rectangle{};
        RectangleOf(rectangle);
        // The same centring as in ScreenToAngles; the two must stay alike, because MediaObjectAt
        // gets the view position and the angles for one point.
        const int64_t viewX = int64_t(x) - rectangle.left + (int64_t(viewWidth_) - (rectangle.right - rectangle.left)) / 2;
        const int64_t viewY = int64_t(y) - rectangle.top + (int64_t(viewHeight_) - (rectangle.bottom - rectangle.top)) / 2;
        const int found = MediaObjectAt(double(viewX), double(viewY), pan, tilt);
        // A media object wins over a hot spot at the same place, as hot spots are searched only
        // when none was found.
        if (found >= 0) {
            kinds = 2;
            ReleaseLock();
            return found;
        }
    }
    if (kinds & 4) {
        for (std::size_t index = 0; index < hotSpots_.size(); ++index) {
            const HotSpotRecord& spot = hotSpots_[index];
            // Only active spots of the current stream frame count; a position of 3.7 matches frame
            // 3. Where spots overlap, the lowest index wins.
            if (spot.active && spot.streamFrame == static_cast<int32_t>(stream_[1]) &&
                PolygonWinding(spot, pan, tilt) != 0) {
                kinds = 4;
                ReleaseLock();
                return static_cast<int>(index);
            }
        }
    }
    ReleaseLock();
    return 0xFFFF;
}
