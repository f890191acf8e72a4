// The render's progress: dialog 756 with the job's information page and the host renderer's
// progress page, and the reporter that the renderers and the host renderer call on the render
// thread. The pause and continue words are atomics, written by the dialog and polled by the
// render thread. The dialog starts the thread and ends only on the thread's own done message,
// posted after the thread has freed everything it made; Enter, IDOK and a close ask nothing but
// an abort. The render command joins the thread before it frees the object.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "facesource.h"
#include "gvoxrenderjob.h"
#include "renderer.h"

class GvOxRendParams;
class IRollupWindow;

class GvOxRenderProgress : public RenderProgress, public RendProgressCallback {
public:
    // Reads the placement from the INI file at iniPath; throws the text of string 717 for a null
    // interface.
    GvOxRenderProgress(Interface* ip, std::string iniPath);
    // Writes the placement; joins a thread still running.
    ~GvOxRenderProgress() override;
    GvOxRenderProgress(const GvOxRenderProgress&) = delete;
    GvOxRenderProgress& operator=(const GvOxRenderProgress&) = delete;

    // The host renderer's callback.
    void SetTitle(const TCHAR* title) override;
    int Progress(int done, int total) override;

    void SetStatusText(uint32_t stringId) override;
    void ShowPhase(int32_t face) override;
    // 0 once aborted; holds while paused.
    bool ReportProgress(int32_t done, int32_t total) override;
    void SetStepTotal(int32_t total);
    void StepDone();
    void ShowFrameNumber(int32_t frame);
    void SetFrameTotal(int32_t total);
    void FrameStarted();

    void CopyJob(const GvOxRenderJob& from);
    // Runs dialog 756 from the resource module; the render thread runs while it is open. Returns
    // the dialog's end code after the thread has ended.
    INT_PTR RunProgressDialog();

    void Abort();
    void TogglePause();
    bool Continuing() const { return continuing.load(); }
    bool Paused() const { return paused.load(); }
    // The frames whose panorama could not be written.
    const std::vector<std::string>& FailedWrites() const { return failedWrites; }
    void WriteFailed(const char* name);

    GvOxRenderJob job;
    HWND dialog = nullptr;

private:
    static INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK InfoProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static unsigned WINAPI RenderThread(void* argument);
    void RenderOnThisThread();
    bool OpenDialog(HWND window);
    void CloseDialog();
    void OpenInfoPage(HWND page);
    void CloseInfoPage(HWND page);
    void FillInfoPage(HWND page) const;
    void Join();
    void SetText(int control, const char* text) const;
    void SetNumber(int control, int32_t value) const;
    void SetDuration(int control, int64_t seconds) const;

    Interface* ip;
    std::string iniPath;
    int32_t frameTotal = 0;
    int32_t framesStarted = 0;
    int64_t startTime = 0;
    int64_t lastTime = 0;
    int64_t lastFrameSeconds = 0;
    IRollupWindow* rollup = nullptr;
    RendParamDlg* rendererPage = nullptr;
    GvOxRendParams* adapter = nullptr;
    HWND infoPage = nullptr;
    HFONT boldFont = nullptr;
    HFONT pageFont = nullptr;
    int32_t x = -1;
    int32_t y = -1;
    int32_t height = -1;
    std::atomic<int32_t> continuing{1};
    std::atomic<int32_t> paused{0};
    HANDLE thread = nullptr;
    std::vector<std::string> failedWrites;
};
