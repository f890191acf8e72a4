/*
 * Ties the controls of a rollup page to the values of a parameter array, as a list of descriptors
 * lays down. Creating a map appends the page, whose dialog procedure receives the map through
 * WM_INITDIALOG, sets up the spinners and fills in the values. A user's change then runs the other
 * way: Handle stores it in the block, passes the message to the user's handler and redraws the
 * viewports, with one undo step around storing and handler. The map owns its handler and must
 * outlive its page.
 */
#include "iparamm.h"

#include <algorithm>
#include <cmath>

#include "controldrivers.h"
#include "hold.h"
#include "interface.h"

// A null dimension becomes defaultDim, so the conversions can call through dim without a check.
ParamUIDesc::ParamUIDesc(int i, EditSpinnerType st, int edit, int spin, float lo, float hi, float sc, ParamDimension* d)
    : index(i), type(TYPE_SPINNER), spinType(st), idEdit(edit), idSpin(spin), lowLimit(lo), highLimit(hi), scale(sc),
      dim(d ? d : defaultDim) {}

// Keeps values parallel to ids. Without vals a button's position is its value, so two ids get 0
// and 1.
ParamUIDesc::ParamUIDesc(int i, ControlType t, const int* idList, int count, const int* vals) : index(i), type(t) {
    for (int k = 0; k < count && idList; ++k) {
        ids.push_back(idList[k]);
        values.push_back(vals ? vals[k] : k);
    }
}

ParamUIDesc::ParamUIDesc(int i, ControlType t, int id) : index(i), type(t) {
    ids.push_back(id);
}

namespace {

int mapsOutstanding = 0;

class ParamMap : public IParamMap {
public:
    ParamMap(std::vector<ParamUIDesc> d, IParamArray* b, Interface* i) : descs(std::move(d)), block(b), ip(i) {
        ++mapsOutstanding;
    }
    ~ParamMap() override {
        if (handler) handler->DeleteThis();
        --mapsOutstanding;
    }

    void RefreshControls() override;
    void SetParamBlock(IParamArray* b) override {
        block = b;
        RefreshControls();
    }
    IParamArray* GetParamBlock() override { return block; }
    void SetDialogHandler(ParamMapUserDlgProc* proc) override {
        // The map owns the handler, so a replaced one is deleted; passing the current one again
        // must not delete it.
        if (handler && handler != proc) handler->DeleteThis();
        handler = proc;
        // Before the page exists nothing is sent here; DialogProc passes WM_INITDIALOG on when the
        // page is made.
        if (handler && hwnd) handler->DlgProc(Now(), this, hwnd, WM_INITDIALOG, 0, 0);
    }
    ParamMapUserDlgProc* GetDialogHandler() override { return handler; }
    HWND GetHWnd() override { return hwnd; }
    void Enable(int index, int onOff) override;

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND hwnd = nullptr;
    // A render dialog's map takes its time from the dialog and leaves its page through it.
    IRendParams* rend = nullptr;
    // Destroying the page sends WM_DESTROY back to DialogProc, which clears hwnd, so the map has
    // to be alive at this point.
    void RemovePage() {
        if (!hwnd) return;
        if (rend)
            rend->DeleteRollupPage(hwnd);
        else if (ip)
            ip->DeleteRollupPage(hwnd);
    }

private:
    TimeValue Now() { return rend ? rend->GetTime() : ip ? ip->CurrentTime() : 0; }
    void SetUp();
    void Store(const ParamUIDesc& d, float value);
    bool StoresButton(int id) const;
    BOOL Handle(UINT msg, WPARAM wParam, LPARAM lParam);

    std::vector<ParamUIDesc> descs;
    IParamArray* block;
    Interface* ip;
    ParamMapUserDlgProc* handler = nullptr;
    // Inside a spinner change the redraw waits until the handler has seen it.
    int spinnerChanges = 0;
    bool redrawPending = false;
};

void ParamMap::SetUp() {
    for (const ParamUIDesc& d : descs) {
        if (d.type != TYPE_SPINNER) continue;
        ISpinnerControl* spin = GetISpinner(GetDlgItem(hwnd, d.idSpin));
        if (!spin) continue;
        spin->LinkToEdit(GetDlgItem(hwnd, d.idEdit), d.spinType);
        // The current value is not limited yet, as RefreshControls sets the real one right after.
        spin->SetLimits(d.lowLimit, d.highLimit, 0);
        spin->SetScale(d.scale);
        ReleaseISpinner(spin);
    }
    RefreshControls();
}

// Copies the block's values to the controls without notifying, so a refresh does not come back as
// a user's change and get stored. Does nothing while there is no page.
void ParamMap::RefreshControls() {
    if (!hwnd) return;
    TimeValue t = Now();
    for (const ParamUIDesc& d : descs) {
        float f = 0;
        int i = 0;
        Interval valid = ForeverInterval;
        // Check boxes and radio buttons hold integers, whatever their spinType says.
        bool isInt = d.type != TYPE_SPINNER || d.spinType == EDITTYPE_INT;
        if (!block) continue;
        // A value that the block cannot deliver leaves its control as it was.
        if (isInt ? !block->GetIntValue(d.index, t, i, valid) : !block->GetFloatValue(d.index, t, f, valid)) continue;
        switch (d.type) {
        case TYPE_SPINNER:
            if (ISpinnerControl* spin = GetISpinner(GetDlgItem(hwnd, d.idSpin))) {
                if (isInt)
                    spin->SetValue(i, 0);
                else
                    spin->SetValue(d.dim->Convert(f), 0);
                ReleaseISpinner(spin);
            }
            break;
        case TYPE_SINGLECHEKBOX:
            CheckDlgButton(hwnd, d.ids[0], i ? BST_CHECKED : BST_UNCHECKED);
            break;
        case TYPE_RADIO:
            // A value that matches no button leaves the whole group unchecked.
            for (size_t k = 0; k < d.ids.size(); ++k)
                CheckDlgButton(hwnd, d.ids[k], d.values[k] == i ? BST_CHECKED : BST_UNCHECKED);
            break;
        }
    }
    if (handler) handler->Update(t);
}

void ParamMap::Enable(int index, int onOff) {
    for (const ParamUIDesc& d : descs) {
        if (d.index != index) continue;
        if (d.type == TYPE_SPINNER) {
            EnableWindow(GetDlgItem(hwnd, d.idEdit), onOff);
            EnableWindow(GetDlgItem(hwnd, d.idSpin), onOff);
        }
        // Spinner descriptors have no ids, so this loop only reaches check boxes and radio
        // buttons.
        for (int id : d.ids) EnableWindow(GetDlgItem(hwnd, id), onOff);
    }
}

// Writes a control's value to the block at the map's time, rounding integers and converting other
// spinners back from display units. It joins a hold that is already open and otherwise makes an
// undo step of its own.
void ParamMap::Store(const ParamUIDesc& d, float value) {
    if (!block) return;
    bool own = !theHold.Holding();
    if (own) theHold.Begin();
    TimeValue t = Now();
    if (d.type != TYPE_SPINNER || d.spinType == EDITTYPE_INT)
        block->SetIntValue(d.index, t, static_cast<int>(std::lround(value)));
    else
        block->SetFloatValue(d.index, t, d.dim->UnConvert(value));
    if (own) theHold.Accept("Parameter Change");
    if (spinnerChanges)
        redrawPending = true;
    else if (ip)
        ip->RedrawViewports(t);
}

// Tells the buttons that change a parameter from the others on the page, so that a click on one of
// the others opens no hold.
bool ParamMap::StoresButton(int id) const {
    for (const ParamUIDesc& d : descs)
        if ((d.type == TYPE_SINGLECHEKBOX || d.type == TYPE_RADIO) &&
            std::find(d.ids.begin(), d.ids.end(), id) != d.ids.end())
            return true;
    return false;
}

// Re-enters itself to wrap a message in layers. For a spinner change the first pass opens the
// hold, the second raises spinnerChanges and the third stores the value and calls the handler.
// Each layer's condition is false on re-entry, which ends the recursion.
BOOL ParamMap::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    // A spinner change and what the handler derives from it are one undo step.
    if (msg == CC_SPINNER_CHANGE && !theHold.Holding() && !theHold.IsSuspended()) {
        theHold.Begin();
        BOOL result = Handle(msg, wParam, lParam);
        theHold.Accept("Parameter Change");
        return result;
    }
    // So are a click on a parameter's button and what the handler does after it.
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && !theHold.Holding() && !theHold.IsSuspended() &&
        StoresButton(id)) {
        theHold.Begin();
        BOOL result = Handle(msg, wParam, lParam);
        theHold.Accept("Parameter Change");
        return result;
    }
    // Changes that the handler causes in other spinners arrive with the counter raised, so they
    // only mark the redraw as pending and one redraw follows at the end.
    if (msg == CC_SPINNER_CHANGE && !spinnerChanges) {
        ++spinnerChanges;
        BOOL result = Handle(msg, wParam, lParam);
        --spinnerChanges;
        if (redrawPending && ip) ip->RedrawViewports(Now());
        redrawPending = false;
        return result;
    }
    if (msg == CC_SPINNER_CHANGE) {
        for (const ParamUIDesc& d : descs)
            if (d.type == TYPE_SPINNER && d.idSpin == id)
                if (ISpinnerControl* spin = GetISpinner(GetDlgItem(hwnd, id))) {
                    float v = spin->GetFVal();
                    ReleaseISpinner(spin);
                    Store(d, v);
                }
    } else if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        for (const ParamUIDesc& d : descs) {
            if (d.type == TYPE_SINGLECHEKBOX && d.ids[0] == id)
                Store(d, IsDlgButtonChecked(hwnd, id) == BST_CHECKED ? 1.0f : 0.0f);
            // Stores the value paired with the clicked button, which need not be its position.
            if (d.type == TYPE_RADIO)
                for (size_t k = 0; k < d.ids.size(); ++k)
                    if (d.ids[k] == id) Store(d, static_cast<float>(d.values[k]));
        }
    }
    // The handler comes last, so it finds the new value already in the block.
    return handler ? handler->DlgProc(Now(), this, hwnd, msg, wParam, lParam) : FALSE;
}

INT_PTR CALLBACK ParamMap::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* map = reinterpret_cast<ParamMap*>(lParam);
        SetWindowLongPtr(hwnd, DWLP_USER, lParam);
        // SetUp looks the controls up through hwnd, so it must be set first.
        map->hwnd = hwnd;
        map->SetUp();
        return map->handler ? map->handler->DlgProc(map->Now(), map, hwnd, msg, wParam, lParam) : TRUE;
    }
    auto* map = reinterpret_cast<ParamMap*>(GetWindowLongPtr(hwnd, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find no map yet.
    if (!map) return FALSE;
    if (msg == WM_DESTROY) {
        // The handler still sees the page's window here. Clearing hwnd afterwards turns later
        // refreshes into no-ops and keeps RemovePage from deleting the page again.
        BOOL r = map->handler ? map->handler->DlgProc(map->Now(), map, hwnd, msg, wParam, lParam) : FALSE;
        map->hwnd = nullptr;
        SetWindowLongPtr(hwnd, DWLP_USER, 0);
        return r;
    }
    return map->Handle(msg, wParam, lParam);
}

}  // namespace

int ParamMapsOutstanding() {
    return mapsOutstanding;
}

// Copies the descriptors, so the caller's array may go away afterwards. The map takes over proc
// even on failure: if no page can be made, the handler is deleted with the map and null is
// returned.
IParamMap* CreateCPParamMap(ParamUIDesc* desc, int count, IParamArray* block, Interface* ip, HINSTANCE module,
                            const char* dialogTemplate, const char* title, DWORD flags, ParamMapUserDlgProc* proc) {
    std::vector<ParamUIDesc> descs;
    for (int i = 0; i < count && desc; ++i) descs.push_back(desc[i]);
    auto* map = new ParamMap(std::move(descs), block, ip);
    // Set before the page is made, so that the handler receives the page's WM_INITDIALOG.
    map->SetDialogHandler(proc);
    IRollupWindow* panel = ip ? ip->GetCommandPanelRollup() : nullptr;
    HWND page = panel ? panel->AppendRollup(module, dialogTemplate, ParamMap::DialogProc, title,
                                            reinterpret_cast<LPARAM>(map), flags)
                      : nullptr;
    if (!page) {
        delete map;
        return nullptr;
    }
    return map;
}

void DestroyCPParamMap(IParamMap* map) {
    if (!map) return;
    auto* own = static_cast<ParamMap*>(map);
    // The page goes first, because its WM_DESTROY still needs the map and the handler.
    own->RemovePage();
    delete own;
}

IParamMap* CreateRParamMap(ParamUIDesc* desc, int count, IParamArray* block, IRendParams* rend, HINSTANCE module,
                           const char* dialogTemplate, const char* title, DWORD flags, ParamMapUserDlgProc* proc) {
    std::vector<ParamUIDesc> descs;
    for (int i = 0; i < count && desc; ++i) descs.push_back(desc[i]);
    auto* map = new ParamMap(std::move(descs), block, nullptr);
    // Must precede the page: SetUp already reads values at the dialog's time. With no Interface in
    // the map, changes do not redraw the viewports.
    map->rend = rend;
    map->SetDialogHandler(proc);
    HWND page = rend ? rend->AddRollupPage(module, dialogTemplate, ParamMap::DialogProc, title,
                                           reinterpret_cast<LPARAM>(map), flags)
                     : nullptr;
    if (!page) {
        delete map;
        return nullptr;
    }
    return map;
}

void DestroyRParamMap(IParamMap* map) {
    // RemovePage picks the render dialog when rend is set, so both kinds of map share one way out.
    DestroyCPParamMap(map);
}
