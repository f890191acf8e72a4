// The preview of a freshly rendered panorama: a frame window with a menu and a status bar, and a
// view window in which a viewer engine draws and the user looks around. Placement and options
// persist in the panorama utility's INI file, in the section that string 732 names (without an
// INI path the file's defaults hold and nothing is written).
//
// Everything runs on the user-interface thread that owns the frame: ShowPanoramaImage called from
// another thread (the render thread) sends the image to the frame window and waits. Keys reach the
// engine once: through the engine's window procedure while it is attached, else from the view
// window's own procedure. The host's accelerators are off while the frame is active and come back
// on, if they were on, when it is left or destroyed. The window classes go when the object does.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

class CGlidera;

class GvOxPanoramaWindow {
public:
    GvOxPanoramaWindow() = default;
    ~GvOxPanoramaWindow();
    GvOxPanoramaWindow(const GvOxPanoramaWindow&) = delete;
    GvOxPanoramaWindow& operator=(const GvOxPanoramaWindow&) = delete;

    void Configure(HINSTANCE pluginModule, HWND parent, const char* iniPath, HMODULE resourceModule);
    HWND CreateWindows();
    bool ShowPanoramaImage(const BITMAPINFOHEADER* header, const void* pixels, double fieldOfView);
    bool Close();
    void SetFieldOfView(double fieldOfView, bool runOneStep);
    void ApplyViewLimits();
    void UpdateMenu();

    // What tests and the shell read.
    HWND FrameWindow() const { return frameWindow_; }
    HWND ViewWindow() const { return viewWindow_; }
    HWND StatusBar() const { return statusBar_; }
    HMENU Menu() const { return menu_; }
    CGlidera* Engine() const { return engine_; }
    RECT Placement() const { return {x_, y_, x_ + width_, y_ + height_}; }
    int32_t Antialias() const { return antialias_; }

private:
    static LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnFrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnViewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool ShowOnThisThread(const BITMAPINFOHEADER* header, const void* pixels, double fieldOfView);
    void OnCommand(UINT command);
    void FitViewWindow();
    void DropEngine();
    void ReadIni();
    void WriteIni() const;

    HINSTANCE pluginModule_ = nullptr;
    HMODULE resourceModule_ = nullptr;
    HWND parent_ = nullptr;
    HWND frameWindow_ = nullptr;
    HWND statusBar_ = nullptr;
    HWND viewWindow_ = nullptr;
    int32_t x_ = CW_USEDEFAULT, y_ = CW_USEDEFAULT, width_ = CW_USEDEFAULT, height_ = CW_USEDEFAULT;
    bool panOn_ = true;
    bool tiltOn_ = true;
    bool rollOn_ = false;
    bool zoomOn_ = true;
    bool upDownView_ = false;
    int32_t antialias_ = 0;
    HMENU menu_ = nullptr;
    CGlidera* engine_ = nullptr;
    bool iniStoreOn_ = false;
    std::string iniPath_;
    std::string iniSection_;
    bool acceleratorsWereOn_ = false;
    bool classesRegistered_ = false;
};

// The module's one preview window.
GvOxPanoramaWindow& ThePanoramaWindow();
