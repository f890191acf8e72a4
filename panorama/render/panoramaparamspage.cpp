// The parameters page of one panorama settings set: dialog 4106 as a parameter map over the set,
// and the page procedure that adds presets, the aspect lock, the frame-list edit, the quality
// track bars and the output browser. Custom controls are taken for each update and given back at
// once, so the page holds none between messages.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <commctrl.h>
#include <windows.h>

#include "ModuleHandles.h"
#include "ResString.h"
#include "SettingsResources.h"
#include "centerwindow.h"
#include "cstr.h"
#include "custcont.h"
#include "filterlist.h"
#include "fittedtext.h"
#include "framelistedit.h"
#include "interface.h"
#include "panoramaparams.h"
#include "splitpath.h"

namespace {

// Initialise registers this code with the preset buttons and DlgProc tests for it.
constexpr UINT AlternateClick = 8183;
// Without the terminator, for which the reading buffer adds one.
constexpr int FrameListChars = 2048;

// The position in the array is the stored value: time type 2 is ControlTimeRange, and likewise
// format 1 below is ControlFormatJpeg.
const int TimeTypeIds[] = {ControlTimeSingle, ControlTimeSegment, ControlTimeRange, ControlTimeList};
const int FormatIds[] = {ControlFormatBmp, ControlFormatJpeg};
// The preset buttons in the order of the presets: the three fixed, then the three custom.
const int PresetIds[] = {ControlPresetFixed1,  ControlPresetFixed2,  ControlPresetFixed3,
                         ControlPresetCustom1, ControlPresetCustom2, ControlPresetCustom3};

// The page's 18 parameters: edit kinds 3 and 4 of the host are its whole and decimal kinds.
ParamUIDesc* Descriptors() {
    // The first argument of each row is the index used in the switches of SetIntValue, GetIntValue
    // and the float pair, so the numbers must stay in step. The limits for sizes, step, file
    // number, second value and quality are those that DecodeBlock enforces; a change here needs
    // one there. The table is static, so it outlives the call that hands it over.
    static ParamUIDesc table[] = {
        ParamUIDesc(0, TYPE_RADIO, TimeTypeIds, 4),
        ParamUIDesc(1, EDITTYPE_INT, ControlStartEdit, ControlStartSpin, -447392, 447392, 1),
        ParamUIDesc(2, EDITTYPE_INT, ControlEndEdit, ControlEndSpin, -447392, 447392, 1),
        ParamUIDesc(3, EDITTYPE_INT, ControlNthEdit, ControlNthSpin, 1, 99999, 1),
        ParamUIDesc(4, EDITTYPE_INT, ControlNumberEdit, ControlNumberSpin, -99999, 99999, 1),
        ParamUIDesc(5, EDITTYPE_INT, ControlWidthEdit, ControlWidthSpin, 4, 10000, 4),
        ParamUIDesc(6, EDITTYPE_INT, ControlHeightEdit, ControlHeightSpin, 4, 10000, 4),
        ParamUIDesc(7, EDITTYPE_FLOAT, ControlAspectEdit, ControlAspectSpin, 0.0001f, 10000, 0.1f),
        ParamUIDesc(8, EDITTYPE_FLOAT, ControlSecondEdit, ControlSecondSpin, 0, 200, 0.1f),
        ParamUIDesc(9, TYPE_SINGLECHEKBOX, ControlFlag2),
        ParamUIDesc(10, TYPE_SINGLECHEKBOX, ControlFlag5),
        ParamUIDesc(11, TYPE_SINGLECHEKBOX, ControlFlag4),
        ParamUIDesc(12, TYPE_SINGLECHEKBOX, ControlFlag6),
        ParamUIDesc(13, TYPE_SINGLECHEKBOX, ControlFlag3),
        ParamUIDesc(14, TYPE_SINGLECHEKBOX, ControlSaveOutput),
        ParamUIDesc(15, TYPE_RADIO, FormatIds, 2),
        ParamUIDesc(16, EDITTYPE_INT, ControlQualityEdit, ControlQualitySpin, 1, 100, 1),
        ParamUIDesc(17, TYPE_SINGLECHEKBOX, ControlShowResult),
    };
    return table;
}
// Must equal the number of rows above, since a plain pointer carries no length.
constexpr int DescriptorCount = 18;

void ShowSpinner(HWND page, int spinId, float value, bool isFloat) {
    if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, spinId))) {
        // FALSE suppresses the change notice, so that showing a value is not taken for an edit by
        // the user.
        if (isFloat)
            spinner->SetValue(value, FALSE);
        else
            spinner->SetValue(int(value), FALSE);
        ReleaseISpinner(spinner);
    }
}

void EnableSpinner(HWND page, int spinId, int editId, bool on) {
    if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, spinId))) {
        spinner->Enable(on);
        ReleaseISpinner(spinner);
    }
    // The edit field is a window of its own and has to be switched along with its spinner.
    EnableWindow(GetDlgItem(page, editId), on);
}

void Check(HWND page, int id, bool on) {
    CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
}

void Enable(HWND page, int id, bool on) {
    EnableWindow(GetDlgItem(page, id), on);
}

// Lives on the stack of EditPreset, which the modal dialog keeps waiting until it closes.
struct SizeEditorValues {
    int width;
    int height;
};

INT_PTR CALLBACK SizeEditorProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer; messages that arrive earlier must not use
    // it.
    auto* values = reinterpret_cast<SizeEditorValues*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
        values = reinterpret_cast<SizeEditorValues*>(lParam);
        CenterWindow(dialog, GetParent(dialog));
        // Each row holds a spinner, its edit field and the starting value.
        const int spins[2][3] = {{ControlSizeWidthSpin, ControlSizeWidthEdit, values->width},
                                 {ControlSizeHeightSpin, ControlSizeHeightEdit, values->height}};
        for (const auto& row : spins)
            if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, row[0]))) {
                spinner->SetScale(4.0f);
                spinner->LinkToEdit(GetDlgItem(dialog, row[1]), EDITTYPE_INT);
                spinner->SetLimits(4, 10000, FALSE);
                spinner->SetValue(row[2], FALSE);
                ReleaseISpinner(spinner);
            }
        return TRUE;
    }
    case CC_SPINNER_CHANGE:
        // The high word is set while the spinner is being dragged, so the value is rounded only
        // once the drag ends: 1023 becomes 1020.
        if (HIWORD(wParam) == 0)
            if (ISpinnerControl* spinner = GetISpinner(reinterpret_cast<HWND>(lParam))) {
                spinner->SetValue(spinner->GetIVal() / 4 * 4, FALSE);
                ReleaseISpinner(spinner);
            }
        return TRUE;
    case WM_COMMAND:
        // Cancel writes the values out as well. The caller tells the two apart by the dialog's
        // result and drops them.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            int* outs[2] = {&values->width, &values->height};
            const int spinIds[2] = {ControlSizeWidthSpin, ControlSizeHeightSpin};
            for (int i = 0; i < 2; ++i)
                if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, spinIds[i]))) {
                    *outs[i] = spinner->GetIVal();
                    ReleaseISpinner(spinner);
                }
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

IParamMap* GvOxPanoramaParams::CreatePage(IRendParams* adapter) {
    static const ResString title(StringPageTitle);
    // The map is made over this object, so its controls read and write through the indexed
    // methods. On first creation paramMap is still null during the call, and UpdateControl does
    // nothing until it returns.
    paramMap = CreateRParamMap(Descriptors(), DescriptorCount, this, adapter, ResourceModule,
                               MAKEINTRESOURCE(DialogParamsPage), title.Text(), 0);
    return paramMap;
}

void GvOxPanoramaParams::DestroyPage() {
    if (paramMap) DestroyRParamMap(paramMap);
    // With the pointer cleared, later refreshes and a second call do nothing.
    paramMap = nullptr;
}

void GvOxPanoramaParams::Refresh(std::initializer_list<int> ids) {
    if (paramMap)
        for (int id : ids) UpdateControl(id);
}

// Does more than display: some branches also correct the job, such as saveOutput without a name or
// the format without output. Callers that refresh several groups therefore list the save switch
// first, then the format, then the JPEG controls, each of which depends on the one before. Any id
// of a group updates the whole group.
void GvOxPanoramaParams::UpdateControl(int id) {
    HWND page = paramMap ? paramMap->GetHWnd() : nullptr;
    if (!page) return;
    const int ticks = std::max(1, job.ip->GetTicksPerFrame());
    switch (id) {
    case ControlTimeSingle:
    case ControlTimeSegment:
    case ControlTimeRange:
    case ControlTimeList:
        for (int i = 0; i < 4; ++i) Check(page, TimeTypeIds[i], job.timeType == i);
        break;
    case ControlSegmentText: {
        const ResString format(StringSegmentFormat);
        const Interval segment = job.ip->GetAnimRange();
        // Room for the format text twice over plus 64 characters; the two numbers need at most 11
        // each, and snprintf cuts anything longer.
        std::string text(2 * std::strlen(format.Text()) + 64, '\0');
        std::snprintf(text.data(), text.size(), format.Text(), segment.Start() / ticks, segment.End() / ticks);
        SetDlgItemText(page, ControlSegmentText, text.c_str());
        break;
    }
    case ControlNthEdit:
    case ControlNthSpin:
    case ControlNumberEdit:
    case ControlNumberSpin: {
        // The step and the number base apply to the segment and the range only, not to a single
        // frame or a list.
        const bool on = job.timeType == 1 || job.timeType == 2;
        EnableSpinner(page, ControlNthSpin, ControlNthEdit, on);
        EnableSpinner(page, ControlNumberSpin, ControlNumberEdit, on);
        break;
    }
    case ControlStartEdit:
    case ControlStartSpin:
        ShowSpinner(page, ControlStartSpin, float(job.rangeStart / ticks), false);
        break;
    case ControlEndEdit:
    case ControlEndSpin:
        ShowSpinner(page, ControlEndSpin, float(job.rangeEnd / ticks), false);
        break;
    case ControlWidthEdit:
    case ControlWidthSpin:
        ShowSpinner(page, ControlWidthSpin, float(job.width), false);
        break;
    case ControlHeightEdit:
    case ControlHeightSpin:
        ShowSpinner(page, ControlHeightSpin, float(job.height), false);
        break;
    case ControlPresetFixed1:
    case ControlPresetCustom1:
    case ControlPresetFixed2:
    case ControlPresetCustom2:
    case ControlPresetFixed3:
    case ControlPresetCustom3: {
        // The position in PresetIds is the preset's index. The case labels are exactly the ids in
        // that array, so the search succeeds.
        const int preset = int(std::find(std::begin(PresetIds), std::end(PresetIds), id) - std::begin(PresetIds));
        if (ICustButton* button = GetICustButton(GetDlgItem(page, id))) {
            char text[32];
            std::snprintf(text, sizeof text, "%dx%d", presets[preset][0], presets[preset][1]);
            button->SetText(text);
            ReleaseICustButton(button);
        }
        break;
    }
    case ControlAspectEdit:
    case ControlAspectSpin:
        ShowSpinner(page, ControlAspectSpin, imageAspect, true);
        break;
    case ControlLock: {
        if (ICustButton* button = GetICustButton(GetDlgItem(page, ControlLock))) {
            button->SetPressed(lockAspect != 0);
            ReleaseICustButton(button);
        }
        // A locked ratio is shown as plain text with five decimals, and a free one in the edit
        // field with its spinner. One of the two is hidden at a time.
        char text[64];
        std::snprintf(text, sizeof text, "%0.5f", double(imageAspect));
        SetDlgItemText(page, ControlLockedAspect, text);
        ShowWindow(GetDlgItem(page, ControlLockedAspect), lockAspect ? SW_SHOW : SW_HIDE);
        EnableSpinner(page, ControlAspectSpin, ControlAspectEdit, !lockAspect);
        ShowWindow(GetDlgItem(page, ControlAspectEdit), lockAspect ? SW_HIDE : SW_SHOW);
        ShowWindow(GetDlgItem(page, ControlAspectSpin), lockAspect ? SW_HIDE : SW_SHOW);
        break;
    }
    case ControlFormatBmp:
    case ControlFormatJpeg:
    case ControlFormatThird:
        // Without output the stored format itself returns to BMP, not just the buttons, and this
        // in turn disables the JPEG controls.
        if (!job.saveOutput) {
            job.format = 0;
            Check(page, ControlFormatBmp, true);
            Check(page, ControlFormatJpeg, false);
            Enable(page, ControlFormatBmp, false);
            Enable(page, ControlFormatJpeg, false);
        } else if (job.reserved == 0) {
            // Any value other than 0 counts as JPEG.
            job.format = job.format ? 1 : 0;
            Check(page, ControlFormatBmp, job.format == 0);
            Check(page, ControlFormatJpeg, job.format == 1);
            Enable(page, ControlFormatBmp, true);
            Enable(page, ControlFormatJpeg, true);
        }
        Check(page, ControlFormatThird, false);
        Enable(page, ControlFormatThird, false);
        break;
    case ControlSaveOutput: {
        // Saving needs a name. Without one the switch is cleared in the job as well as on the
        // page.
        const bool named = job.outputName.Text() && *job.outputName.Text();
        if (!named) job.saveOutput = 0;
        Enable(page, ControlSaveOutput, named);
        Check(page, ControlSaveOutput, named && job.saveOutput);
        break;
    }
    case ControlAlwaysOff:
        Enable(page, ControlAlwaysOff, false);
        break;
    case ControlSecondOutput:
    case ControlSecondOutputButton:
        // Kept off here as in DecodeBlock, whatever the job held before.
        job.secondOutput = 0;
        Check(page, ControlSecondOutput, false);
        Enable(page, ControlSecondOutput, false);
        Enable(page, ControlSecondOutputButton, false);
        break;
    case ControlQualityBar:
    case ControlQualityBarReversed:
    case ControlQualityEdit:
    case ControlQualitySpin: {
        // Quality matters only for JPEG, so BMP disables the two bars and the spinner.
        const bool on = job.format != 0;
        SendDlgItemMessage(page, ControlQualityBar, TBM_SETPOS, TRUE, job.quality);
        // The second bar runs the other way: quality 75 stands at 26, and 1 to 100 maps onto 100
        // to 1.
        SendDlgItemMessage(page, ControlQualityBarReversed, TBM_SETPOS, TRUE, 101 - job.quality);
        Enable(page, ControlQualityBar, on);
        Enable(page, ControlQualityBarReversed, on);
        EnableSpinner(page, ControlQualitySpin, ControlQualityEdit, on);
        ShowSpinner(page, ControlQualitySpin, float(job.quality), false);
        break;
    }
    case ControlFrameList:
        SetDlgItemText(page, ControlFrameList, job.frameList.Text() ? job.frameList.Text() : "");
        break;
    case ControlOutputName:
        ShowFittedText(GetDlgItem(page, ControlOutputName), job.outputName.Text());
        break;
    case ControlSecondOutputName:
        ShowFittedText(GetDlgItem(page, ControlSecondOutputName), job.secondOutputName.Text());
        break;
    default:
        // The JPEG ids form one unbroken run, so any of them updates all. The quality controls
        // have a case of their own above, so the nested call goes one level deep and ends.
        if (id >= ControlJpegFirst && id <= ControlJpegLast) {
            for (int jpeg = ControlJpegFirst; jpeg <= ControlJpegLast; ++jpeg) Enable(page, jpeg, job.format != 0);
            UpdateControl(ControlQualityBar);
        }
        break;
    }
}

void GvOxParamsPageProc::Initialise(HWND page) {
    if (ICustButton* lock = GetICustButton(GetDlgItem(page, ControlLock))) {
        lock->SetButtonKind(CBT_CHECK);
        // Drops the list of an earlier initialisation before the member is overwritten.
        if (lockImages) ImageList_Destroy(lockImages);
        lockImages = ImageList_LoadImage(ResourceModule, MAKEINTRESOURCE(BitmapLockImages), 16, 32, CLR_DEFAULT,
                                         IMAGE_BITMAP, LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT | LR_SHARED);
        lock->SetImage(lockImages, 0, 0, 0, 0, 16, 15);
        ReleaseICustButton(lock);
    }
    for (int id : PresetIds)
        if (ICustButton* button = GetICustButton(GetDlgItem(page, id))) {
            // Without this the button would not report the click that opens the size editor.
            button->EnableButtonNotify(AlternateClick, TRUE);
            ReleaseICustButton(button);
        }
    for (int bar : {ControlQualityBar, ControlQualityBarReversed}) {
        // The bounds of the quality parameter, on which the 101 minus position conversion depends.
        SendDlgItemMessage(page, bar, TBM_SETRANGE, TRUE, MAKELPARAM(1, 100));
        SendDlgItemMessage(page, bar, TBM_SETTICFREQ, 10, 0);
    }
    // Undone in WM_DESTROY, while the edit control still exists.
    SubclassFrameListEdit(GetDlgItem(page, ControlFrameList));
    // The save switch stands before the format, and the format before the JPEG controls, because
    // each update can change what the next one reads.
    for (int id : {ControlNthSpin, ControlFrameList, ControlSegmentText, ControlPresetFixed1, ControlPresetFixed2,
                   ControlPresetFixed3, ControlPresetCustom1, ControlPresetCustom2, ControlPresetCustom3, ControlLock,
                   ControlSaveOutput, ControlOutputName, ControlAlwaysOff, ControlFormatBmp, ControlJpegFirst,
                   ControlSecondOutput, ControlSecondOutputName})
        params->UpdateControl(id);
}

void GvOxParamsPageProc::EditPreset(HWND page, int preset, int button) {
    // The dialog edits this copy, so the preset is untouched unless OK is pressed.
    SizeEditorValues values{params->presets[preset][0], params->presets[preset][1]};
    const INT_PTR result = DialogBoxParam(ResourceModule, MAKEINTRESOURCE(DialogSizeEditor), page, SizeEditorProc,
                                          reinterpret_cast<LPARAM>(&values));
    // OK with both sizes unchanged does not mark the settings as changed.
    if (result != IDOK || (values.width == params->presets[preset][0] && values.height == params->presets[preset][1]))
        return;
    params->presets[preset][0] = values.width;
    params->presets[preset][1] = values.height;
    params->changed = 1;
    // Only the button's text follows. The job keeps its size until the preset is clicked.
    params->UpdateControl(button);
}

void GvOxParamsPageProc::Browse(HWND page) {
    FilterList filter;
    // The dialog reads the filter as pairs, so each description must be followed by its pattern.
    for (int id : {StringFilterPanorama, StringFilterPanoramaPattern, StringFilterAll, StringFilterAllPattern})
        filter.Append(ResString(id).Text());
    const ResString title(StringBrowseTitle), extension(StringBrowseExtension), defaultName(StringBrowseDefaultName);
    const char* output = params->job.outputName.Text() ? params->job.outputName.Text() : "";
    char file[MAX_PATH] = {};
    std::string folder;
    // An existing name is split, so that the dialog opens in its folder with the file name filled
    // in.
    if (*output) {
        CStr path, name;
        SplitPathFile(CStr(output), &path, &name);
        std::snprintf(file, sizeof file, "%s", name.data());
        folder = path.data();
    } else {
        std::snprintf(file, sizeof file, "%s", defaultName.Text());
        folder = params->job.ip->GetAppDirectory(7);
    }
    OPENFILENAME request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = page;
    request.lpstrFilter = filter.Text();
    request.lpstrFile = file;
    // The size counts characters, which for a char buffer is the same as bytes.
    request.nMaxFile = sizeof file;
    request.lpstrInitialDir = folder.c_str();
    request.lpstrTitle = title.Text();
    request.lpstrDefExt = extension.Text();
    // No overwrite prompt is requested here; CheckOutputFile asks when the output is about to be
    // written.
    request.Flags = OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_HIDEREADONLY;
    if (GetSaveFileName(&request)) {
        // Choosing a file also switches saving on, while a cancelled dialog leaves switch and name
        // alone.
        params->job.saveOutput = 1;
        params->job.outputName = file;
        params->changed = 1;
    }
    // The save switch is updated first: it is enabled by the new name, and the format and JPEG
    // controls depend on it.
    for (int id : {ControlSaveOutput, ControlAlwaysOff, ControlOutputName, ControlFormatBmp, ControlJpegFirst})
        params->UpdateControl(id);
}

BOOL GvOxParamsPageProc::DlgProc(TimeValue, IParamMap*, HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!params) return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        Initialise(page);
        return TRUE;
    // Returns FALSE after its own clean-up, so that the message still counts as unhandled.
    case WM_DESTROY:
        RestoreFrameListEdit(GetDlgItem(page, ControlFrameList));
        if (lockImages) ImageList_Destroy(lockImages);
        lockImages = nullptr;
        return FALSE;
    case WM_HSCROLL: {
        const HWND bar = reinterpret_cast<HWND>(lParam);
        // Asked from the bar itself, because the scroll message carries a position only for thumb
        // movements.
        const int position = int(SendMessage(bar, TBM_GETPOS, 0, 0));
        if (bar == GetDlgItem(page, ControlQualityBar))
            params->job.quality = position;
        else if (bar == GetDlgItem(page, ControlQualityBarReversed))
            params->job.quality = 101 - position;
        else
            return FALSE;
        params->changed = 1;
        // This one id brings the spinner and both bars in line, so the bar that was not moved
        // follows too: position 26 on the reversed bar gives quality 75.
        params->UpdateControl(ControlQualitySpin);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        const int* preset = std::find(std::begin(PresetIds), std::end(PresetIds), id);
        if (preset != std::end(PresetIds)) {
            const int index = int(preset - std::begin(PresetIds));
            // Only the three custom presets can be edited. On a fixed one this click falls through
            // to the test below and is left unhandled.
            if (code == AlternateClick && index >= 3) {
                EditPreset(page, index, id);
                return TRUE;
            }
            if (code != BN_CLICKED) return FALSE;
            const int width = params->presets[index][0], height = params->presets[index][1];
            if (width != params->job.width || height != params->job.height) {
                // Written straight to the job, not through SetIntValue, so that a locked ratio
                // cannot alter the preset's sizes. The ratio is taken from the preset instead,
                // even when locked: 3072 by 1536 gives 2.
                params->job.width = width;
                params->job.height = height;
                params->imageAspect = float(width) / float(height);
                params->changed = 1;
                for (int update : {ControlWidthSpin, ControlHeightSpin, ControlAspectSpin, ControlLock})
                    params->UpdateControl(update);
            }
            return TRUE;
        }
        if (id == ControlLock && code == BN_CLICKED) {
            // The ratio is not recalculated here, so locking holds the current one.
            params->lockAspect = !params->lockAspect;
            params->UpdateControl(ControlLock);
            params->changed = 1;
            return TRUE;
        }
        if (id == ControlFrameList && code == EN_CHANGE) {
            char text[FrameListChars + 1] = {};
            GetDlgItemText(page, ControlFrameList, text, sizeof text);
            // The stored text can be null, so that is tested before the comparison. An equal text
            // is not assigned again.
            if (!params->job.frameList.Text() || std::strcmp(text, params->job.frameList.Text()) != 0)
                params->job.frameList = text;
            params->changed = 1;
            return TRUE;
        }
        if (id == ControlBrowse && code == BN_CLICKED) {
            Browse(page);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}
