/*
 * Builds the command modes with which the host moves, scales and selects a wall's sub-objects, and
 * switches them and the Delete key with the level. MakeTransformModes makes one set for one wall
 * and keeps it in a single pointer, which WallObject::ActivateSubobjSel reads through
 * CurrentTransformModes to call Offer. Offer hands the host pointers into that set, so the set has
 * to leave the host before it is freed.
 */
#include "wall_transform_modes.h"

#include "wall_object.h"

namespace {

struct ScaleSlot {
    int modeClass;
    int id;
    int button;
    ScaleKind kind;
};
// Indexed by the slot given to SubObjectScaleMode: slot 1 yields class 4, id 9, button 3 and the
// uniform kind, so the rows must keep this order.
const ScaleSlot scaleSlots[3] = {
    {5, 10, 4, ScaleKind::NonUniform},
    {4, 9, 3, ScaleKind::Uniform},
    {6, 11, 5, ScaleKind::Squash},
};

// Freed explicitly, never at exit: the modes leave the host as they go.
WallTransformModes* current = nullptr;

}  // namespace

// The processor reads this->box because the parameter of the same name has already been moved
// from. That also needs box declared before processor in the class.
WallTransformMode::WallTransformMode(WallObject* wall, IObjParam* ip, int modeClass, int id, int button,
                                     std::unique_ptr<TransformModBox> box, bool bound)
    : HostCommandMode(modeClass, id, button, ip, &processor), foreground(wall), box(std::move(box)),
      processor(bound ? this->box.get() : nullptr, wall, ip) {}

// Callbacks are compared by address and each mode owns its own, so this is false only when the old
// mode is this one.
BOOL WallTransformMode::ChangeFG(CommandMode* oldMode) {
    return !oldMode || oldMode->ChangeFGProc() != &foreground;
}

SubObjectMoveMode::SubObjectMoveMode(WallObject* wall, IObjParam* ip)
    : WallTransformMode(wall, ip, 2, 7, 1, std::make_unique<MoveModBox>(wall, ip), true) {}

SubObjectRotateMode::SubObjectRotateMode(WallObject* wall, IObjParam* ip)
    : WallTransformMode(wall, ip, 3, 8, 2, std::make_unique<RotateModBox>(wall, ip), true) {}

SubObjectScaleMode::SubObjectScaleMode(WallObject* wall, IObjParam* ip, int slot)
    : WallTransformMode(wall, ip, scaleSlots[slot].modeClass, scaleSlots[slot].id, scaleSlots[slot].button,
                        std::make_unique<ScaleModBox>(wall, ip, scaleSlots[slot].kind), true) {}

// The box is still made and owned here, but the processor gets null in its place.
SubObjectSelectMode::SubObjectSelectMode(WallObject* wall, IObjParam* ip)
    : WallTransformMode(wall, ip, 7, 12, 6, std::make_unique<SelectModBox>(wall, ip), false) {}

void WallDeleteUser::Notify() {
    if (!wall) return;
    if (level == 1)
        wall->DeleteVertices();
    else if (level == 2)
        wall->DeleteSegments();
    else
        wall->DeleteProfileVertices();
}

WallTransformModes::WallTransformModes(WallObject* wall, IObjParam* ip)
    : ip(ip), move(wall, ip), rotate(wall, ip), scale(wall, ip, 0), uniformScale(wall, ip, 1), squash(wall, ip, 2),
      select(wall, ip) {
    for (WallDeleteUser& user : deleteUsers) user.wall = wall;
}

WallTransformModes::~WallTransformModes() {
    UnregisterDeleteUsers();
    for (CommandMode* mode : {static_cast<CommandMode*>(&move), static_cast<CommandMode*>(&rotate),
                              static_cast<CommandMode*>(&scale), static_cast<CommandMode*>(&uniformScale),
                              static_cast<CommandMode*>(&squash), static_cast<CommandMode*>(&select)})
        ip->RemoveCommandMode(mode);
}

void WallTransformModes::UnregisterDeleteUsers() {
    for (WallDeleteUser& user : deleteUsers) ip->UnregisterDeleteUser(&user);
}

// Unregistering comes first, so one user at most hears Delete. Level 2 registers deleteUsers[1],
// while level 0 registers none and leaves the host's record as it was.
void WallTransformModes::Offer(int level, XFormModes& modes) {
    UnregisterDeleteUsers();
    if (level < 1 || level > 3) return;
    modes = XFormModes{&move, nullptr, nullptr, nullptr, nullptr, &select};
    if (level == 2) {
        modes.scale = &scale;
        modes.uscale = &uniformScale;
        modes.squash = &squash;
    }
    ip->RegisterDeleteUser(&deleteUsers[level - 1]);
}

// The old set goes first, even when a null wall or ip means that no new one is made.
void MakeTransformModes(WallObject* wall, IObjParam* ip) {
    FreeTransformModes();
    if (wall && ip) current = new WallTransformModes(wall, ip);
}

void FreeTransformModes() {
    delete current;
    current = nullptr;
}

WallTransformModes* CurrentTransformModes() {
    return current;
}
