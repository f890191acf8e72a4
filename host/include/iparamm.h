// Parameter maps: a rollup page whose controls show and edit parameters of a block (or any
// IParamArray) at the current time.
//
// Stand-in choices:
// - A control change is stored first, then the map's dialog handler sees the message: a spinner
//   change (CC_SPINNER_CHANGE, 0x658, with the spinner's id) stores the spinner's value (an int for
//   EDITTYPE_INT, else a float); a click on a check box stores 0 or 1; a click on a radio button
//   stores that button's value. Each store is one undo step ("Parameter Change") unless theHold is
//   already holding, and the viewports are redrawn after it. A spinner change holds until the
//   handler has seen it, so the values the handler derives from it are undone with it, and its
//   redraw waits until then too, as the host redraws once a change is handled: the handler sees
//   its object as the change left it, not rebuilt from the stored value alone. A click on a check
//   box or radio button of the map holds the same way: the value and what the handler does
//   after it are one step.
// - Every other message reaches the handler unchanged. SetDialogHandler deletes the previous
//   handler and sends the new one WM_INITDIALOG, so it can set up the page as it would on opening.
// - RefreshControls sets every control from the array (spinners without notifying), then calls
//   the handler's Update.
// - A spinner's scale of -1 means the automatic step.
#pragma once

#include <vector>

#include "custcont.h"
#include "hostapi.h"
#include "iparamb.h"
#include "paramdim.h"
#include "windows.h"

class IParamMap;
class Interface;
class IRendParams;

enum ControlType { TYPE_SPINNER = 0, TYPE_RADIO = 1, TYPE_SINGLECHEKBOX = 2 };

class HOST_API ParamUIDesc {
public:
    // A spinner with its edit field.
    ParamUIDesc(int index, EditSpinnerType spinType, int idEdit, int idSpin, float lowLimit, float highLimit,
                float scale, ParamDimension* dim = defaultDim);
    // A radio group: the buttons' ids and the value each stands for (null: 0, 1, 2, ...).
    ParamUIDesc(int index, ControlType type, const int* ids, int count, const int* values = nullptr);
    // A check box.
    ParamUIDesc(int index, ControlType type, int id);

    int index;
    ControlType type;
    EditSpinnerType spinType = EDITTYPE_FLOAT;
    int idEdit = 0;
    int idSpin = 0;
    float lowLimit = 0;
    float highLimit = 0;
    float scale = 0;
    ParamDimension* dim = defaultDim;
    std::vector<int> ids;
    std::vector<int> values;
};

class HOST_API ParamMapUserDlgProc {
public:
    virtual ~ParamMapUserDlgProc() = default;
    virtual BOOL DlgProc(TimeValue t, IParamMap* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void DeleteThis() = 0;
    virtual void Update(TimeValue) {}
};

class HOST_API IParamMap {
public:
    virtual ~IParamMap() = default;
    virtual void RefreshControls() = 0;
    virtual void SetParamBlock(IParamArray* block) = 0;
    void BindBlock(IParamArray* block) { SetParamBlock(block); }
    virtual IParamArray* GetParamBlock() = 0;
    virtual void SetDialogHandler(ParamMapUserDlgProc* proc) = 0;
    void SetUserDlgProc(ParamMapUserDlgProc* proc) { SetDialogHandler(proc); }
    virtual ParamMapUserDlgProc* GetDialogHandler() = 0;
    virtual HWND GetHWnd() = 0;
    // Enables or disables the controls of parameter index.
    virtual void Enable(int index, int onOff) = 0;
};

HOST_API IParamMap* CreateCPParamMap(ParamUIDesc* desc, int count, IParamArray* block, Interface* ip,
                                     HINSTANCE module, const char* dialogTemplate, const char* title, DWORD flags,
                                     ParamMapUserDlgProc* proc = nullptr);
HOST_API void DestroyCPParamMap(IParamMap* map);
// The same page in a render dialog: added and taken away through its IRendParams, whose time the
// map shows; no viewport redraws.
HOST_API IParamMap* CreateRParamMap(ParamUIDesc* desc, int count, IParamArray* block, IRendParams* rend,
                                    HINSTANCE module, const char* dialogTemplate, const char* title, DWORD flags,
                                    ParamMapUserDlgProc* proc = nullptr);
HOST_API void DestroyRParamMap(IParamMap* map);
