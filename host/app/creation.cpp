#include "creation.h"

#include <memory>

#include "animate.h"
#include "classdesc.h"
#include "hold.h"
#include "inode.h"
#include "interfacecontrols.h"
#include "interfacestate.h"
#include "mousecallback.h"
#include "mousedriver.h"
#include "reference.h"
#include "superclass.h"

namespace {

void PlaceNode(INode* node, IObjParam* ip, const Matrix3& mat) {
    if (!node) return;
    SuspendAnimate();
    AnimateOff();
    node->SetNodeTransform(ip->CurrentTime(), mat);
    ResumeAnimate();
}

constexpr const char* CreateLabel = "Create";

// The host's creation command for one class. It holds a reference to the object it creates, so
// that the object outlives a node of its own that goes with a cancelled hold.
class CreationMode : public CommandMode, public MouseCallBack, public ReferenceMaker {
public:
    CreationMode(IObjParam* ip, PluginClassDescriptor* cd) : ip(ip), cd(cd) {}
    ~CreationMode() override { abandon(); }

    int Class() override { return CREATE_COMMAND; }
    MouseCallBack* MouseProc(int* numPoints) override {
        if (numPoints) *numPoints = 999999;  // the callback ends the object
        return this;
    }
    void ExitMode() override { abandon(); }

    SClass_ID SuperClassID() override { return ReferenceRecordSuperClass; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return kept; }
    void SetReference(int, RefTargetHandle target) override { kept = target; }

    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override {
        if (msg == MOUSE_PROPCLICK) {
            ip->RemoveCommandMode(this);
            return 0;
        }
        Settle();
        if (!obj && (msg == MOUSE_ABORT || !prepare())) return 0;
        ViewExp* vpt = ip->ViewportOfWindow(hwnd);
        if (!vpt) return 0;
        if (msg == MOUSE_POINT && point == 0 && !node) {
            theHold.Begin();
            holding = true;
            takeNode(ip->CreateObjectNode(obj), true);
            ip->SelectNode(node);
        }
        int result = cb->proc(vpt, msg, point, flags, m, mat);
        ip->ReleaseViewport(vpt);
        if (!*objAlive) result = CREATE_ABORT;
        PlaceNode(node, ip, mat);
        // An abort ends the object whatever the callback answers.
        if (msg == MOUSE_ABORT && result == CREATE_CONTINUE) result = CREATE_ABORT;
        if (result == CREATE_STOP) {
            finish();
            return 0;
        }
        if (result == CREATE_ABORT) {
            cancel("the creation was aborted");
            prepare();
            return 0;
        }
        return 1;
    }

    // The object makes its node without the mouse, in a step of its own inside whatever hold is
    // open; later calls move it.
    Object* NodeAtTransform(const Matrix3& tm) {
        if (!obj) return nullptr;
        if (!node || !*nodeAlive) {
            theHold.Begin();
            INode* made = ip->CreateObjectNode(obj);
            ip->SelectNode(made);
            theHold.Accept(CreateLabel);
            takeNode(made, false);
        }
        PlaceNode(node, ip, tm);
        return obj;
    }

    // Places the node in the active viewport's plane; false when the command has no node.
    bool PlaceInPlane(const Matrix3& tm) {
        if (!obj || !node || !*nodeAlive) return false;
        ip->GetCreationInterface()->SetNodeTransformOnPlane(node, tm);
        if (!byMouse) placed = true;
        return true;
    }

    // An object that made its node without the mouse is complete once it has placed it and no
    // hold is open; a node that went with a cancelled hold leaves the object to be made again.
    void Settle() {
        if (!obj || !node || byMouse) return;
        if (!*nodeAlive) {
            dropNode();
            return;
        }
        if (placed && !theHold.Holding()) complete();
    }

    PluginClassDescriptor* Descriptor() const { return cd; }
    // The first object, with its panel.
    bool Prepare() { return prepare(); }
    standin::CreationTally tally;

private:
    Object* makeObject() {
        theHold.Suspend();
        auto* anim = static_cast<Animatable*>(cd->CreateInstanceForHost(FALSE));
        theHold.Resume();
        auto* made = dynamic_cast<Object*>(anim);
        if (!made) {
            if (anim) anim->DeleteThis();
            tally.error = "the class made no scene object";
            ++tally.aborted;
        }
        return made;
    }

    bool prepare() {
        Object* made = makeObject();
        return made && open(made, nullptr);
    }

    // The object takes the create panel; prev is the object it took it over from.
    bool open(Object* made, Animatable* prev) {
        obj = made;
        objAlive = obj->AliveToken();
        ReplaceReference(0, obj, 0);
        standin::SetEditedObject(ip, obj);
        obj->BeginEditParams(ip, BEGIN_EDIT_CREATE, prev);
        mat = Matrix3();
        cb = obj->GetCreateMouseCallBack();
        if (!cb) {
            cancel("the object has no creation procedure");
            return false;
        }
        return true;
    }

    void takeNode(INode* made, bool mouse) {
        node = made;
        nodeAlive = made->AliveToken();
        byMouse = mouse;
        placed = false;
        standin::SetCreationNode(ip, node);
    }

    void dropNode() {
        node = nullptr;
        nodeAlive.reset();
        placed = false;
        standin::SetCreationNode(ip, nullptr);
    }

    // The object's fate is its node's again.
    void let() { ReplaceReference(0, nullptr, 0); }

    void endEditing() {
        if (*objAlive) obj->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        standin::SetEditedObject(ip, nullptr);
        standin::SetCreationNode(ip, nullptr);
    }

    void finish() {
        ip->SelectNode(node);
        // The new object builds while it is still the one edited, with its node in the scene; what
        // it makes then (a stair's rail paths) belongs to the same undo step.
        ip->RedrawViewports(ip->CurrentTime());
        complete();
    }

    // The object is made and ends its editing with the panel kept; the next object of the class,
    // made only now so that it starts from the defaults the finished one left, takes it over.
    void complete() {
        Object* done = obj;
        INode* made = node;
        let();
        if (*objAlive) done->EndEditParams(ip, 0, nullptr);
        standin::SetEditedObject(ip, nullptr);
        if (holding) theHold.Accept(CreateLabel);
        ++tally.completed;
        tally.last = made;
        forget();
        if (Object* next = makeObject()) open(next, done);
    }

    void cancel(const char* why) {
        let();
        endEditing();
        if (holding) theHold.Cancel();  // unlinks the node; its record deletes node and object
        if (!node && *objAlive) obj->DeleteThis();
        ++tally.aborted;
        tally.error = why;
        forget();
    }

    // Leaving the command: an object with a node it made without the mouse keeps it, once the end
    // of its editing has finished what it was making.
    void abandon() {
        if (!obj) return;
        if (!node || byMouse) {
            cancel("the creation was left");
            return;
        }
        endEditing();
        let();
        if (*nodeAlive && node->GetParentNode()) {
            ++tally.completed;
            tally.last = node;
        } else {
            if (*objAlive && !standin::FindNodeOfObject(ip, obj)) obj->DeleteThis();
            ++tally.aborted;
            tally.error = "the creation was left";
        }
        forget();
    }

    void forget() {
        obj = nullptr;
        node = nullptr;
        cb = nullptr;
        objAlive.reset();
        nodeAlive.reset();
        holding = false;
        byMouse = false;
        placed = false;
    }

    IObjParam* ip;
    PluginClassDescriptor* cd;
    Object* obj = nullptr;
    std::shared_ptr<bool> objAlive;
    ReferenceTarget* kept = nullptr;
    CreateMouseCallBack* cb = nullptr;
    INode* node = nullptr;
    std::shared_ptr<bool> nodeAlive;
    bool holding = false;  // the hold of the first click is open
    bool byMouse = false;  // the node came with the first click
    bool placed = false;   // a node made without the mouse has been placed in the plane
    Matrix3 mat;
};

CreationMode* CurrentCreation(Interface* ip) {
    return static_cast<CreationMode*>(StateOf(ip).creationMode.get());
}

}  // namespace

void standin::StartCreation(IObjParam* ip, PluginClassDescriptor* cd) {
    EndCreation(ip);
    if (!cd) return;
    ip->ExitToStandardMode(1);
    // A class with a creation of its own puts its own mode up.
    if (cd->BeginCustomCreation(ip)) {
        StateOf(ip).customCreation = cd;
        return;
    }
    StateOf(ip).creationMode = std::make_unique<CreationMode>(ip, cd);
    ip->PushCommandMode(StateOf(ip).creationMode.get());
    CurrentCreation(ip)->Prepare();
}

void standin::EndCreation(IObjParam* ip) {
    if (PluginClassDescriptor* custom = StateOf(ip).customCreation) {
        StateOf(ip).customCreation = nullptr;
        custom->EndCustomCreation(ip);
    }
    std::unique_ptr<CommandMode> mode = std::move(StateOf(ip).creationMode);
    if (mode) ip->RemoveCommandMode(mode.get());
}

void standin::SettleCreation(Interface* ip) {
    if (CreationMode* mode = CurrentCreation(ip)) mode->Settle();
}

bool standin::CreationKeeps(ReferenceTarget* obj) {
    if (!obj) return false;
    for (ReferenceMaker* m : obj->Dependents())
        if (dynamic_cast<CreationMode*>(m)) return true;
    return false;
}

PluginClassDescriptor* standin::CurrentCreationClass(IObjParam* ip) {
    if (StateOf(ip).customCreation) return StateOf(ip).customCreation;
    CreationMode* mode = CurrentCreation(ip);
    return mode && ip->GetCommandMode() == mode ? mode->Descriptor() : nullptr;
}

standin::CreationTally standin::CreationOutcome(IObjParam* ip) {
    SettleCreation(ip);
    CreationMode* mode = CurrentCreation(ip);
    return mode ? mode->tally : CreationTally{};
}

Object* Interface::CreateNodeAtTransform(const Matrix3& tm) {
    if (CreationMode* mode = CurrentCreation(this)) return mode->NodeAtTransform(tm);
    auto* obj = dynamic_cast<Object*>(state->edited);
    if (!obj) return nullptr;
    if (!state->creationNode) state->creationNode = CreateObjectNode(obj);
    PlaceNode(state->creationNode, static_cast<IObjParam*>(this), tm);
    return obj;
}

void Interface::SetNodeTransformInPlane(const Matrix3& tm) {
    CreationMode* mode = CurrentCreation(this);
    if (mode && mode->PlaceInPlane(tm)) return;
    if (state->creationNode) GetCreationInterface()->SetNodeTransformOnPlane(state->creationNode, tm);
}

INode* CreateByClicks(IObjParam* ip, PluginClassDescriptor* cd, ViewExp* vpt, const std::vector<IPoint2>& clicks,
                      std::string* error) {
    auto fail = [&](const std::string& text) -> INode* {
        if (error) *error = text;
        return nullptr;
    };
    if (!cd || !vpt) return fail("no class or viewport");
    if (clicks.empty()) return fail("no clicks");
    standin::StartCreation(ip, cd);
    for (const IPoint2& p : clicks) {
        standin::SendMouse(ip, vpt, {standin::MouseAction::Click, p, 0});
        if (standin::CreationOutcome(ip).completed + standin::CreationOutcome(ip).aborted) break;
    }
    if (standin::InMouseCycle(ip)) standin::SendMouse(ip, vpt, {standin::MouseAction::RightClick, clicks.back(), 0});
    const standin::CreationTally outcome = standin::CreationOutcome(ip);
    standin::EndCreation(ip);
    if (outcome.completed) return outcome.last;
    return fail(outcome.error.empty() ? "the creation was aborted" : outcome.error);
}

int DriveCommandMode(IObjParam* ip, ViewExp* vpt, const std::vector<MouseEvent>& events) {
    CommandMode* mode = ip ? ip->GetCommandMode() : nullptr;
    int points = 0;
    MouseCallBack* proc = mode ? mode->MouseProc(&points) : nullptr;
    if (!proc || !vpt) return -1;
    int result = 1;
    for (const MouseEvent& e : events) {
        result = proc->proc(vpt->GetHWnd(), e.msg, e.point, e.flags, e.m);
        if (result == 0) break;
    }
    return result;
}
