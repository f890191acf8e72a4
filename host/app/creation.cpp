#include "creation.h"

#include <memory>

#include "animate.h"
#include "classdesc.h"
#include "hold.h"
#include "interfacecontrols.h"
#include "interfacestate.h"
#include "mousecallback.h"
#include "mousedriver.h"

namespace {

void PlaceNode(INode* node, IObjParam* ip, const Matrix3& mat) {
    if (!node) return;
    SuspendAnimate();
    AnimateOff();
    node->SetNodeTransform(ip->CurrentTime(), mat);
    ResumeAnimate();
}

// The host's creation command for one class: its mouse procedure makes an object when the mouse
// first comes into a viewport and lets the object's creation callback build it.
class CreationMode : public CommandMode, public MouseCallBack {
public:
    CreationMode(IObjParam* ip, PluginClassDescriptor* cd) : ip(ip), cd(cd) {}
    ~CreationMode() override { abandon(); }

    int Class() override { return CREATE_COMMAND; }
    MouseCallBack* MouseProc(int* numPoints) override {
        if (numPoints) *numPoints = 999999;  // the callback ends the object
        return this;
    }
    void ExitMode() override { abandon(); }

    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override {
        if (msg == MOUSE_PROPCLICK) {
            ip->RemoveCommandMode(this);
            return 0;
        }
        if (!obj && (msg == MOUSE_ABORT || !prepare())) return 0;
        ViewExp* vpt = ip->ViewportOfWindow(hwnd);
        if (!vpt) return 0;
        if (msg == MOUSE_POINT && point == 0 && !node) {
            node = ip->CreateObjectNode(obj);
            standin::SetCreationNode(ip, node);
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
            return 0;
        }
        return 1;
    }

    PluginClassDescriptor* Descriptor() const { return cd; }
    standin::CreationTally tally;

private:
    bool prepare() {
        auto* anim = static_cast<Animatable*>(cd->CreateInstanceForHost(FALSE));
        obj = dynamic_cast<Object*>(anim);
        if (!obj) {
            if (anim) anim->DeleteThis();
            tally.error = "the class made no scene object";
            ++tally.aborted;
            return false;
        }
        objAlive = obj->AliveToken();
        theHold.Begin();
        standin::SetEditedObject(ip, obj);
        obj->BeginEditParams(ip, BEGIN_EDIT_CREATE, nullptr);
        mat = Matrix3();
        cb = obj->GetCreateMouseCallBack();
        if (!cb) {
            cancel("the object has no creation procedure");
            return false;
        }
        return true;
    }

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
        endEditing();
        theHold.Accept("Create");
        ++tally.completed;
        tally.last = node;
        forget();
    }

    void cancel(const char* why) {
        endEditing();
        theHold.Cancel();  // unlinks the node; its record deletes node and object
        if (!node && *objAlive) obj->DeleteThis();
        ++tally.aborted;
        tally.error = why;
        forget();
    }

    void abandon() {
        if (obj) cancel("the creation was left");
    }

    void forget() {
        obj = nullptr;
        node = nullptr;
        cb = nullptr;
        objAlive.reset();
    }

    IObjParam* ip;
    PluginClassDescriptor* cd;
    Object* obj = nullptr;
    std::shared_ptr<bool> objAlive;
    CreateMouseCallBack* cb = nullptr;
    INode* node = nullptr;
    Matrix3 mat;
};

CreationMode* CurrentCreation(IObjParam* ip) {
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
}

void standin::EndCreation(IObjParam* ip) {
    if (PluginClassDescriptor* custom = StateOf(ip).customCreation) {
        StateOf(ip).customCreation = nullptr;
        custom->EndCustomCreation(ip);
    }
    std::unique_ptr<CommandMode> mode = std::move(StateOf(ip).creationMode);
    if (mode) ip->RemoveCommandMode(mode.get());
}

PluginClassDescriptor* standin::CurrentCreationClass(IObjParam* ip) {
    if (StateOf(ip).customCreation) return StateOf(ip).customCreation;
    CreationMode* mode = CurrentCreation(ip);
    return mode && ip->GetCommandMode() == mode ? mode->Descriptor() : nullptr;
}

standin::CreationTally standin::CreationOutcome(IObjParam* ip) {
    CreationMode* mode = CurrentCreation(ip);
    return mode ? mode->tally : CreationTally{};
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
