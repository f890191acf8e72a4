// The trigger's own creation mode: a press places a new helper and its target node where the mouse
// is, the drag moves the target and the release finishes the helper, which looks at its target,
// as one undo step. A click without a drag creates nothing. The mode stays for the next helper
// until the creation ends; meanwhile the object waiting for the next press has its panels open.
#pragma once

#include "interface.h"
#include "mousecallback.h"
#include "reference.h"
#include "superclass.h"

class PluginClassDescriptor;
class TriggerObject;

// The source and the lines that the mode's reports to assert1 name.
inline constexpr const char* kTriggerSource = "do_revo";
enum TriggerCreateReport : int { kNoViewportReport = 1101, kNoObjectReport = 1102, kNoNodeReport = 1103 };

class TriggerCreateMode : public CommandMode, public MouseCallBack, public ReferenceMaker {
public:
    static TriggerCreateMode& Instance();

    void BeginCreation(IObjCreate* creation, PluginClassDescriptor* cd);
    void EndCreation();

    int Class() override { return CREATE_COMMAND; }
    int ID() override { return 0x10005; }
    MouseCallBack* MouseProc(int* numPoints) override;
    ChangeForegroundCallback* ChangeFGProc() override;
    BOOL ChangeFG(CommandMode* oldMode) override;
    // Leaving the mode halfway through a helper cancels it.
    void ExitMode() override;

    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

    SClass_ID SuperClassID() override { return ReferenceRecordSuperClass; }
    // Reference 0 is the helper node while it is being made and after, until the user turns to
    // something else.
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override;
    void SetReference(int, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override;

    // The object waiting for the next press, or the last one made while the mode still holds its
    // node.
    TriggerObject* CurrentObject() const { return object; }

private:
    int Press(ViewExp* vpt, HWND hwnd, IPoint2 m);
    int Release(ViewExp* vpt, IPoint2 m);
    void MoveTarget(ViewExp* vpt, IPoint2 m);
    int Cancel();
    // The helper begun at the press goes with its undo group.
    void DropPress();
    // The object goes: with the press's undo group, deleted when no node took it, or left to its
    // node; the mode holds nothing after.
    void LetGoOfObject();
    void HandOver();
    void PrepareObject();
    void Redraw();

    IObjCreate* creation = nullptr;
    PluginClassDescriptor* classDesc = nullptr;
    TriggerObject* object = nullptr;
    INode* helperNode = nullptr;
    INode* targetNode = nullptr;
    int attached = 0;
    bool pressed = false;  // between a press and its release, the undo group open
    Matrix3 workMatrix;
    IPoint2 pressPoint;
    int ignoreSelection = 0;
};
