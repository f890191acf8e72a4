// Dialog 3047. A rollup control or renderer page that cannot be made ends the dialog as
// cancelled; frame numbers of the field-of-view walk are stepped in 64 bits, so a list or range
// near the largest time ends.
#include "gvoxrendersettings.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ModuleHandles.h"
#include "ResString.h"
#include "SettingsResources.h"
#include "appdirs.h"
#include "cameraobject.h"
#include "inode.h"
#include "interface.h"
#include "renderer.h"
#include "rollup.h"
#include "superclass.h"
#include "viewport.h"

namespace {

// Ties an INI key to a settings member through a pointer to member, so that one table serves both
// reading and writing. The fallback applies when the key is missing.
struct IniKey {
    const char* name;
    int32_t GvOxRenderSettings::*field;
    int32_t fallback;
};
// A placement of -1 means none is stored, and Initialise then takes the dialog's own. By default
// both notices are on and the production side is active.
const IniKey IniKeys[] = {
    {"mLocX", &GvOxRenderSettings::x, -1},
    {"mLocY", &GvOxRenderSettings::y, -1},
    {"mLocH", &GvOxRenderSettings::height, -1},
    {"mNotifyFOV", &GvOxRenderSettings::notifyFov, 1},
    {"mNotifyNoCamera", &GvOxRenderSettings::notifyNoCamera, 1},
    {"mRendUseDraft", &GvOxRenderSettings::useDraft, 0},
};

// Whether the camera's field of view at the time lies below the threshold; false for a node that
// shows no camera object.
bool FovBelow(INode* camera, TimeValue t, float threshold) {
    // Evaluated at the time asked for, since an animated camera can change from frame to frame.
    Object* object = camera->EvalWorldState(t).obj;
    // Must precede the cast below, which would otherwise treat some other object as a camera.
    if (!object || object->SuperClassID() != CameraSuperClass) return false;
    return static_cast<CameraObject*>(object)->GetFOV(t) < threshold;
}

// Lets the constructor check the interface within its initialiser list. The text is static so that
// the thrown pointer stays valid.
Interface* Required(Interface* ip) {
    static const ResString text(StringSettingsNoInterface);
    if (!ip) throw text.Text();
    return ip;
}

// Lives on the stack of Notice, which is enough because the modal dialog ends before Notice
// returns. The pointer leads to the setting itself, so the user's choice outlasts the dialog.
struct NoticeState {
    int32_t* notify;
    bool narrowFov;
};

INT_PTR CALLBACK NoticeProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<NoticeState*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
        return TRUE;
    }
    if (msg != WM_COMMAND || !state) return FALSE;
    const int id = LOWORD(wParam);
    // Ticking the box stores 0 and turns the notice off, clearing it stores 1. This happens at the
    // click, so it holds even if the notice is then cancelled.
    if (id == ControlNoticeCheck) {
        *state->notify = IsDlgButtonChecked(dialog, ControlNoticeCheck) == BST_CHECKED ? 0 : 1;
        return TRUE;
    }
    // The field-of-view notice closes with its render button, the other one with OK. IDCANCEL,
    // which Esc sends, closes both.
    const bool ends = state->narrowFov ? (id == ControlNoticeRender || id == IDCANCEL) : (id == IDOK || id == IDCANCEL);
    if (ends) EndDialog(dialog, id);
    return TRUE;
}

INT_PTR Notice(HWND owner, int dialogId, int32_t& notify) {
    NoticeState state{&notify, dialogId == DialogNarrowFov};
    return DialogBoxParam(ResourceModule, MAKEINTRESOURCE(dialogId), owner, NoticeProc,
                          reinterpret_cast<LPARAM>(&state));
}

// The control's window is switched even without a rollup object; the pages need one.
void ShowRollup(HWND dialog, int id, IRollupWindow* rollup, bool shown) {
    ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE);
    if (!rollup) return;
    if (shown)
        rollup->ShowAllPages();
    else
        rollup->HideAllPages();
}

}  // namespace

// The dialog's message handling, apart from the object whose values it shows.
class SettingsDialog {
public:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    static void Initialise(GvOxRenderSettings& s, HWND dialog);
    static void AddCameraViewports(GvOxRenderSettings& s, HWND dialog);
    static bool CreateRendererPages(GvOxRenderSettings& s);
    static void DestroyRendererPages(GvOxRenderSettings& s);
    static void ShowSide(GvOxRenderSettings& s, HWND dialog);
    static void Accept(GvOxRenderSettings& s, HWND dialog, int id);
    static void Layout(HWND dialog);
    static void Destroy(GvOxRenderSettings& s, HWND dialog);
};

// Both sides are built at once, the draft with 0 and the production side with 1; the INI file then
// supplies the placement, the notices and which side is active.
GvOxRenderSettings::GvOxRenderSettings(Interface* ip)
    : ip(Required(ip)), draft(ip, 0), production(ip, 1), draftPageProc(&draft), productionPageProc(&production) {
    const std::string ini = SettingsIniPath();
    const ResString section(StringSettingsSection);
    for (const IniKey& key : IniKeys)
        this->*key.field = int32_t(GetPrivateProfileInt(section.Text(), key.name, key.fallback, ini.c_str()));
}

// Writes the keys however the dialog ended, so a new size or a notice turned off survives a
// cancel.
GvOxRenderSettings::~GvOxRenderSettings() {
    const std::string ini = SettingsIniPath();
    const ResString section(StringSettingsSection);
    for (const IniKey& key : IniKeys) {
        // Enough for a 32-bit value: the longest, -2147483648, takes 12 characters with its
        // terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%d", this->*key.field);
        WritePrivateProfileString(section.Text(), key.name, text, ini.c_str());
    }
}

std::string GvOxRenderSettings::SettingsIniPath() {
    Interface* ip = GetCOREInterface();
    return AppFolderFile(ip ? ip->GetAppDirectory(APP_PLUGCFG_DIR) : "", ResString(StringSettingsIni).Text());
}

// Blocks until the dialog ends and returns the id given to EndDialog, such as ControlAccept or
// ControlRenderNow, or the failure value of DialogBoxParam.
INT_PTR GvOxRenderSettings::RunSettingsDialog() {
    return DialogBoxParam(ResourceModule, MAKEINTRESOURCE(DialogSettings), ip->MainWindow(), SettingsDialog::Proc,
                          reinterpret_cast<LPARAM>(this));
}

void GvOxRenderSettings::BuildRenderJob(GvOxRenderJob& job) const {
    // The fields from the renderer choice to the interface come from the active side.
    const GvOxRenderJob kept = job;
    // Overwrites the whole job, so the caller's own words and progress pointer are put back from
    // the copy afterwards.
    job = Active().job;
    job.reservedWord = kept.reservedWord;
    job.hostValueA = kept.hostValueA;
    job.hostValueB = kept.hostValueB;
    job.progress = kept.progress;
    job.camera = camera;
    const int32_t ticks = std::max(1, ip->GetTicksPerFrame());
    int32_t frame = 0;
    switch (job.timeType) {
    // A single frame has the current time at both ends, whatever range was copied.
    case 0:
        job.rangeStart = job.rangeEnd = ip->CurrentTime();
        break;
    case 1:
        job.rangeStart = ip->GetAnimRange().Start();
        job.rangeEnd = ip->GetAnimRange().End();
        break;
    // The range becomes the span of the list; without a listed frame the copied range stays. At
    // 4800 ticks a frame, the limit of 447392 gives 2147481600, just below 2^31.
    case 3:
        // Listed frames lie within the page's range, so their times fit.
        if (job.FirstListedFrame(frame)) job.rangeStart = frame * ticks;
        if (job.LastListedFrame(frame)) job.rangeEnd = frame * ticks;
        break;
    // Type 2 keeps the range that came with the copied job.
    default:
        break;
    }
}

// Walks the times chosen by the active side's time type and stops at the first that is too narrow.
// Without a camera there is nothing to warn about.
bool GvOxRenderSettings::CheckCameraFov(float threshold) const {
    if (!camera) return false;
    const GvOxRenderJob& job = Active().job;
    const int64_t ticks = std::max(1, ip->GetTicksPerFrame());
    switch (job.timeType) {
    case 0:
        return FovBelow(camera, ip->CurrentTime(), threshold);
    case 1:
    case 2: {
        const int64_t start = job.timeType == 1 ? ip->GetAnimRange().Start() : job.rangeStart;
        const int64_t end = job.timeType == 1 ? ip->GetAnimRange().End() : job.rangeEnd;
        // With 160 ticks a frame and every 5th frame, the step is 800. Both factors are at least
        // 1, so the loop always advances; an end before the start tests nothing.
        const int64_t step = ticks * std::max(1, job.everyNth);
        for (int64_t t = start; t <= end; t += step)
            if (FovBelow(camera, TimeValue(t), threshold)) return true;
        return false;
    }
    case 3: {
        int32_t first = 0, last = 0;
        // The parser moves position past each item, which drives the loop until an item fails to
        // parse or runs backwards. The frames of an item are tested one by one, without everyNth:
        // 3 to 5 at 160 ticks tests 480, 640 and 800.
        for (size_t position = 0; job.ParseFrameListItem(first, last, position) && last >= first;)
            for (int64_t frame = first; frame <= last; ++frame)
                if (FovBelow(camera, TimeValue(frame * ticks), threshold)) return true;
        return false;
    }
    default:
        return false;
    }
}

// The settings pointer is null until WM_INITDIALOG has stored it, so the cases that use it test it
// first. Layout needs just the window and can run earlier.
INT_PTR CALLBACK SettingsDialog::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = reinterpret_cast<GvOxRenderSettings*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
        Initialise(*reinterpret_cast<GvOxRenderSettings*>(lParam), dialog);
        return TRUE;
    case WM_SIZE:
        Layout(dialog);
        return TRUE;
    case WM_SIZING:
    case WM_MOVING: {
        // Only the height may change while the frame is dragged.
        RECT current{};
        GetWindowRect(dialog, &current);
        auto* dragged = reinterpret_cast<RECT*>(lParam);
        // Windows takes the changed rectangle back through lParam. With a width of 640, a left
        // edge at 100 puts the right edge at 740.
        if (dragged) dragged->right = dragged->left + (current.right - current.left);
        return TRUE;
    }
    case WM_DESTROY:
        // Reached however the dialog ends, including after a failed setup, so the clean-up is kept
        // in one place.
        if (s) Destroy(*s, dialog);
        return FALSE;
    case WM_COMMAND: {
        if (!s) return FALSE;
        const int id = LOWORD(wParam);
        // Esc passes too, as its command carries the same 0 in the high word; notifications such
        // as a new selection in the camera list do not.
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        switch (id) {
        case ControlUseDraft:
        case ControlUseProduction:
            // A click on the side already shown changes nothing; Accept can post such a click.
            if ((id == ControlUseDraft) != (s->useDraft != 0)) {
                s->useDraft = id == ControlUseDraft;
                ShowSide(*s, dialog);
            }
            return TRUE;
        case ControlAccept:
        case ControlRenderNow:
            Accept(*s, dialog, id);
            return TRUE;
        case ControlCancel:
        case IDCANCEL:
            // Both sides are discarded, not just the visible one, because the user may have edited
            // either before switching.
            if (s->productionDialog) s->productionDialog->DiscardRendererParams();
            if (s->draftDialog) s->draftDialog->DiscardRendererParams();
            EndDialog(dialog, id);
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

// The order follows the dependencies: rollups, then the adapters made from them, then the pages
// made with the adapters. Ending the dialog on a failure still leads to WM_DESTROY, which releases
// what exists.
void SettingsDialog::Initialise(GvOxRenderSettings& s, HWND dialog) {
    RECT rect{};
    GetWindowRect(dialog, &rect);
    if (s.x == -1) s.x = rect.left;
    if (s.y == -1) s.y = rect.top;
    if (s.height == -1) s.height = rect.bottom - rect.top;
    SetWindowPos(dialog, s.ip->MainWindow(), s.x, s.y, rect.right - rect.left, s.height, SWP_NOACTIVATE);

    AddCameraViewports(s, dialog);
    // Also true for the error result of -1. The settings stay editable, but rendering is disabled,
    // and promptShown makes Destroy remove the prompt again.
    if (SendDlgItemMessage(dialog, ControlCameras, CB_GETCOUNT, 0, 0) <= 0) {
        EnableWindow(GetDlgItem(dialog, ControlRenderNow), FALSE);
        EnableWindow(GetDlgItem(dialog, ControlCameras), FALSE);
        s.ip->ShowStickyPrompt(ResString(StringNoCameraPrompt).Text());
        s.promptShown = true;
        if (s.notifyNoCamera) Notice(dialog, DialogNoCamera, s.notifyNoCamera);
    }

    s.productionRollup = GetIRollup(GetDlgItem(dialog, ControlProductionRollup));
    s.draftRollup = GetIRollup(GetDlgItem(dialog, ControlDraftRollup));
    try {
        s.productionAdapter = std::make_unique<GvOxRendParams>(s.ip, s.productionRollup);
        s.draftAdapter = std::make_unique<GvOxRendParams>(s.ip, s.draftRollup);
    } catch (const char*) {
        EndDialog(dialog, ControlCancel);
        return;
    }
    if (!CreateRendererPages(s)) {
        EndDialog(dialog, ControlCancel);
        return;
    }
    ShowSide(s, dialog);
}

// Lists cameras shown in viewports, not every camera of the scene. The active viewport supplies
// the window class by which its fellow viewports are recognised.
void SettingsDialog::AddCameraViewports(GvOxRenderSettings& s, HWND dialog) {
    ViewExp* active = s.ip->GetActiveViewport();
    HWND activeWindow = active ? active->GetHWnd() : nullptr;
    // Released at once; the window handle is all that is needed from here on.
    if (active) s.ip->ReleaseViewport(active);
    char className[129] = {};
    if (!activeWindow || !GetClassName(activeWindow, className, sizeof className)) return;
    // The callback cannot capture variables, so its context travels through lParam. The struct may
    // stay on the stack because the enumeration finishes before this method returns.
    struct Walk {
        GvOxRenderSettings* s;
        HWND dialog;
        HWND activeWindow;
        const char* className;
    } walk{&s, dialog, activeWindow, className};
    EnumChildWindows(
        GetParent(activeWindow),
        [](HWND child, LPARAM param) -> BOOL {
            auto& w = *reinterpret_cast<Walk*>(param);
            char name[129] = {};
            if (!GetClassName(child, name, sizeof name) || std::string(name) != w.className) return TRUE;
            ViewExp* view = w.s->ip->ViewportOfWindow(child);
            if (!view) return TRUE;
            INode* node = view->IsCameraView() ? view->GetViewCamera() : nullptr;
            // Released before the test below, so that every path gives the viewport back.
            w.s->ip->ReleaseViewport(view);
            if (!node) return TRUE;
            const LRESULT item = SendDlgItemMessage(w.dialog, ControlCameras, CB_ADDSTRING, 0,
                                                    reinterpret_cast<LPARAM>(node->GetNodeName()));
            if (item < 0) return TRUE;
            // The node goes along as item data, so Accept gets the camera itself without searching
            // by name.
            SendDlgItemMessage(w.dialog, ControlCameras, CB_SETITEMDATA, WPARAM(item), reinterpret_cast<LPARAM>(node));
            // The first camera added becomes the default, and the active viewport's camera takes
            // over when its window is reached.
            if (SendDlgItemMessage(w.dialog, ControlCameras, CB_GETCOUNT, 0, 0) == 1 || child == w.activeWindow)
                SendDlgItemMessage(w.dialog, ControlCameras, CB_SETCURSEL, WPARAM(item), 0);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
}

bool SettingsDialog::CreateRendererPages(GvOxRenderSettings& s) {
    const struct Side {
        GvOxPanoramaParams& params;
        GvOxParamsPageProc& proc;
        GvOxRendParams* adapter;
        Renderer* renderer;
        RendParamDlg*& dialog;
    } sides[] = {
        {s.production, s.productionPageProc, s.productionAdapter.get(), s.ip->GetProductionRenderer(),
         s.productionDialog},
        {s.draft, s.draftPageProc, s.draftAdapter.get(), s.ip->GetDraftRenderer(), s.draftDialog},
    };
    // The dialog member of a side is a reference, so assigning it sets the pointer in the settings
    // object even though the array is const.
    for (const Side& side : sides) {
        if (IParamMap* map = side.params.CreatePage(side.adapter)) map->SetDialogHandler(&side.proc);
        side.dialog = side.renderer ? side.renderer->CreateRendererParamDialog(side.adapter, FALSE) : nullptr;
        // Stops at the first side that lacks a page; the caller then ends the dialog, and the
        // clean-up skips what was not made.
        if (!side.params.paramMap || !side.dialog) return false;
    }
    return true;
}

// Must run while the rollups and adapters the pages were created with still exist.
void SettingsDialog::DestroyRendererPages(GvOxRenderSettings& s) {
    const struct Side {
        IRollupWindow* rollup;
        GvOxPanoramaParams& params;
        RendParamDlg*& dialog;
    } sides[] = {{s.productionRollup, s.production, s.productionDialog}, {s.draftRollup, s.draft, s.draftDialog}};
    for (const Side& side : sides) {
        if (side.rollup) side.rollup->HideAllPages();
        side.params.DestroyPage();
        if (side.dialog) side.dialog->DeleteThis();
        side.dialog = nullptr;
    }
}

// Switching only hides one side's pages and shows the other's; nothing is destroyed, so edits on
// the hidden side remain.
void SettingsDialog::ShowSide(GvOxRenderSettings& s, HWND dialog) {
    CheckDlgButton(dialog, ControlUseDraft, s.useDraft ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, ControlUseProduction, s.useDraft ? BST_UNCHECKED : BST_CHECKED);
    ShowRollup(dialog, ControlDraftRollup, s.draftRollup, s.useDraft != 0);
    ShowRollup(dialog, ControlProductionRollup, s.productionRollup, s.useDraft == 0);
}

// Stores both sides first, whichever button was pressed. A render then has to pass further checks,
// each of which can leave the dialog open with the values already stored.
void SettingsDialog::Accept(GvOxRenderSettings& s, HWND dialog, int id) {
    const struct Side {
        GvOxPanoramaParams& params;
        RendParamDlg* dialog;
        int radio;
    } sides[] = {{s.production, s.productionDialog, ControlUseProduction}, {s.draft, s.draftDialog, ControlUseDraft}};
    for (const Side& side : sides) {
        if (!side.params.job.IsFrameListValid()) {
            MessageBox(nullptr, ResString(StringBadFrameList).Text(), ResString(StringBadFrameListCaption).Text(),
                       MB_OK);
            // Selects the side whose frame list failed, so that the user sees it. The click is
            // posted and therefore handled after this method has returned.
            PostMessage(dialog, WM_COMMAND, MAKEWPARAM(side.radio, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, side.radio)));
            return;
        }
        if (side.dialog) side.dialog->ApplyRendererParams();
        // The scene is saved to and marked as needing a save just for a side that was changed.
        if (side.params.changed) {
            side.params.SaveToScene();
            side.params.changed = 0;
            s.ip->SetSaveRequired(1);
        }
    }
    const LRESULT selected = SendDlgItemMessage(dialog, ControlCameras, CB_GETCURSEL, 0, 0);
    // No selection (CB_ERR) keeps the camera: only a chosen item names one.
    if (SendDlgItemMessage(dialog, ControlCameras, CB_GETCOUNT, 0, 0) > 0 && selected >= 0)
        s.camera =
            reinterpret_cast<INode*>(SendDlgItemMessage(dialog, ControlCameras, CB_GETITEMDATA, WPARAM(selected), 0));
    if (id == ControlAccept) {
        EndDialog(dialog, ControlAccept);
        return;
    }
    // The walk over the frames runs only while the notice is on. The threshold is pi/4, which is
    // 45 degrees in radians; cancelling the notice returns to the dialog.
    if (s.notifyFov && s.CheckCameraFov(0.7853982f) && Notice(dialog, DialogNarrowFov, s.notifyFov) == IDCANCEL) return;
    const GvOxRenderJob& job = s.Active().job;
    // A render must leave some result: a saved output, the second output or the display.
    if (!job.saveOutput && !job.secondOutput && !job.showResult) {
        MessageBox(dialog, ResString(StringNoOutput).Text(), ResString(StringNoOutputCaption).Text(), MB_OK);
        return;
    }
    if (s.Active().CheckOutputFile(dialog)) EndDialog(dialog, ControlRenderNow);
}

// With a client height of 500 the rollups run from 7 to 459, which leaves 41 for the controls
// along the bottom edge.
void SettingsDialog::Layout(HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    const int w = client.right, h = client.bottom;
    // Both get the same place because one is shown at a time; the hidden one then already fits
    // when the side changes.
    for (int id : {ControlDraftRollup, ControlProductionRollup}) {
        RECT rect{};
        GetWindowRect(GetDlgItem(dialog, id), &rect);
        SetWindowPos(GetDlgItem(dialog, id), nullptr, 5, 7, rect.right - rect.left, h - 48, SWP_NOZORDER);
    }
    // The radio buttons keep their distance from the left edge, the other controls from the right
    // one.
    const struct {
        int id, left, top;
    } places[] = {{ControlCancel, w - 60, h - 30},        {ControlAccept, w - 118, h - 30},
                  {ControlRenderNow, w - 186, h - 30},    {ControlCameras, w - 285, h - 30},
                  {ControlCamerasLabel, w - 331, h - 26}, {ControlUseProduction, 11, h - 36},
                  {ControlUseDraft, 11, h - 18}};
    for (const auto& place : places)
        SetWindowPos(GetDlgItem(dialog, place.id), nullptr, place.left, place.top, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

// The pages go first, then the rollups and adapters they depend on.
void SettingsDialog::Destroy(GvOxRenderSettings& s, HWND dialog) {
    DestroyRendererPages(s);
    ReleaseIRollup(s.productionRollup);
    ReleaseIRollup(s.draftRollup);
    s.productionRollup = s.draftRollup = nullptr;
    s.productionAdapter.reset();
    s.draftAdapter.reset();
    if (s.promptShown) s.ip->RemoveStickyPrompt();
    s.promptShown = false;
    RECT rect{};
    // The window still exists during WM_DESTROY, so its final placement can be read here; the
    // destructor of the settings writes it to the INI file.
    GetWindowRect(dialog, &rect);
    s.x = rect.left;
    s.y = rect.top;
    s.height = rect.bottom - rect.top;
}
