/*
 * Runs a frame window with a status bar and a child view window in which an engine draws one
 * panorama. Configure must come first, as it supplies the modules, parent and stored options;
 * CreateWindows then builds the windows, and ShowPanoramaImage replaces the engine on the frame's
 * thread. Menu commands flip option fields that ApplyViewLimits passes to the engine and WriteIni
 * saves. Both window procedures reach the single object through a pointer stored in each window,
 * and DropEngine is the one place that deletes the engine.
 */
#include "panoramawindow.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include <commctrl.h>

#include "PreviewResources.h"
#include "ResString.h"
#include "glidera.h"
#include "interface.h"
#include "navigation.h"
#include "windowbinding.h"

namespace {

constexpr const char* FrameClass = "GvOxPanoramaWindowClass";
constexpr const char* ViewClass = "GvOxPanoramaChildClass";
constexpr const char* FrameTitle = "Glidera(tm) Panorama";
// Sent to the frame window by a thread that is not the frame's with a ShowRequest.
constexpr UINT ShowImageMessage = WM_APP + 0x107;

// Lives on the sender's stack and only points to the image; that holds because SendMessage does
// not return before the request is handled.
struct ShowRequest {
    const BITMAPINFOHEADER* header;
    const void* pixels;
    double fieldOfView;
};

struct IniKey {
    const char* name;
    int fallback;
};
constexpr IniKey XKey{"mXPosition", 10}, YKey{"mYPosition", 10}, WidthKey{"mWidth", 384}, HeightKey{"mHeight", 256},
    PanKey{"mPan", 1}, TiltKey{"mTilt", 1}, RollKey{"mRoll", 0}, ZoomKey{"mZoom", 1}, UpDownKey{"mUDV", 0},
    AntialiasKey{"mAntialias", 0};

// A handle may outlast its window, for example after the user closes the frame, so a null check
// alone is not enough.
bool Live(HWND window) {
    return window && IsWindow(window);
}

template <class Object>
Object* ObjectOf(HWND window, UINT message, LPARAM lParam) {
    // The pointer passed to CreateWindowEx arrives with WM_NCCREATE and is stored in the window
    // for later messages. A message that comes earlier finds null and goes to DefWindowProc.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Object*>(GetWindowLongPtr(window, GWLP_USERDATA));
}

void RegisterOnce(UINT style, HINSTANCE module, LPCSTR cursor, WNDPROC procedure, const char* name) {
    WNDCLASS windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.hIcon = LoadIcon(module, MAKEINTRESOURCE(IconPreview));
    windowClass.hCursor = LoadCursor(nullptr, cursor);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = name;
    RegisterClass(&windowClass);  // a second registration fails, and the first one serves
}

}  // namespace

GvOxPanoramaWindow& ThePanoramaWindow() {
    static GvOxPanoramaWindow window;
    return window;
}

// The windows must be gone before their classes are unregistered, as UnregisterClass fails while a
// window of the class exists. DropEngine is called again because Close returns early when there is
// no view window.
GvOxPanoramaWindow::~GvOxPanoramaWindow() {
    if (frameWindow_) Close();
    if (iniStoreOn_ && !iniPath_.empty()) WriteIni();
    DropEngine();
    if (classesRegistered_) {
        UnregisterClass(FrameClass, pluginModule_);
        UnregisterClass(ViewClass, pluginModule_);
    }
}

void GvOxPanoramaWindow::Configure(HINSTANCE pluginModule, HWND parent, const char* iniPath, HMODULE resourceModule) {
    pluginModule_ = pluginModule;
    resourceModule_ = resourceModule;
    parent_ = parent;
    // With a frame open only the handles above are updated; the options in use are not overwritten
    // from the file.
    if (frameWindow_) return;
    // Without a file the options take the file's defaults and nothing is written.
    iniStoreOn_ = iniPath != nullptr;
    iniPath_ = iniPath ? iniPath : "";
    // Kept: at unload, when the file is written last, the resource module may be gone.
    iniSection_ = ResString(StringPreviewSection).Text();
    ReadIni();
}

void GvOxPanoramaWindow::ReadIni() {
    const char* path = iniPath_.c_str();
    // Without a file the same fallbacks are used that GetPrivateProfileInt would give for a
    // missing key.
    auto read = [&](const IniKey& key) {
        return iniStoreOn_
                   ? static_cast<int32_t>(GetPrivateProfileInt(iniSection_.c_str(), key.name, key.fallback, path))
                   : key.fallback;
    };
    x_ = read(XKey);
    y_ = read(YKey);
    width_ = read(WidthKey);
    height_ = read(HeightKey);
    panOn_ = read(PanKey) != 0;
    tiltOn_ = read(TiltKey) != 0;
    rollOn_ = read(RollKey) != 0;
    zoomOn_ = read(ZoomKey) != 0;
    upDownView_ = read(UpDownKey) != 0;
    // Kept as read, whatever the number; ApplyViewLimits brings it into 0 to 2 before the engine
    // gets it.
    antialias_ = read(AntialiasKey);
}

void GvOxPanoramaWindow::WriteIni() const {
    auto write = [&](const IniKey& key, int value) {
        // A 32-bit integer needs at most 11 characters and the terminator.
        char text[16];
        std::snprintf(text, sizeof(text), "%d", value);
        WritePrivateProfileString(iniSection_.c_str(), key.name, text, iniPath_.c_str());
    };
    write(XKey, x_);
    write(YKey, y_);
    write(WidthKey, width_);
    write(HeightKey, height_);
    write(PanKey, panOn_);
    write(TiltKey, tiltOn_);
    write(RollKey, rollOn_);
    write(ZoomKey, zoomOn_);
    write(UpDownKey, upDownView_);
    write(AntialiasKey, antialias_);
}

HWND GvOxPanoramaWindow::CreateWindows() {
    // A second call returns the existing frame and does not move or reload it.
    if (Live(frameWindow_)) return frameWindow_;
    InitCommonControls();
    // Without CS_DBLCLKS the view would never receive double-click messages.
    RegisterOnce(CS_DBLCLKS, pluginModule_, IDC_SIZEALL, &ViewProcedure, ViewClass);
    RegisterOnce(CS_BYTEALIGNCLIENT, pluginModule_, IDC_ARROW, &FrameProcedure, FrameClass);
    classesRegistered_ = true;
    menu_ = LoadMenu(pluginModule_, MAKEINTRESOURCE(MenuPreview));
    // The plug-in's own menu is preferred, and the resource module's is the fallback.
    if (!menu_) menu_ = LoadMenu(resourceModule_, MAKEINTRESOURCE(MenuPreview));
    // WM_CREATE is handled inside this call, so the status bar and the view window have been
    // created by the time it returns. The last argument is what ObjectOf stores.
    frameWindow_ = CreateWindowEx(0, FrameClass, FrameTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x_, y_, width_,
                                  height_, parent_, menu_, pluginModule_, this);
    return Live(frameWindow_) ? frameWindow_ : nullptr;
}

bool GvOxPanoramaWindow::ShowPanoramaImage(const BITMAPINFOHEADER* header, const void* pixels, double fieldOfView) {
    if (!Live(frameWindow_)) return ShowOnThisThread(header, pixels, fieldOfView);
    // The frame's thread replaces the engine, so no input of its own meets a half-made one.
    ShowRequest request{header, pixels, fieldOfView};
    // Waits until the frame's thread has handled the request, so the caller's header and pixels
    // need to stay valid only for this call. From the frame's own thread it is a direct call of
    // the procedure.
    return SendMessage(frameWindow_, ShowImageMessage, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}

bool GvOxPanoramaWindow::ShowOnThisThread(const BITMAPINFOHEADER* header, const void* pixels, double fieldOfView) {
    // The old engine goes before anything is checked, so a failed call does not leave the previous
    // picture loaded.
    DropEngine();
    if (!Live(viewWindow_)) return false;
    engine_ = new (std::nothrow) CGlidera;
    if (!engine_) return false;
    // The frame is shown and painted first, so it is already on screen while the picture loads.
    ShowWindow(frameWindow_, SW_SHOW);
    UpdateWindow(frameWindow_);
    UpdateWindow(viewWindow_);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    try {
        engine_->ReinitFromImage(header, pixels, viewWindow_, 0, 0, 10, 0);
    } catch (const std::string&) {
        // engine_ stays set after a failed load; the next show or Close drops it. It was never
        // attached, so the window does not route input to it.
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return false;
    }
    SetFieldOfView(fieldOfView, false);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // Attached only once the picture and field of view are set, so input reaches a complete
    // engine.
    AttachToWindow(engine_, nullptr);
    // The call made at the view's WM_CREATE does nothing while there is no engine, so the stored
    // options take effect here.
    ApplyViewLimits();
    return true;
}

// Detaching comes first so that window messages stop reaching the engine before it is closed and
// deleted. The null pointer makes a repeated call do nothing.
void GvOxPanoramaWindow::DropEngine() {
    if (!engine_) return;
    DetachFromWindow(engine_);
    engine_->ClosePanorama(0, 0);
    delete engine_;
    engine_ = nullptr;
}

// The engine is dropped while its window still exists. WM_CLOSE then leads to WM_DESTROY, which
// saves the options and destroys the menu, so only the stored handles remain to be cleared.
bool GvOxPanoramaWindow::Close() {
    if (!viewWindow_) return true;
    DropEngine();
    if (Live(frameWindow_)) SendMessage(frameWindow_, WM_CLOSE, 0, 0);
    frameWindow_ = statusBar_ = viewWindow_ = nullptr;
    menu_ = nullptr;
    return true;
}

// The other three angles are read and passed back unchanged, so only the field of view moves. If
// they cannot be read, the view is left alone.
void GvOxPanoramaWindow::SetFieldOfView(double fieldOfView, bool runOneStep) {
    if (!engine_) return;
    double pan = 0, tilt = 0, roll = 0, field = 0;
    if (engine_->GetView(pan, tilt, roll, field) != EngineDone) return;
    engine_->SetView(pan, tilt, roll, fieldOfView, 0);
    if (runOneStep) engine_->RunAnimation(1, 1);
}

void GvOxPanoramaWindow::ApplyViewLimits() {
    if (!engine_) return;
    // Four pairs of minimum and maximum: pan, tilt, roll, field of view. A switched-off axis gets
    // an empty range, and zoom off pins the field at 90. With the default options, roll and
    // up-down view off, the array is -360, 360, -90, 90, 0, 0, 10, 170.
    const int32_t limits[8] = {panOn_ ? -360 : 0,
                               panOn_ ? 360 : 0,
                               !tiltOn_      ? 0
                               : upDownView_ ? -180
                                             : -90,
                               !tiltOn_      ? 0
                               : upDownView_ ? 180
                                             : 90,
                               !rollOn_      ? 0
                               : upDownView_ ? -360
                                             : -90,
                               !rollOn_      ? 0
                               : upDownView_ ? 360
                                             : 90,
                               zoomOn_ ? 10 : 90,
                               zoomOn_ ? 170 : 90};
    engine_->SetViewOption(2, limits);
    antialias_ = std::clamp(antialias_, 0, 2);
    // Option 3 takes the number itself in the pointer argument, not the address of one.
    engine_->SetViewOption(3, reinterpret_cast<const void*>(static_cast<uintptr_t>(antialias_)));
    if (Live(viewWindow_)) {
        HDC dc = GetDC(viewWindow_);
        // Paints at once, without waiting for a WM_PAINT, so a changed option shows immediately.
        engine_->PaintView(dc, nullptr);
        ReleaseDC(viewWindow_, dc);
    }
}

void GvOxPanoramaWindow::UpdateMenu() {
    const struct {
        UINT command;
        bool on;
    } checks[] = {{CommandPan, panOn_},
                  {CommandTilt, tiltOn_},
                  {CommandRoll, rollOn_},
                  {CommandZoom, zoomOn_},
                  {CommandUpDownView, upDownView_}};
    for (const auto& check : checks)
        CheckMenuItem(menu_, check.command, MF_BYCOMMAND | (check.on ? MF_CHECKED : MF_UNCHECKED));
    // A value other than 0 or 1 marks the last item; the stored one may still be out of range if
    // no engine has clamped it.
    const UINT radio = antialias_ == 0 ? CommandAntialias0 : antialias_ == 1 ? CommandAntialias1 : CommandAntialias2;
    CheckMenuRadioItem(menu_, CommandAntialias0, CommandAntialias2, radio, MF_BYCOMMAND);
}

void GvOxPanoramaWindow::OnCommand(UINT command) {
    switch (command) {
    case CommandAntialias0:
    case CommandAntialias1:
    case CommandAntialias2:
        // Relies on the three antialias commands having consecutive numbers: the third one gives
        // 2.
        antialias_ = static_cast<int32_t>(command - CommandAntialias0);
        break;
    case CommandPan:
        panOn_ = !panOn_;
        break;
    case CommandTilt:
        tiltOn_ = !tiltOn_;
        break;
    case CommandRoll:
        rollOn_ = !rollOn_;
        break;
    case CommandZoom:
        zoomOn_ = !zoomOn_;
        break;
    case CommandUpDownView:
        upDownView_ = !upDownView_;
        break;
    case CommandResetView:
        // Acts as a press of the space bar, which swings the view home. No option changes, so the
        // limits are not applied again.
        if (engine_) KeyDown(engine_, VK_SPACE, 0);
        return;
    default:
        return;
    }
    ApplyViewLimits();
}

void GvOxPanoramaWindow::FitViewWindow() {
    RECT client{};
    if (!Live(frameWindow_) || !GetClientRect(frameWindow_, &client)) return;
    // The bar's own style: the frame may not be shown yet.
    RECT bar{};
    const bool barShown = GetWindowLongPtr(statusBar_, GWL_STYLE) & WS_VISIBLE;
    const int barHeight = barShown && GetWindowRect(statusBar_, &bar) ? bar.bottom - bar.top : 0;
    // The move can send WM_SIZE to the view, which calls this method again; the second call asks
    // for the same size, so no further message follows.
    MoveWindow(viewWindow_, 0, 0, client.right, client.bottom - barHeight, TRUE);
}

LRESULT CALLBACK GvOxPanoramaWindow::FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* object = ObjectOf<GvOxPanoramaWindow>(window, message, lParam);
    return object ? object->OnFrameMessage(window, message, wParam, lParam)
                  : DefWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK GvOxPanoramaWindow::ViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* object = ObjectOf<GvOxPanoramaWindow>(window, message, lParam);
    return object ? object->OnViewMessage(window, message, wParam, lParam)
                  : DefWindowProc(window, message, wParam, lParam);
}

LRESULT GvOxPanoramaWindow::OnFrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        // Stored here because CreateWindowEx has not returned yet and FitViewWindow, reached
        // through the messages below, needs the handle.
        frameWindow_ = window;
        statusBar_ = CreateStatusWindow(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBARS_SIZEGRIP, "", window, 0);
        if (!Live(viewWindow_)) {
            RECT client{}, bar{};
            GetClientRect(window, &client);
            GetWindowRect(statusBar_, &bar);
            viewWindow_ = CreateWindowEx(WS_EX_CLIENTEDGE, ViewClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                                         client.right, client.bottom - (bar.bottom - bar.top), window, nullptr,
                                         pluginModule_, this);
        }
        // Moving the frame brings WM_MOVE and WM_SIZE, which store the resulting rectangle back
        // into the same fields.
        if (x_ != CW_USEDEFAULT) MoveWindow(window, x_, y_, width_, height_, TRUE);
        SendMessage(viewWindow_, WM_SIZE, 0, 0);
        return 0;
    }
    case WM_DESTROY:
        if (iniStoreOn_) WriteIni();
        if (menu_) {
            // A menu still attached would be destroyed along with its window, so it is detached
            // before being destroyed here.
            SetMenu(window, nullptr);
            DestroyMenu(menu_);
            menu_ = nullptr;
        }
        // Leaving by destruction is leaving too.
        if (acceleratorsWereOn_) {
            acceleratorsWereOn_ = false;
            if (Interface* ip = GetCOREInterface()) ip->EnableAccelerators();
        }
        return 0;
    case WM_MOVE:
    case WM_SIZE: {
        RECT rect{};
        // The outer rectangle is stored, borders included, which is what CreateWindowEx and
        // MoveWindow expect back.
        if (GetWindowRect(window, &rect)) {
            x_ = rect.left;
            y_ = rect.top;
            width_ = rect.right - rect.left;
            height_ = rect.bottom - rect.top;
        }
        // The status bar places itself on WM_SIZE. It goes first, so FitViewWindow subtracts its
        // current height.
        SendMessage(statusBar_, WM_SIZE, SIZE_RESTORED, 0);
        SendMessage(viewWindow_, WM_SIZE, 0, 0);
        return 0;
    }
    case WM_ACTIVATE: {
        Interface* ip = GetCOREInterface();
        if (!ip) return 0;
        // The host's accelerators are off while the frame is active, so that keys come here as key
        // messages. They are switched back on only if they were on before, which keeps a user's
        // own setting.
        if (LOWORD(wParam) != WA_INACTIVE) {
            acceleratorsWereOn_ = ip->AcceleratorsEnabled() != 0;
            if (acceleratorsWereOn_) ip->DisableAccelerators();
        } else if (acceleratorsWereOn_) {
            acceleratorsWereOn_ = false;
            ip->EnableAccelerators();
        }
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
        // The frame may hold the keyboard focus, so its keys are passed on to the view.
        if (Live(viewWindow_)) SendMessage(viewWindow_, message, wParam, lParam);
        return 0;
    case WM_COMMAND:
        // The check needs the menu's commands to be numbered within this range; others are
        // dropped.
        if (LOWORD(wParam) >= CommandAntialias0 && LOWORD(wParam) <= CommandResetView)
            SendMessage(viewWindow_, message, wParam, lParam);
        return 0;
    case WM_INITMENUPOPUP:
        UpdateMenu();
        return 0;
    case ShowImageMessage: {
        const auto* request = reinterpret_cast<const ShowRequest*>(lParam);
        // Runs on the frame's thread, whichever thread sent the request, and the result becomes
        // SendMessage's return value.
        return ShowOnThisThread(request->header, request->pixels, request->fieldOfView);
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT GvOxPanoramaWindow::OnViewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        ApplyViewLimits();
        return 0;
    case WM_DESTROY:
        if (engine_) {
            DetachFromWindow(engine_);
            // Closed but not deleted: engine_ stays set until DropEngine deletes it.
            engine_->ClosePanorama(0, 0);
        }
        return 0;
    case WM_SIZE:
        // During creation viewWindow_ is not set yet, so the first WM_SIZE is ignored.
        if (window == viewWindow_) FitViewWindow();
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        // An attached engine has had the key from its own window procedure already.
        if (engine_ && !EngineOfWindow(window)) {
            if (message == WM_KEYDOWN)
                KeyDown(engine_, wParam, lParam);
            else
                KeyUp(engine_, wParam, lParam);
        }
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        // Only the menu that also serves as the context menu needs its check marks brought up to
        // date.
        if (reinterpret_cast<HMENU>(wParam) == GetSubMenu(menu_, 0)) UpdateMenu();
        return 0;
    case WM_RBUTTONUP: {
        POINT cursor{};
        GetCursorPos(&cursor);
        // The view is the menu's owner, so the chosen command arrives at its own WM_COMMAND and
        // does not pass through the frame.
        TrackPopupMenu(GetSubMenu(menu_, 0), TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window, nullptr);
        return 0;
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}
