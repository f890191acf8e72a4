/*
 * Runs a render on a worker thread while a modal dialog shows its progress and lets the user pause
 * or abort. Opening the dialog builds the pages and then starts the thread; the thread applies the
 * job to the host, renders, restores the host's settings and posts a done message, which ends the
 * dialog. Reports from the render thread reach the controls as window messages that wait for the
 * dialog's thread, so that thread must keep pumping until the render thread is gone. Abort and
 * pause only set flags, which take effect at the next progress report.
 */
#include "gvoxrenderprogress.h"

#include <commctrl.h>
#include <process.h>

#include <cstdio>
#include <ctime>
#include <utility>

#include "ModuleHandles.h"
#include "ResString.h"
#include "fittedtext.h"
#include "gamma.h"
#include "gvoxrendparams.h"
#include "gvoxscenebuilder.h"
#include "gvrpobjectfactory.h"
#include "inode.h"
#include "interface.h"
#include "progressresources.h"
#include "rollup.h"

namespace {

// Posted by the render thread when it has freed everything it made: the only end of the dialog.
constexpr UINT RenderDoneMessage = WM_APP + 1;
// Milliseconds between two looks at the pause flag, so a resume can take about this long to be
// noticed.
constexpr DWORD PausePoll = 100;

// Copies the text because the ResString is a temporary that dies with this call.
std::string Text(uint32_t id) {
    return ResString(int32_t(id)).Text();
}

int64_t Now() {
    return int64_t(std::time(nullptr));
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

GvOxRenderProgress::GvOxRenderProgress(Interface* ip, std::string iniPath)
    : job(nullptr, 1), ip(ip), iniPath(std::move(iniPath)) {
    // The thrown pointer refers to a static string, so it stays valid after the half-built object
    // is gone.
    if (!ip) {
        static const ResString text(StringProgressNoInterface);
        throw text.Text();
    }
    const std::string section = Text(StringProgressSection);
    // Read through this->iniPath because the parameter of that name has been moved from. A missing
    // key gives -1, which OpenDialog replaces with the dialog's own placement.
    x = int32_t(GetPrivateProfileInt(section.c_str(), "mLocX", -1, this->iniPath.c_str()));
    y = int32_t(GetPrivateProfileInt(section.c_str(), "mLocY", -1, this->iniPath.c_str()));
    height = int32_t(GetPrivateProfileInt(section.c_str(), "mLocH", -1, this->iniPath.c_str()));
}

// The join comes first, since the thread works on this object's members.
GvOxRenderProgress::~GvOxRenderProgress() {
    Join();
    const std::string section = Text(StringProgressSection);
    const std::pair<const char*, int32_t> keys[] = {{"mLocX", x}, {"mLocY", y}, {"mLocH", height}};
    for (const auto& [key, value] : keys)
        WritePrivateProfileString(section.c_str(), key, std::to_string(value).c_str(), iniPath.c_str());
}

// Does nothing while no dialog is open. On the render thread the call waits until the dialog's
// thread has handled the message.
void GvOxRenderProgress::SetText(int control, const char* text) const {
    if (HWND window = dialog) SetDlgItemText(window, control, text);
}

void GvOxRenderProgress::SetNumber(int control, int32_t value) const {
    SetText(control, std::to_string(value).c_str());
}

// 3725 seconds show as 1:02:05. Values wrap at a day, so 90000 show as 1:00:00, and the second
// modulo brings a negative count, as after the clock is set back, into 0 to 86399.
void GvOxRenderProgress::SetDuration(int control, int64_t seconds) const {
    // Read as a time of day.
    const int64_t day = ((seconds % 86400) + 86400) % 86400;
    char text[32];
    std::snprintf(text, sizeof text, " %2d:%02d:%02d", int(day / 3600), int(day / 60 % 60), int(day % 60));
    SetText(control, text);
}

void GvOxRenderProgress::SetTitle(const TCHAR* title) {
    SetText(IdcStatus, title);
    if (HWND window = dialog) SendDlgItemMessage(window, IdcStepBar, PBM_SETPOS, 0, 0);
}

// Answers the host renderer with 1 to go on or 0 to stop, and blocks during a pause as
// ReportProgress does.
int GvOxRenderProgress::Progress(int done, int total) {
    return ReportProgress(done, total) ? 1 : 0;
}

void GvOxRenderProgress::SetStatusText(uint32_t stringId) {
    SetTitle(Text(stringId).c_str());
}

// A face outside 0 to 5 keeps the old phase text, but the memory line is still refreshed.
void GvOxRenderProgress::ShowPhase(int32_t face) {
    static const uint32_t names[6] = {StringFaceFront, StringFaceRight, StringFaceBack,
                                      StringFaceLeft,  StringFaceTop,   StringFaceBottom};
    if (face >= 0 && face < 6) SetText(IdcPhase, Text(names[face]).c_str());
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    constexpr double Megabyte = 1.0 / (1 << 20);
    const std::string format = Text(StringMemory);
    std::vector<char> text(format.size() * 2 + 64);
    std::snprintf(text.data(), text.size(), format.c_str(), double(status.dwTotalPhys - status.dwAvailPhys) * Megabyte,
                  double(status.dwTotalVirtual - status.dwAvailVirtual) * Megabyte);
    SetText(IdcMemory, text.data());
}

bool GvOxRenderProgress::ReportProgress(int32_t done, int32_t total) {
    if (!continuing) return false;
    while (paused && continuing) Sleep(PausePoll);
    // Tested again because Abort also ends a pause, and the caller must then stop instead of going
    // on.
    if (!continuing) return false;
    if (total == 0) return true;
    // 3 of 8 gives 37. The product needs 64 bits, as done * 100 passes 32 bits from about 21.5
    // million on.
    const int64_t percent = int64_t(done) * 100 / (total < 1 ? 1 : total);
    if (HWND window = dialog) SendDlgItemMessage(window, IdcStepBar, PBM_SETPOS, WPARAM(percent), 0);
    return true;
}

void GvOxRenderProgress::SetStepTotal(int32_t total) {
    if (HWND window = dialog) {
        // The 32-bit range message also takes totals above 65535.
        SendDlgItemMessage(window, IdcTotalBar, PBM_SETRANGE32, 0, LPARAM(total));
        SendDlgItemMessage(window, IdcTotalBar, PBM_SETSTEP, 1, 0);
        SendDlgItemMessage(window, IdcTotalBar, PBM_SETPOS, 0, 0);
    }
}

void GvOxRenderProgress::StepDone() {
    if (HWND window = dialog) SendDlgItemMessage(window, IdcTotalBar, PBM_STEPIT, 0, 0);
}

void GvOxRenderProgress::ShowFrameNumber(int32_t frame) {
    SetNumber(IdcFrameNumber, frame);
}

void GvOxRenderProgress::SetFrameTotal(int32_t total) {
    frameTotal = total;
    framesStarted = 0;
    SetNumber(IdcFrameTotal, total);
    SetNumber(IdcFramesStarted, 0);
}

// Called as a frame begins, so the time since the previous call is the length of the previous
// frame. With 10 frames, a second call 30 seconds after the first shows 9 * 30 = 270 seconds left,
// or 0:04:30; the nine include the frame now starting. The first call has no finished frame to go
// by and shows question marks.
void GvOxRenderProgress::FrameStarted() {
    const int64_t now = Now();
    if (framesStarted == 0) startTime = lastTime = now;
    SetDuration(IdcElapsed, now - startTime);
    lastFrameSeconds = now - lastTime;
    SetDuration(IdcLastFrameTime, lastFrameSeconds);
    lastTime = now;
    if (framesStarted == 0)
        SetText(IdcRemaining, "??:??:??");
    else
        SetDuration(IdcRemaining, int64_t(frameTotal - framesStarted) * lastFrameSeconds);
    SetNumber(IdcFramesStarted, ++framesStarted);
}

void GvOxRenderProgress::CopyJob(const GvOxRenderJob& from) {
    job = from;
}

void GvOxRenderProgress::WriteFailed(const char* name) {
    failedWrites.emplace_back(name ? name : "");
}

// The order matters: with continuing cleared first, a render thread released from its pause
// already finds the abort.
void GvOxRenderProgress::Abort() {
    continuing = 0;
    paused = 0;
}

void GvOxRenderProgress::TogglePause() {
    paused = paused ? 0 : 1;
}

INT_PTR GvOxRenderProgress::RunProgressDialog() {
    const INT_PTR result = DialogBoxParam(ResourceModule, MAKEINTRESOURCE(DialogProgress), ip->MainWindow(),
                                          DialogProcedure, reinterpret_cast<LPARAM>(this));
    // Usually CloseDialog has joined the thread by now, and this returns at once.
    Join();
    return result;
}

// Waits in slices of 10 ms and empties the message queue between them; a plain wait would deadlock
// with a render thread blocked in a send to this one.
void GvOxRenderProgress::Join() {
    if (!thread) return;
    // The render thread sends to windows of this thread while it runs.
    while (WaitForSingleObject(thread, 10) == WAIT_TIMEOUT) {
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Dropped, because the caller is already waiting for the thread itself.
            if (message.message == RenderDoneMessage) continue;
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    }
    CloseHandle(thread);
    thread = nullptr;
}

unsigned WINAPI GvOxRenderProgress::RenderThread(void* argument) {
    auto* self = static_cast<GvOxRenderProgress*>(argument);
    self->RenderOnThisThread();
    // The last use of the object on this thread. Posting does not wait for the receiver, so the
    // thread can exit while the dialog's thread sits in Join.
    PostMessage(self->dialog, RenderDoneMessage, 0, 0);
    return 0;
}

void GvOxRenderProgress::RenderOnThisThread() {
    GvOxRenderJob saved(nullptr, 1);
    // Stays false if reading the host's settings throws; saved may then hold just its constructed
    // values, which must not be written over the host's.
    bool savedRead = false;
    try {
        saved.CopyFromHost(ip);
        savedRead = true;
        // Declared before the builder that points to it, so it is destroyed after the builder.
        GvRpObjectFactory factory;
        GvOxSceneBuilder builder(&factory);
        job.ApplyToHost(ip);
        if (builder.BuildJobList(job) && ip->OpenCurrentRenderer(job.camera)) {
            builder.RenderAll();
            ip->CloseCurrentRenderer();
        }
    } catch (...) {
        ip->CloseCurrentRenderer();
    }
    if (savedRead) {
        try {
            saved.ApplyToHost(ip);
        } catch (...) {
        }
    }
}

// A false return makes DialogProcedure end the dialog, and its WM_DESTROY then frees whatever was
// built up to that point.
bool GvOxRenderProgress::OpenDialog(HWND window) {
    // Stored first, because moving the window below sends messages that look the object up here.
    SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    dialog = window;
    RECT rect;
    GetWindowRect(window, &rect);
    if (x == -1) x = rect.left;
    if (y == -1) y = rect.top;
    if (height == -1) height = rect.bottom - rect.top;
    SetWindowPos(window, ip->MainWindow(), x, y, rect.right - rect.left, height, SWP_NOACTIVATE);
    rollup = GetIRollup(GetDlgItem(window, IdcRollup));
    if (!rollup) return false;
    adapter = new GvOxRendParams(ip, rollup);
    static const ResString title(StringInfoPageTitle);
    infoPage = adapter->AddRollupPage(ResourceModule, MAKEINTRESOURCE(DialogProgressInfo), InfoProcedure, title.Text(),
                                      reinterpret_cast<LPARAM>(this), 0);
    Renderer* renderer = ip->GetCurrentRenderer();
    rendererPage = renderer ? renderer->CreateRendererParamDialog(adapter, TRUE) : nullptr;
    if (!rendererPage) return false;
    rollup->ShowAllPages();
    SetText(IdcPause, Text(StringPause).c_str());
    // Started last, when the controls and pages the thread reports to exist.
    thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RenderThread, this, 0, nullptr));
    return thread != nullptr;
}

// Also serves a dialog that was only partly opened, hence the null tests. The pages go before the
// rollup and the adapter they were created with.
void GvOxRenderProgress::CloseDialog() {
    // A dialog ended from outside (the system's modal loop gave up) stops the render first: the
    // thread still uses the pages.
    if (thread) {
        Abort();
        Join();
    }
    if (adapter && infoPage) adapter->DeleteRollupPage(infoPage);
    infoPage = nullptr;
    if (rendererPage) rendererPage->DeleteThis();
    rendererPage = nullptr;
    if (rollup) ReleaseIRollup(rollup);
    rollup = nullptr;
    delete adapter;
    adapter = nullptr;
    RECT rect;
    if (GetWindowRect(dialog, &rect)) {
        x = rect.left;
        y = rect.top;
        height = rect.bottom - rect.top;
    }
    dialog = nullptr;
}

// The object pointer is null until WM_INITDIALOG has stored it. Exceptions are caught here so that
// none passes through the system's message dispatch.
INT_PTR CALLBACK GvOxRenderProgress::DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<GvOxRenderProgress*>(GetWindowLongPtr(window, GWLP_USERDATA));
    try {
        switch (message) {
        case WM_INITDIALOG:
            self = reinterpret_cast<GvOxRenderProgress*>(lParam);
            if (!self->OpenDialog(window)) EndDialog(window, IdcAbort);
            return TRUE;
        case RenderDoneMessage:
            if (self) EndDialog(window, IDOK);
            return TRUE;
        case WM_CLOSE:
            if (self) self->Abort();
            return TRUE;
        case WM_COMMAND:
            if (!self) return FALSE;
            switch (LOWORD(wParam)) {
            case IDOK:
                // Enter: the dialog ends only when the render thread is done.
                return TRUE;
            case IDCANCEL:
            case IdcAbort:
                // Only requests the stop; the dialog stays open until the render thread posts its
                // done message.
                self->Abort();
                return TRUE;
            case IdcPause:
                self->TogglePause();
                // The button names the next action, so it reads the state after the toggle.
                self->SetText(IdcPause, Text(self->Paused() ? StringResume : StringPause).c_str());
                return TRUE;
            }
            return FALSE;
        case WM_SIZE:
            if (self && self->rollup) {
                RECT client;
                RECT own;
                HWND control = GetDlgItem(window, IdcRollup);
                GetClientRect(window, &client);
                GetWindowRect(control, &own);
                // The rollup starts at 98 and keeps 14 free below it: a client height of 400 gives
                // a height of 288, ending at 386.
                MoveWindow(control, 12, 98, own.right - own.left, client.bottom - 112, TRUE);
            }
            return TRUE;
        case WM_DESTROY:
            if (self) self->CloseDialog();
            return TRUE;
        }
    } catch (...) {
        if (self) self->Abort();
        EndDialog(window, IdcAbort);
        return TRUE;
    }
    return FALSE;
}

// The object arrives in lParam, as given to AddRollupPage, and is kept with the window so that
// WM_DESTROY can find it.
INT_PTR CALLBACK GvOxRenderProgress::InfoProcedure(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtr(window, GWLP_USERDATA, lParam);
        reinterpret_cast<GvOxRenderProgress*>(lParam)->OpenInfoPage(window);
        return TRUE;
    }
    if (message == WM_DESTROY) {
        if (auto* self = reinterpret_cast<GvOxRenderProgress*>(GetWindowLongPtr(window, GWLP_USERDATA)))
            self->CloseInfoPage(window);
        return TRUE;
    }
    return FALSE;
}

void GvOxRenderProgress::OpenInfoPage(HWND page) {
    // The frame number control sets the font's size and lends its font back at the end; a page
    // without it measures on the screen and keeps the page's own font.
    HWND reference = GetDlgItem(page, IdcFrameNumber);
    HDC dc = GetDC(reference);
    // 11/72 of the vertical resolution: 96 dots per inch give 14.67, cut to 14.
    const int fontHeight = int(GetDeviceCaps(dc, LOGPIXELSY) * 0.15277778);
    ReleaseDC(reference, dc);
    boldFont = CreateFont(fontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, OEM_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    pageFont = reinterpret_cast<HFONT>(SendMessage(reference ? reference : page, WM_GETFONT, 0, 0));
    // Relies on consecutive ids from IdcCamera to IdcRemaining; an id without a control is
    // skipped.
    for (int id = IdcCamera; id <= IdcRemaining; ++id)
        if (HWND control = GetDlgItem(page, id)) SendMessage(control, WM_SETFONT, WPARAM(boldFont), FALSE);
    FillInfoPage(page);
}

// The controls get their former font back before the bold one is deleted, so none is left drawing
// with a deleted font.
void GvOxRenderProgress::CloseInfoPage(HWND page) {
    for (int id = IdcCamera; id <= IdcRemaining; ++id)
        if (HWND control = GetDlgItem(page, id)) SendMessage(control, WM_SETFONT, WPARAM(pageFont), FALSE);
    if (boldFont) DeleteObject(boldFont);
    boldFont = nullptr;
    pageFont = nullptr;
}

void GvOxRenderProgress::FillInfoPage(HWND page) const {
    const auto set = [page](int control, const std::string& text) { SetDlgItemText(page, control, text.c_str()); };
    const auto yesNo = [](bool on) { return Text(on ? StringYes : StringNo); };
    // At least 1, because the range is divided by it: with 160 ticks a frame, a start of 1600
    // shows as frame 10.
    const int ticks = ip->GetTicksPerFrame() > 0 ? ip->GetTicksPerFrame() : 1;
    set(IdcCamera, job.camera ? job.camera->GetNodeName() : "");
    set(IdcRangeStart, std::to_string(job.rangeStart / ticks));
    set(IdcRangeEnd, std::to_string(job.rangeEnd / ticks));
    set(IdcEveryNth, std::to_string(job.everyNth));
    set(IdcWidth, std::to_string(job.width));
    set(IdcHeight, std::to_string(job.height));
    set(IdcPixelAspect, Format("%0.4f", job.pixelAspect));
    set(IdcImageAspect, Format("%0.4f", job.height ? double(job.width) / job.height : 0.0));
    ShowFittedText(GetDlgItem(page, IdcOutput), job.saveOutput ? job.outputName.Text() : "");
    const int flagControls[6] = {IdcFlag1, IdcFlag2, IdcFlag3, IdcFlag4, IdcFlag5, IdcFlag6};
    for (int i = 0; i < 6; ++i) set(flagControls[i], yesNo(job.hostFlags[i] != 0));
    set(IdcSerial, yesNo(ip->GetRenderSettings().serialNumbering != 0));
    set(IdcGamma, yesNo(gammaMgr.IsOn()));
    set(IdcGammaDither, yesNo(gammaMgr.DitherTrue() != 0));
    set(IdcGammaDitherPaletted, yesNo(gammaMgr.DitherPaletted() != 0));
}
