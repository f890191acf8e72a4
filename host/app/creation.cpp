#include "creation.h"

#include "animate.h"
#include "classdesc.h"
#include "hold.h"
#include "interfacecontrols.h"
#include "mousecallback.h"

namespace {
void PlaceNode(INode* node, IObjParam* ip, const Matrix3& mat) {
    if (!node) return;
    SuspendAnimate();
    AnimateOff();
    node->SetNodeTransform(ip->CurrentTime(), mat);
    ResumeAnimate();
}
}  // namespace

INode* CreateByClicks(IObjParam* ip, PluginClassDescriptor* cd, ViewExp* vpt, const std::vector<IPoint2>& clicks,
                      std::string* error) {
    auto fail = [&](const std::string& text) -> INode* {
        if (error) *error = text;
        return nullptr;
    };
    if (!cd || !vpt) return fail("no class or viewport");
    if (clicks.empty()) return fail("no clicks");
    auto* anim = static_cast<Animatable*>(cd->CreateInstanceForHost(FALSE));
    auto* obj = dynamic_cast<Object*>(anim);
    if (!obj) {
        if (anim) anim->DeleteThis();
        return fail("the class made no scene object");
    }
    auto objAlive = obj->AliveToken();
    theHold.Begin();
    standin::SetEditedObject(ip, obj);
    obj->BeginEditParams(ip, BEGIN_EDIT_CREATE, nullptr);
    CreateMouseCallBack* cb = obj->GetCreateMouseCallBack();
    INode* node = nullptr;
    int result = CREATE_ABORT;
    Matrix3 mat;
    if (cb) {
        result = cb->proc(vpt, MOUSE_FREEMOVE, 0, 0, clicks[0], mat);
        for (size_t i = 0; i < clicks.size() && result == CREATE_CONTINUE; ++i) {
            int point = static_cast<int>(i);
            if (i > 0) {
                result = cb->proc(vpt, MOUSE_MOVE, point, 0, clicks[i], mat);
                PlaceNode(node, ip, mat);
                if (result != CREATE_CONTINUE) break;
            }
            result = cb->proc(vpt, MOUSE_POINT, point, 0, clicks[i], mat);
            if (i == 0 && result != CREATE_ABORT && *objAlive) {
                node = ip->CreateObjectNode(obj);
                standin::SetCreationNode(ip, node);
            }
            PlaceNode(node, ip, mat);
        }
        if (result == CREATE_CONTINUE)
            result = cb->proc(vpt, MOUSE_ABORT, static_cast<int>(clicks.size()), 0, clicks.back(), mat);
    }
    if (result != CREATE_STOP || !cb) {
        if (*objAlive) obj->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        standin::SetEditedObject(ip, nullptr);
        theHold.Cancel();  // unlinks the node; its record deletes node and object
        if (!node && *objAlive) obj->DeleteThis();
        return fail(cb ? "the creation was aborted" : "the object has no creation procedure");
    }
    if (!node) node = ip->CreateObjectNode(obj);
    ip->SelectNode(node);
    // The new object builds while it is still the one edited, with its node in the scene; what
    // it makes then (a stair's rail paths) belongs to the same undo step.
    ip->RedrawViewports(ip->CurrentTime());
    if (*objAlive) obj->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    standin::SetEditedObject(ip, nullptr);
    theHold.Accept("Create");
    return node;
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
