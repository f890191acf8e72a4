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
// - A renderer shows its parameters on pages that it adds through the IRendParams of the dialog
//   that asks for them (CreateRendererParamDialog); the dialog it hands back applies or discards
//   what the user changed on them, and takes its pages away when it is deleted. A renderer without
//   parameters hands back no dialog.
#pragma once

#include <string>

#include "hostapi.h"
#include "timevalue.h"
#include "windows.h"

class Bitmap;
class HostPickModeCallback;
class INode;
class ViewExp;

// What a renderer's parameter pages may ask of the dialog that shows them, in this order.
class HOST_API IRendParams {
public:
    virtual ~IRendParams() = default;
    virtual TimeValue GetTime() = 0;
    virtual INode* GetINodeByName(const TCHAR* name) = 0;
    virtual ViewExp* GetViewport(int i) = 0;
    // 1 when the dialog started the pick mode for the button.
    virtual int SetPickMode(HostPickModeCallback* pick, HWND button, int buttonId, DWORD flags) = 0;
    virtual HWND AddRollupPage(HINSTANCE module, const char* dialogTemplate, DLGPROC proc, const char* title,
                               LPARAM param = 0, DWORD flags = 0) = 0;
    virtual void DeleteRollupPage(HWND page) = 0;
    // A mouse message on a page's background, which the rollup window uses to scroll its pages.
    virtual void RollupMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void EndPickMode() = 0;
    // A page tells the dialog that a parameter changed.
    virtual void ParamsChanged() = 0;
    virtual void EnablePages(BOOL enable) = 0;
    virtual void ShowPrompt(const TCHAR* text) = 0;
    // Further requests by number; 0 when the dialog does not know the request.
    virtual int Execute(int request, ULONG_PTR arg1, ULONG_PTR arg2, ULONG_PTR arg3) = 0;
};

// A renderer's parameter pages in one dialog.
class HOST_API RendParamDlg {
public:
    virtual ~RendParamDlg() = default;
    // The pages' values into the renderer, or the renderer's back onto the pages.
    virtual void ApplyRendererParams() = 0;
    virtual void DiscardRendererParams() = 0;
    // Takes the pages away and deletes the dialog.
    virtual void DeleteThis() = 0;
};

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
    // The renderer's pages (its progress page with progress set) added through params; null when
    // it has none or a page could not be made.
    virtual RendParamDlg* CreateRendererParamDialog([[maybe_unused]] IRendParams* params,
                                                    [[maybe_unused]] BOOL progress = FALSE) {
        return nullptr;
    }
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
    int serialNumbering = 0;  // numbered output names count rendered frames; not kept in the scene file
};
