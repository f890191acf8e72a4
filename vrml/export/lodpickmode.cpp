/*
 * Turns viewport clicks into members of one helper. HitTest filters the nodes that may be picked,
 * Pick adds the hit node through the helper and then tells the page. The target pointer doubles as
 * the sign that the mode is on, and ExitMode clears it however the mode ends.
 */
#include "lodpickmode.h"

#include <algorithm>

#include "classids.h"
#include "helperlinks.h"
#include "kit/moduleinstance.h"
#include "lodobject.h"
#include "lodrollup.h"
#include "resource.h"

namespace {

// The helpers that group other nodes: one inside another would be written twice.
bool IsGroupingHelper(INode* node) {
    Object* obj = node->EvalWorldState(0).obj;
    return obj && obj->SuperClassID() == HelperSuperClass &&
           (obj->ClassID() == TriggerClassID || obj->ClassID() == LodClassID);
}

}  // namespace

LODPickMode& LODPickMode::Instance() {
    static LODPickMode mode;
    return mode;
}

void LODPickMode::Start(IObjParam* ip, LODObject* lod) {
    ip->StartPickMode(this);
    // Set after the call: if this mode was already running, ending it goes through ExitMode, which
    // would clear the new target.
    target = lod;
}

void LODPickMode::End(IObjParam* ip) {
    if (!target) return;
    ip->EndPickMode();
    // Another mode above this one keeps it on the stack; without a helper it picks nothing.
    target = nullptr;
}

int LODPickMode::HitTest(IObjParam* ip, HWND hwnd, ViewExp*, IPoint2 m, int) {
    if (!target) return FALSE;
    INode* node = ip->PickNodeAt(hwnd, m);
    return node && !IsGroupingHelper(node) && helperlinks::MayRefer(target, node);
}

// Returns FALSE even after a successful pick, because TRUE would tell the host to end the mode.
int LODPickMode::Pick(IObjParam*, ViewExp* vpt) {
    INode* node = vpt && vpt->ViewportHitCount() ? vpt->ViewportClosestHit() : nullptr;
    if (!target || !node) return FALSE;
    const auto& members = target->Members();
    if (std::any_of(members.begin(), members.end(), [&](const LODObject::Member& m) { return m.node == node; }))
        return FALSE;
    if (target->AddMember(node)) lodrollup::MemberAdded(target);
    return FALSE;
}

void LODPickMode::EnterMode(IObjParam* ip) {
    ip->PushStatusPrompt(LoadResText(IDS_PICK_LOD_MEMBER));
}

void LODPickMode::ExitMode(IObjParam* ip) {
    ip->PopStatusPrompt();
    target = nullptr;
    lodrollup::PickingEnded();
}
