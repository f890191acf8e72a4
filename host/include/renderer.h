// The host's renderers: a renderer is opened on the scene and a camera node, renders frames into
// bitmaps at their own size and is closed again; the progress callback sees the status text and
// the lines done, and stops the render by answering 0.
//
// Stand-in choices:
// - Open keeps the scene's root and the camera node; RenderFrame renders the scene as it is at the
//   time asked for, so nodes and cameras moved between frames render where they are. Close is
//   harmless on a renderer that is not open, and closing twice is harmless.
// - The render settings are a record kept by the interface: the renderers render at the bitmap's
//   size, the settings say what a render job covers.
// - RenderFrame answers 0 when the renderer is not open, the view node is not a camera, the bitmap
//   is missing or the progress callback answered 0; what was rendered before an abort stays.
// - The bitmap's storage is given the frame's render information (bitmapstorage.h) as the
//   render starts.
#pragma once

#include <string>

#include "hostapi.h"
#include "timevalue.h"
#include "wintypes.h"

class Bitmap;
class INode;

class HOST_API RendProgressCallback {
public:
    virtual ~RendProgressCallback() = default;
    virtual void SetTitle(const TCHAR* title) = 0;
    // done of total steps; 0 stops the render.
    virtual int Progress(int done, int total) = 0;
};

class HOST_API Renderer {
public:
    virtual ~Renderer() = default;
    // 1 when the renderer is open on the scene's root and the camera node.
    virtual int Open(INode* scene, INode* viewNode) = 0;
    virtual int RenderFrame(TimeValue t, Bitmap* toBitmap, RendProgressCallback* progress = nullptr,
                            float frameDuration = 1.0f) = 0;
    virtual void Close() = 0;
};

// Render time types.
constexpr int REND_TIMESINGLE = 0;   // the current frame
constexpr int REND_TIMESEGMENT = 1;  // the active time segment
constexpr int REND_TIMERANGE = 2;    // start to end
constexpr int REND_TIMEPICKUP = 3;   // the frame list

// The interface's render settings.
struct HOST_API RenderSettings {
    int timeType = REND_TIMESINGLE;
    TimeValue start = 0;  // ticks
    TimeValue end = 0;
    int nthFrame = 1;
    std::string frameList;  // "1,3,5-7"
    int width = 640;
    int height = 480;
    float pixelAspect = 1.0f;
    float apertureWidth = 36.0f;  // millimetres
    DWORD flags = 0;              // six yes/no render options, bits 0 to 5
    int saveOutput = 0;
    int showResult = 1;
    int useDraft = 0;
};
