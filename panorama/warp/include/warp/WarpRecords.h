// The records through which the engine front and the viewer describe views, panoramas and the
// flat objects drawn into a view.
#pragma once

#include <cstdint>

#include "warp/PixelFormat.h"
#include "wingdi.h"

namespace warp {

// The viewer's description of a view, in the panorama's own degrees.
struct ViewAngles {
    double pan;
    double tilt;
    double roll;
    double fieldOfView;  // horizontal, of the view buffer
    double extent;       // horizontal extent of the panorama; 0 stands for 360
};

// A view as the drivers see it: the view buffer and the camera's orientation in degrees.
struct WarpCamera {
    int32_t width;
    int32_t height;  // negative for a top-down buffer
    int32_t pixelFormat;
    void* pixels;
    double focalLength;  // pixels
    double pan;
    double tilt;
    double roll;
};

// A panorama as the drivers see it: a stored band inside a virtual full panorama of 360 by 180
// degrees.
struct WarpSource {
    int32_t fullWidth;
    int32_t fullHeight;  // signed like the image's own height
    int32_t pixelFormat;
    void* pixels;
    int32_t offsetX;
    int32_t offsetY;
    int32_t imageWidth;
    int32_t imageHeight;  // signed as in the image's header
    double pan;
    double tilt;
    double roll;
};

// A picture handed to the object warp.
struct ImageRecord {
    int32_t width;
    int32_t height;  // negative for a top-down bitmap
    int32_t pixelFormat;
    void* pixels;
    const RGBQUAD* colourTable;  // 256 entries for an 8-bit source; may be null
};

// A flat picture placed in the panorama.
struct PlacedObject {
    uint32_t width;
    int32_t height;  // negative: top-down
    int32_t pixelFormat;
    void* pixels;
    const RGBQUAD* colourTable;
    int32_t cellX, cellY, cellWidth, cellHeight;  // the part of the picture shown
    double pan, tilt, roll;                         // degrees
    double objectWidth, objectHeight;               // in the plane, in view units
    double distance;                                // of the plane from the viewer
};

struct ScreenCorrespondence {
    double pictureX, pictureY;
    double screenX, screenY;
};

// A picture stretched over screen points.
struct ScreenObject {
    uint32_t width;
    int32_t height;
    int32_t pixelFormat;
    void* pixels;
    const RGBQUAD* colourTable;
    int32_t correspondenceCount;
    const ScreenCorrespondence* correspondences;
};

// The pixel format of a bitmap header: its bit count, with 16 bits split by compression into
// 5-5-5 (plain) and 5-6-5 (bit fields).
int32_t PixelFormatOf(const BITMAPINFOHEADER& header);

}  // namespace warp
