/*
 * Drives the making of a trigger helper with the mouse: proc sorts the messages into press, move
 * and release, and what they build sits in one undo group. An object is prepared ahead of the
 * press with its pages open, and passes to a node at the press. attached tells who owns it: the
 * mode must delete it while this is 0, the scene holds it once it is 1. After the release the mode
 * keeps its reference to the node, so the pages stay on the new helper until another press, a
 * selection change or a deletion.
 */
#include "triggercreate.h"

#include <cmath>
#include <string>

#include "assert1.h"
#include "classdesc.h"
#include "helperlinks.h"
#include "hold.h"
#include "kit/moduleinstance.h"
#include "resource.h"
#include "targetobject.h"
#include "triggerobject.h"

namespace {

// The host's full redraw, as the mode asks for it.
constexpr DWORD kRedrawFull = 8;
// A release nearer the press than this, in whole pixels, is a click.
constexpr int kDragPixels = 2;

}  // namespace

TriggerCreateMode& TriggerCreateMode::Instance() {
    static TriggerCreateMode mode;
    return mode;
}

void TriggerCreateMode::BeginCreation(IObjCreate* ci, PluginClassDescriptor* cd) {
    // A creation still running is ended first, or its waiting object would be overwritten below
    // without being deleted.
    if (creation) EndCreation();
    creation = ci;
    classDesc = cd;
    attached = 0;
    helperNode = targetNode = nullptr;
    object = nullptr;
    PrepareObject();
}

void TriggerCreateMode::EndCreation() {
    // The pages go first, while the object they show is still there, dragged or not.
    if (object) object->EndEditParams(creation, END_EDIT_REMOVEUI, nullptr);
    LetGoOfObject();
    creation = nullptr;
    classDesc = nullptr;
}

MouseCallBack* TriggerCreateMode::MouseProc(int* numPoints) {
    // The count lies far above the two points the mode uses, so a cycle ends by proc's result, not
    // by running out of points.
    if (numPoints) *numPoints = 1000000;
    return this;
}

ChangeForegroundCallback* TriggerCreateMode::ChangeFGProc() {
    return GetCOREInterface()->SelectionForeground();
}

BOOL TriggerCreateMode::ChangeFG(CommandMode* oldMode) {
    return !oldMode || oldMode->ChangeFGProc() != ChangeFGProc();
}

void TriggerCreateMode::ExitMode() {
    // Only an open press is undone here; a finished helper stays in the scene.
    if (pressed && object) Cancel();
}

RefTargetHandle TriggerCreateMode::GetReference(int) {
    return helperNode;
}

void TriggerCreateMode::SetReference(int, RefTargetHandle target) {
    helperNode = helperlinks::AsNode(target);
}

RefResult TriggerCreateMode::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) {
    if (!object || !target || target != helperNode) return REF_SUCCEED;
    if (message == REFMSG_TARGET_DELETED) {
        HandOver();
    } else if (message == REFMSG_NODE_SELECTION && !ignoreSelection) {
        // The node lives on after a selection change, so the reference has to be dropped before
        // HandOver clears the pointer.
        DeleteReference(0);
        HandOver();
    }
    return REF_SUCCEED;
}

int TriggerCreateMode::proc(HWND hwnd, int msg, int point, int, IPoint2 m) {
    if (!creation) return 0;
    ViewExp* vpt = creation->ViewportOfWindow(hwnd);
    if (!vpt) {
        // Nothing below can work without a viewport: the cycle ends here.
        assert1(kNoViewportReport, kTriggerSource);
        return 0;
    }
    // The branches set result instead of returning, so that the viewport taken above is given back
    // on each path.
    int result = 1;
    if (msg == MOUSE_ABORT) {
        result = Cancel();
    } else if (msg == MOUSE_POINT && point == 0) {
        result = Press(vpt, hwnd, m);
    } else if (msg == MOUSE_POINT && point == 1) {
        result = Release(vpt, m);
    } else if (msg == MOUSE_MOVE && pressed) {
        MoveTarget(vpt, m);
        Redraw();
    }
    creation->ReleaseViewport(vpt);
    return result;
}

int TriggerCreateMode::Press(ViewExp* vpt, HWND hwnd, IPoint2 m) {
    pressPoint = m;
    // These refusals come before theHold.Begin, so there is no undo group to cancel yet.
    if (creation->ActivateViewport(hwnd) || creation->IsConstructionPlaneEdgeOn(vpt)) return 0;
    // The last helper is still on the pages: its editing ends and its object stays with its node,
    // while a new one is prepared for this press.
    if (attached) {
        object->EndEditParams(creation, 0, nullptr);
        if (helperNode) DeleteReference(0);
        helperNode = nullptr;
        attached = 0;
        PrepareObject();
    }
    if (!object) {
        assert1(kNoObjectReport, kTriggerSource);
        return 0;
    }
    // From here on a failure has to leave through Cancel, which closes the undo group and clears
    // pressed.
    theHold.Begin();
    pressed = true;
    workMatrix = Matrix3();
    INode* node = creation->CreateObjectNode(object);
    if (!node) {
        assert1(kNoNodeReport, kTriggerSource);
        return Cancel();
    }
    attached = 1;
    object->GetCreateMouseCallBack();
    creation->SelectNode(node, 1);
    auto* targetObject =
        static_cast<Object*>(static_cast<Animatable*>(creation->CreateInstance(HelperSuperClass, TargetClassID)));
    targetNode = targetObject ? creation->CreateObjectNode(targetObject) : nullptr;
    if (!targetNode) {
        assert1(kNoNodeReport, kTriggerSource);
        // No node took the target object, so it is deleted by hand; the helper node goes with the
        // undo group.
        if (targetObject) targetObject->DeleteThis();
        return Cancel();
    }
    targetNode->SetNodeName((std::string(node->GetNodeName()) + ".Target").c_str());
    creation->BindToTarget(node, targetNode);
    MakeRefByID(ForeverInterval, 0, node);
    // Helper and target start at the same point, and the drag then moves only the target.
    workMatrix.SetTrans(vpt->SnapScreenPoint(m, 1, nullptr));
    creation->SetNodeTransformOnPlane(node, workMatrix);
    creation->SetNodeTransformOnPlane(targetNode, workMatrix);
    object->MarkPlaced();
    // Without the flag, NotifyRefChanged would take this change of selection for the user turning
    // away and hand the object over in the middle of the press.
    ignoreSelection = 1;
    creation->SelectNode(targetNode, 0);
    ignoreSelection = 0;
    return 1;
}

int TriggerCreateMode::Release(ViewExp* vpt, IPoint2 m) {
    if (!pressed) return 0;
    const double dx = m.x - pressPoint.x, dy = m.y - pressPoint.y;
    // The length is cut to whole pixels before the test: an offset of (1, 1) gives 1.41, cut to 1,
    // and is a click, while (2, 0) gives 2 and is a drag.
    if (static_cast<int>(std::sqrt(dx * dx + dy * dy)) < kDragPixels) return Cancel();
    MoveTarget(vpt, m);
    ignoreSelection = 1;
    creation->SelectNode(helperNode, 1);
    ignoreSelection = 0;
    Redraw();
    // The group closes after the last move and selection, so one undo takes back the whole helper.
    theHold.Accept(LoadResText(IDS_CREATE));
    pressed = false;
    targetNode = nullptr;  // the scene's from now on
    return 0;
}

void TriggerCreateMode::MoveTarget(ViewExp* vpt, IPoint2 m) {
    workMatrix.SetTrans(vpt->SnapScreenPoint(m, 1, nullptr));
    creation->SetNodeTransformOnPlane(targetNode, workMatrix);
}

int TriggerCreateMode::Cancel() {
    if (!object) {
        assert1(kNoObjectReport, kTriggerSource);
        return 0;
    }
    // The pages close before LetGoOfObject may delete the object they show.
    object->EndEditParams(creation, 0, nullptr);
    LetGoOfObject();
    Redraw();
    PrepareObject();
    return 0;
}

void TriggerCreateMode::DropPress() {
    // Let go of the node first, so that its leaving the scene sends the mode nothing.
    if (helperNode) DeleteReference(0);
    theHold.Cancel();  // takes the nodes and, once given to its node, the object with them
    // attached is still 0 when no node could be made; the undo group does not hold the object
    // then.
    if (!attached && object) object->DeleteThis();
    pressed = false;
    object = nullptr;
    helperNode = targetNode = nullptr;
    attached = 0;
}

// An open press is undone, an object without a node is deleted, and a finished helper only loses
// the mode's reference.
void TriggerCreateMode::LetGoOfObject() {
    if (pressed)
        DropPress();
    else if (object && !attached)
        object->DeleteThis();
    else if (object && helperNode)
        DeleteReference(0);
    object = nullptr;
    helperNode = targetNode = nullptr;
    attached = 0;
}

// The object is not deleted here, since its node owns it; the mode just turns to a fresh one.
void TriggerCreateMode::HandOver() {
    object->EndEditParams(creation, 0, nullptr);
    object = nullptr;
    helperNode = nullptr;
    PrepareObject();
    attached = 0;
}

void TriggerCreateMode::PrepareObject() {
    auto* made = classDesc ? static_cast<Animatable*>(classDesc->CreateInstanceForHost(FALSE)) : nullptr;
    object = dynamic_cast<TriggerObject*>(made);
    // An instance of another type is deleted again and object stays null, which Press checks for
    // and reports.
    if (!object && made) made->DeleteThis();
    if (object) object->BeginEditParams(creation, BEGIN_EDIT_CREATE, nullptr);
}

void TriggerCreateMode::Redraw() {
    creation->RedrawViewports(creation->CurrentTime(), kRedrawFull);
}

int TriggerClassDesc::BeginCustomCreation(Interface* ip) {
    IObjCreate* ci = ip->GetCreationInterface();
    TriggerCreateMode::Instance().BeginCreation(ci, this);
    ci->EnterCommandMode(&TriggerCreateMode::Instance());
    return 1;
}

int TriggerClassDesc::EndCustomCreation(Interface* ip) {
    // This clears pressed and object first, so an ExitMode call during the removal finds nothing
    // to cancel.
    TriggerCreateMode::Instance().EndCreation();
    ip->RemoveCommandMode(&TriggerCreateMode::Instance());
    return 1;
}
