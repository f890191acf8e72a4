// The pages of the three actions: "Hyperlink Jump", "Set Camera" and "Animate".
#include <algorithm>
#include <string>
#include <vector>

#include "bookmarkdialog.h"
#include "custcont.h"
#include "panelpage.h"
#include "resource.h"
#include "superclass.h"
#include "triggerobject.h"
#include "triggerpanels.h"

namespace {

constexpr DWORD kRedrawChange = 8;
// A COLORREF holds blue, green and red from high to low byte, so this is red C0, green FF, blue
// C0: a pale green.
constexpr COLORREF kPickHighlight = 0xC0FFC0;

bool FocusChange(WORD code) {
    return EditFocusChange(TriggerPanels::Current().EditInterface(), code);
}

// One of the four texts from its edit, the others kept.
void SetText(TriggerObject& trigger, int which, const std::string& value) {
    // The order matches the parameters of SetTexts and the numbers the page procedures pass: 0 to
    // 2 from the hyperlink page, 3 from the camera page. Change them together.
    std::string texts[4] = {trigger.Url(), trigger.UrlCamera(), trigger.UrlDescription(), trigger.CameraDescription()};
    texts[which] = value;
    trigger.SetTexts(texts[0], texts[1], texts[2], texts[3]);
}

// The scene's cameras, depth first, each line's item data its node; the trigger's own selected.
void ShowCameras(HWND page, const TriggerObject& trigger) {
    HWND list = GetDlgItem(page, IDC_CAMERA_NODE);
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    for (INode* node : GetCOREInterface()->AllNodes()) {
        // Judged by the object the node evaluates to at time 0; a node without one is passed over.
        Object* obj = node->EvalWorldState(0).obj;
        if (!obj || obj->SuperClassID() != CameraSuperClass) continue;
        // The message returns the line the name landed on, which in a sorting box need not be the
        // last, so the node is attached to that index.
        const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(node->GetNodeName()));
        SendMessage(list, CB_SETITEMDATA, at, reinterpret_cast<LPARAM>(node));
    }
    // By the node rather than its name, which two cameras may share.
    for (LRESULT i = 0; i < SendMessage(list, CB_GETCOUNT, 0, 0); ++i)
        if (trigger.CameraNode() &&
            SendMessage(list, CB_GETITEMDATA, i, 0) == reinterpret_cast<LPARAM>(trigger.CameraNode()))
            SendMessage(list, CB_SETCURSEL, i, 0);
}

// The selected line's camera while it is still in the scene: a line can outlive its node.
INode* SelectedCamera(HWND page, const TriggerObject& trigger) {
    HWND list = GetDlgItem(page, IDC_CAMERA_NODE);
    const LRESULT sel = SendMessage(list, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when no line is selected.
    if (sel < 0) return nullptr;
    // The pointer may be stale, so it is merely compared with the scene's nodes and not followed
    // until it is found among them. If it is not, the box is filled again from the present scene.
    auto* node = reinterpret_cast<INode*>(SendMessage(list, CB_GETITEMDATA, sel, 0));
    const std::vector<INode*> nodes = GetCOREInterface()->AllNodes();
    if (std::find(nodes.begin(), nodes.end(), node) != nodes.end()) return node;
    ShowCameras(page, trigger);
    return nullptr;
}

void ShowHyperlinkTexts(HWND page, const TriggerObject& trigger) {
    SetDlgItemText(page, IDC_URL, trigger.Url().c_str());
    SetDlgItemText(page, IDC_URL_CAMERA, trigger.UrlCamera().c_str());
    SetDlgItemText(page, IDC_URL_DESCRIPTION, trigger.UrlDescription().c_str());
}

// Handed to CommonPageMessage by the page procedure. The page must have a trigger, as the pointer
// is followed unchecked. The description edit is not enabled here with the other two: it depends
// on the mouse click setting.
void ShowHyperlink(HWND page) {
    ShowHyperlinkTexts(page, *PageTrigger(page));
    EnableWindow(GetDlgItem(page, IDC_URL), TRUE);
    EnableWindow(GetDlgItem(page, IDC_URL_CAMERA), TRUE);
    FollowMouseClick(page, TriggerDefaults::Current().onMouseClick);
}

// The user's choice from the bookmarks replaces the three texts; a cancel leaves them.
void ChooseBookmark(HWND page, TriggerObject& trigger) {
    // PickBookmark works on copies, so the trigger changes in one step and just after a confirmed
    // choice.
    std::string url = trigger.Url();
    std::string camera = trigger.UrlCamera();
    std::string description = trigger.UrlDescription();
    // The core interface stands in when the panels have no edit interface.
    IObjParam* ip = TriggerPanels::Current().EditInterface();
    if (!PickBookmark(ip ? ip : GetCOREInterface(), url, &camera, &description)) return;
    // SetTexts takes all four texts, so the camera description is passed back as it was.
    trigger.SetTexts(url, camera, description, trigger.CameraDescription());
    ShowHyperlinkTexts(page, trigger);
}

void ShowCamera(HWND page) {
    const TriggerObject& trigger = *PageTrigger(page);
    ShowCameras(page, trigger);
    SetDlgItemText(page, IDC_CAMERA_DESCRIPTION, trigger.CameraDescription().c_str());
    EnableWindow(GetDlgItem(page, IDC_CAMERA_DESCRIPTION), TRUE);
}

void ShowAnimate(HWND page) {
    const TriggerObject* trigger = PageTrigger(page);
    AnimPickMode& picking = TriggerPanels::Current().Picking();
    // A custom control's interface has to be given back with ReleaseICustButton once fetched, so
    // no early return may be added inside this block.
    if (ICustButton* button = GetICustButton(GetDlgItem(page, IDC_PICK_OBJECTS))) {
        button->SetButtonKind(CBT_CHECK);
        button->EnableButtonNotify(BN_CLICKED, 1);
        button->SetHighlightColour(kPickHighlight);
        // Drawn pressed just when picking runs for this page's trigger; picking for another
        // trigger leaves it up.
        button->SetPressed(picking.Picking() && picking.Trigger() == trigger);
        ReleaseICustButton(button);
    }
    ShowStartStop(page, TriggerDefaults::Current().animStartStop);
    ShowEntries(page, *trigger);
}

}  // namespace

// CommonPageMessage gets each message first, and whatever it handles ends here with its result.
// The remaining commands are the bookmark button, which falls through to the return below, and the
// three edits.
INT_PTR CALLBACK HyperlinkPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    if (CommonPageMessage(page, msg, wParam, lParam, ShowHyperlink, result)) return result;
    TriggerObject* trigger = PageTrigger(page);
    if (msg != WM_COMMAND) return 0;
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (id == IDC_BOOKMARKS) ChooseBookmark(page, *trigger);
    if (id != IDC_URL && id != IDC_URL_CAMERA && id != IDC_URL_DESCRIPTION) return 0;
    // FocusChange is called first so that it sees every notification of these edits, not just
    // EN_CHANGE; a code it takes is not treated as new text.
    if (!FocusChange(code) && code == EN_CHANGE)
        SetText(*trigger, id == IDC_URL ? 0 : id == IDC_URL_CAMERA ? 1 : 2, DialogItemText(page, id));
    return 0;
}

INT_PTR CALLBACK CameraPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    if (CommonPageMessage(page, msg, wParam, lParam, ShowCamera, result)) return result;
    TriggerObject* trigger = PageTrigger(page);
    if (msg != WM_COMMAND) return 0;
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    // Windows does not send CBN_SELCHANGE for CB_SETCURSEL, so ShowCameras selecting a line does
    // not come back here. A null from SelectedCamera is passed on to reference 0 as well.
    if (id == IDC_CAMERA_NODE && code == CBN_SELCHANGE)
        trigger->ReplaceReference(0, SelectedCamera(page, *trigger), 1);
    else if (id == IDC_CAMERA_DESCRIPTION && !FocusChange(code) && code == EN_CHANGE)
        SetText(*trigger, 3, DialogItemText(page, id));
    return 0;
}

// Any value but 0 makes the description edit usable. It stays outside the unnamed namespace, as do
// ShowStartStop and ShowEntries, so that other files can call it.
void FollowMouseClick(HWND page, int onMouseClick) {
    EnableWindow(GetDlgItem(page, IDC_URL_DESCRIPTION), onMouseClick ? TRUE : FALSE);
}

// 0 checks Start and 1 checks Stop, the same numbers AnimatePageProc stores; any other value
// clears both.
void ShowStartStop(HWND page, int stop) {
    CheckDlgButton(page, IDC_ANIM_START, stop == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, IDC_ANIM_STOP, stop == 1 ? BST_CHECKED : BST_UNCHECKED);
}

// Each line carries its index in Entries(), so a sorting list still finds the right entry: with
// labels "B", "A" the first line shows "A" and holds 1. These indices go stale when entries are
// added or deleted, so the list must then be filled again.
void ShowEntries(HWND page, const TriggerObject& trigger) {
    HWND list = GetDlgItem(page, IDC_ANIMATED_LIST);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    const auto& entries = trigger.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries[i].label.c_str()));
        SendMessage(list, LB_SETITEMDATA, at, static_cast<LPARAM>(i));
    }
    // Enabled by the presence of entries, not by a selection, so the delete command has to check
    // for one itself.
    EnableWindow(GetDlgItem(page, IDC_DELETE_ANIMATED), entries.empty() ? FALSE : TRUE);
}

INT_PTR CALLBACK AnimatePageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    if (CommonPageMessage(page, msg, wParam, lParam, ShowAnimate, result)) return result;
    TriggerPanels& panels = TriggerPanels::Current();
    TriggerObject* trigger = PageTrigger(page);
    if (msg == WM_DESTROY) {
        // Picking ends with its page; another module's pick mode goes on.
        if (panels.Picking().Trigger() == trigger) panels.Picking().Stop();
        return 0;
    }
    if (msg != WM_COMMAND) return 0;
    switch (LOWORD(wParam)) {
    case IDC_PICK_OBJECTS:
        // A toggle on the one shared pick mode: if it runs at all, even for another trigger, the
        // click ends it, and a second click is needed to start it for this one.
        if (panels.Picking().Picking())
            panels.Picking().Stop();
        else
            panels.Picking().Start(panels.EditInterface(), trigger);
        break;
    case IDC_DELETE_ANIMATED: {
        // The result is -1 without a selection, and nothing is deleted. Otherwise the line number
        // is turned into the entry's index through the item data, since the two can differ.
        const LRESULT sel = SendDlgItemMessage(page, IDC_ANIMATED_LIST, LB_GETCURSEL, 0, 0);
        if (sel >= 0)
            trigger->DeleteEntry(static_cast<int>(SendDlgItemMessage(page, IDC_ANIMATED_LIST, LB_GETITEMDATA, sel, 0)));
        break;
    }
    case IDC_ANIM_START:
    case IDC_ANIM_STOP: {
        const int on = LOWORD(wParam) == IDC_ANIM_STOP ? 1 : 0;
        // The choice is stored before the redraw is asked for, so that the redraw finds the new
        // value.
        trigger->SetAnimStartStop(on);
        panels.Redraw(kRedrawChange);
        break;
    }
    default:
        break;
    }
    return 0;
}
