// One frame: the motions advanced, the view kept in its limits and in the panorama, the warp (or
// the still frame), and the presentation.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "DibLayout.h"
#include "glideraengine.h"
#include "viewangles.h"

namespace {

// Indexes view_, rates_ and countdowns_ alike. The Zoom slot holds the horizontal field of view in
// degrees, so a smaller value is a closer view.
enum Motion { Pan, Tilt, Roll, Zoom };

// Looks at the extents, not at panoramaIsFull_: an image enlarged into a virtual full panorama
// counts as full for the warp, yet its view must still be kept inside the real picture.
bool IsPartial(const ViewLimits& extents) {
    return extents.panMinimum != 0 || extents.panMaximum != 0 || extents.tiltMinimum != 0 || extents.tiltMaximum != 0;
}

// Packs two whole degrees as signed 16-bit halves, the low angle in the low half. A range of -60
// to 60 gives 0xFFC4 and 0x003C, together 0x003CFFC4. Fractions are cut off.
LONG AngleRangeField(double low, double high) {
    const auto lowHalf = static_cast<uint16_t>(static_cast<int16_t>(low));
    const auto highHalf = static_cast<uint16_t>(static_cast<int16_t>(high));
    return static_cast<LONG>(static_cast<uint32_t>(lowHalf) | (static_cast<uint32_t>(highHalf) << 16));
}

// Bytes of a view of that size in a format, refused (0) past what the warp draws.
uint64_t ViewBytes(int64_t width, int64_t height, int bitCount) {
    if (width <= 0 || height <= 0 || width > warp::MaxImageExtent || height > warp::MaxImageExtent) return 0;
    // Rows are padded to four bytes, and 15-bit pixels take 16 bits. A row of 101 pixels at 24
    // bits is 2424 bits, which becomes 304 bytes instead of 303.
    const uint64_t stride = (uint64_t(width) * uint64_t(bitCount == 15 ? 16 : bitCount) + 31) / 32 * 4;
    const uint64_t bytes = stride * uint64_t(height);
    return bytes < (uint64_t{1} << 36) ? bytes : 0;
}

}  // namespace

// The fixed rectangle wins over the window's client area. Without either the result is false, and
// ComposeFrame makes no frame.
bool CGlideraEngine::RectangleOf(RECT& rectangle) {
    if (fixedRectangleInUse_) {
        rectangle = fixedRectangle_;
        return true;
    }
    return drawWindow_.load() && GetClientRect(drawWindow_, &rectangle);
}

// Records the new size first, then frees the old buffers before it allocates new ones, so both
// sets never exist together. A zero size succeeds with no buffers. After a failure viewBuffer_ is
// empty, which makes ComposeFrame try again on its next call.
bool CGlideraEngine::AllocateViewBuffers(int32_t width, int32_t height) {
    viewWidth_ = width;
    viewHeight_ = height;
    cache_ = StillFrameCache{};
    std::vector<uint8_t>().swap(viewBuffer_);
    if (width == 0 || height == 0) return true;
    // A 16-bit picture without BI_BITFIELDS has five bits per colour and is passed on as 15, to
    // tell it from one that brings its own masks.
    const int bits =
        panorama_
            ? (panorama_->biBitCount == 16 && panorama_->biCompression != BI_BITFIELDS ? 15 : panorama_->biBitCount)
            : viewBitCount_;
    const uint64_t bytes = ViewBytes(width, height, bits);
    if (bytes == 0) return false;
    try {
        viewBuffer_.assign(size_t(bytes), 0);
        cache_.buffer.assign(size_t(bytes), 0);
    } catch (const std::bad_alloc&) {
        std::vector<uint8_t>().swap(viewBuffer_);
        std::vector<uint8_t>().swap(cache_.buffer);
        return false;
    }
    cache_.width = width;
    cache_.height = height;
    return true;
}

// A copy of the panorama's header for the warp only. The resolution fields carry the angle ranges
// there, and zeros stand for a full panorama, so this header must not be used to present the
// frame.
BITMAPINFOHEADER CGlideraEngine::WarpHeader() const {
    BITMAPINFOHEADER header = *panorama_;
    // In a DIB header a zero count at 8 bits means the full 256 colours. The count is written out
    // here, and the three BI_BITFIELDS masks are counted as three table entries below.
    if (header.biBitCount == 8 && header.biClrUsed == 0) header.biClrUsed = 256;
    if (header.biBitCount == 16 && header.biCompression == BI_BITFIELDS) header.biClrUsed = 3;
    header.biXPelsPerMeter = panoramaIsFull_ ? 0 : AngleRangeField(extents_.panMinimum, extents_.panMaximum);
    header.biYPelsPerMeter = panoramaIsFull_ ? 0 : AngleRangeField(extents_.tiltMinimum, extents_.tiltMaximum);
    return header;
}

// Projects the four corners and four edge midpoints of the view to pan and tilt, and gives 0 as
// soon as one lies outside the extents. The midpoints matter because straight screen edges are
// curves in angles and can reach further than the corners do. A panorama without extents passes at
// once.
int CGlideraEngine::ViewWithinLimits(double pan, double tilt, double roll, double fieldOfView) const {
    if (!IsPartial(extents_)) return 1;
    const double pi = 2.0 * std::acos(0.0);
    const int32_t w = viewWidth_, h = viewHeight_;
    // The camera's distance to the view plane is half the width over the tangent of half the
    // field: 800 pixels at 90 degrees give 400.
    const warp::WarpCamera camera{
        w, h, warp::PixelFormat16, nullptr, w / (2.0 * std::tan(fieldOfView * pi / 360.0)), pan, tilt, roll};
    const int32_t points[8][2] = {{0, 0}, {w / 2, 0}, {w, 0}, {0, h}, {w / 2, h}, {w, h}, {0, h / 2}, {w, h / 2}};
    for (const auto& point : points) {
        double pointPan = 0, pointTilt = 0;
        warpEngine_.Driver().ScreenPointToAngles(camera, warp::DegreePanorama(), point[0], point[1], pointPan,
                                                 pointTilt);
        if (pointPan < extents_.panMinimum || pointPan > extents_.panMaximum || pointTilt < extents_.tiltMinimum ||
            pointTilt > extents_.tiltMaximum)
            return 0;
    }
    return 1;
}

// Runs with the engine lock held when the render thread calls it. Motion and limits come first,
// then the warp, the media objects and the presentation. The result is FrameNotMade, or 0 with
// FrameAtLimit added when a motion was stopped by a limit.
int32_t CGlideraEngine::ComposeFrame(HDC dc) {
    // The view before any motion, needed below to take back single motions that would show the
    // picture's edge.
    const double entry[4] = {view_[Pan], view_[Tilt], view_[Roll], view_[Zoom]};
    int32_t flags = 0;
    RECT rectangle{};
    if (!RectangleOf(rectangle) || rectangle.right == 0 || rectangle.bottom == 0) return FrameNotMade;
    const int32_t width = rectangle.right - rectangle.left;
    const int32_t height = rectangle.bottom - rectangle.top;
    // An empty buffer is tested as well as the size, because a failed allocation has already
    // stored the new size.
    if (width != viewWidth_ || height != viewHeight_ || viewBuffer_.empty()) {
        if (width <= 0 || height <= 0 || !AllocateViewBuffers(width, height)) {
            // Only stored here, since sending it takes the lock that the render thread holds. That
            // thread sends it after releasing the lock.
            pendingNotice_ = "Mem Fault";
            return FrameNotMade;
        }
        if (IsPartial(extents_)) {
            // The widest field depends on the window's proportions, so it is worked out again
            // whenever the size changes. Angles that do not cover the full circle go back to the
            // centre.
            limits_.fieldMaximum = MaxFieldOfView(width, height, extents_.panMaximum - extents_.panMinimum,
                                                  extents_.tiltMaximum - extents_.tiltMinimum);
            if (!(extents_.panMaximum >= 180 && extents_.panMinimum <= -180)) view_[Pan] = 0;
            if (!(extents_.tiltMaximum >= 90 && extents_.tiltMinimum <= -90)) view_[Tilt] = 0;
            view_[Roll] = 0;
        }
    }
    if (streamCountdown_ > 0) --streamCountdown_;
    for (int which = Pan; which <= Zoom; ++which) {
        // A countdown of zero means no motion, a positive one counts frames down, and a negative
        // one runs on without end.
        if (countdowns_[which] == 0) continue;
        // Rates are per second: 30 degrees at 48 frames a second moves the view 0.625 degrees a
        // frame.
        view_[which] += rates_[which] / frameRate_;
        if (countdowns_[which] > 0) --countdowns_[which];
        if (which != Zoom) view_[which] = WrapAngle(view_[which]);
    }
    const auto clamp = [&flags](double& value, double low, double high) {
        if (value > high) {
            value = high;
            flags |= FrameAtLimit;
        }
        if (value < low) {
            value = low;
            flags |= FrameAtLimit;
        }
    };
    // Not done with clamp, because the order matters when a narrow picture puts the maximum below
    // the minimum. With a maximum of 5 and a minimum of 10, a field of 50 becomes 5 here, while
    // clamp would raise it again to 10.
    if (view_[Zoom] > limits_.fieldMaximum) {
        view_[Zoom] = limits_.fieldMaximum;
        flags |= FrameAtLimit;
    } else if (view_[Zoom] < limits_.fieldMinimum) {
        view_[Zoom] = limits_.fieldMinimum;
        flags |= FrameAtLimit;
    }
    clamp(view_[Pan], limits_.panMinimum, limits_.panMaximum);
    clamp(view_[Tilt], limits_.tiltMinimum, limits_.tiltMaximum);
    clamp(view_[Roll], limits_.rollMinimum, limits_.rollMaximum);
    if (IsPartial(extents_) && !ViewWithinLimits(view_[Pan], view_[Tilt], view_[Roll], view_[Zoom])) {
        double candidates[6][4];
        // Each of the first four candidates takes back one motion and keeps the other three, so a
        // view that hits the edge in tilt can still glide on in pan. The unmoved view and then the
        // centred one follow; the first that fits is taken.
        for (int c = 0; c < 4; ++c) {
            std::memcpy(candidates[c], view_, sizeof(view_));
            candidates[c][c] = entry[c];
        }
        std::memcpy(candidates[4], entry, sizeof(entry));
        const double centred[4] = {0, 0, 0, std::min(limits_.fieldMaximum, 90.0)};
        std::memcpy(candidates[5], centred, sizeof(centred));
        // When even the centred view shows the edge, the view stays where it entered.
        const double* chosen = entry;
        for (const auto& candidate : candidates)
            if (ViewWithinLimits(candidate[0], candidate[1], candidate[2], candidate[3])) {
                chosen = candidate;
                break;
            }
        std::memmove(view_, chosen, sizeof(view_));
    }
    // Without a panorama the motions have still advanced, but nothing is drawn.
    if (!panorama_) return flags;
    const int bitCount =
        panorama_->biBitCount == 16 && panorama_->biCompression != BI_BITFIELDS ? 15 : panorama_->biBitCount;
    viewBytesPerPixel_ = static_cast<int16_t>(panorama_->biBitCount / 8);
    viewBitCount_ = static_cast<int16_t>(bitCount);

    BITMAPINFOHEADER source = WarpHeader();
    BITMAPINFOHEADER view = *panorama_;
    view.biWidth = viewWidth_;
    view.biHeight = viewHeight_;
    view.biSizeImage = 0;
    // A packed DIB: 40 bytes of header, the colour table, then the pixels.
    auto* panoramaPixels = reinterpret_cast<uint8_t*>(panorama_) + 40 + ColourTableBytes(*panorama_);
    const warp::ViewAngles angles{view_[Pan], view_[Tilt], view_[Roll], view_[Zoom], 360};
    // The stream position counts as part of the view, so a change in it also ends the still frame.
    const double now[7] = {stream_[0], stream_[1], stream_[2], view_[Pan], view_[Tilt], view_[Roll], view_[Zoom]};
    // The warp reads the colour table behind the header it is given.
    std::vector<uint8_t> sourceHeader(40 + ColourTableBytes(*panorama_));
    std::memcpy(sourceHeader.data(), &source, 40);
    std::memcpy(sourceHeader.data() + 40, reinterpret_cast<uint8_t*>(panorama_) + 40, ColourTableBytes(*panorama_));
    const auto* warpSource = reinterpret_cast<const BITMAPINFOHEADER*>(sourceHeader.data());
    // A moving view gets the plain warp on each frame. The first frame with an unchanged view is
    // warped again with antialiasing and kept, and later ones are copied from it. Pictures below 9
    // bits a pixel always take the plain path.
    if (antialiasLevel_ < 1 || panorama_->biBitCount < 9 || std::memcmp(now, cache_.lastView, sizeof(now)) != 0) {
        cache_.full = false;
        std::memcpy(cache_.lastView, now, sizeof(now));
        warpEngine_.RenderView(&view, viewBuffer_.data(), warpSource, panoramaPixels, &angles, renderFlags_);
    } else if (!cache_.full) {
        warpEngine_.RenderView(&view, viewBuffer_.data(), warpSource, panoramaPixels, &angles,
                               renderFlags_ | antialiasLevel_);
        // Copied before the media objects are drawn, so the cache holds the bare panorama. The
        // objects can then move over a still view without leaving traces.
        std::copy(viewBuffer_.begin(), viewBuffer_.end(), cache_.buffer.begin());
        cache_.full = true;
    } else {
        std::copy(cache_.buffer.begin(), cache_.buffer.end(), viewBuffer_.begin());
    }
    ComposeMediaObjects(warp::PixelFormatOf(view));

    // The frame: the panorama's header and colours describing the view buffer.
    std::vector<uint8_t> frame(40 + ColourTableBytes(*panorama_));
    std::memcpy(frame.data(), panorama_, frame.size());
    auto* frameHeader = reinterpret_cast<BITMAPINFOHEADER*>(frame.data());
    frameHeader->biWidth = viewWidth_;
    frameHeader->biHeight = viewHeight_;
    frameHeader->biSizeImage = 0;
    const FrameAnnotation annotation{view_[Pan], view_[Tilt], view_[Roll], view_[Zoom], -1.0};
    const RECT* fixed = fixedRectangleInUse_ ? &fixedRectangle_ : nullptr;
    // The present hook comes first, then the caller's device context, then the engine's own
    // window.
    if (presentCallback_)
        presentCallback_(this, drawWindow_, frameHeader, viewBuffer_.data(), frameCounter_, &annotation, fixed);
    else if (dc)
        BlitFrame(dc, frameHeader, viewBuffer_.data(), frameCounter_, annotation, fixed);
    else
        PresentFrame(drawWindow_, frameHeader, viewBuffer_.data(), frameCounter_, annotation, fixed);
    // BlitFrame builds its palette on frame 0, so the counter may advance only after the
    // presentation.
    ++frameCounter_;
    frameDrawn_ = 0;
    return flags;
}
