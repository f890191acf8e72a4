/*
 * Keeps a wall's openings matched to the doors and windows linked below its scene node. Messages
 * enter through NotifyRefChanged, which leads to changed, linksChanged, drop or FullUpdate;
 * OpeningBox then measures a node and place sends the box and its matrix to the wall through
 * WallCommand. A node's list position is also its opening id and its reference index less one, so
 * the list and the wall must change together. The file-wide busy flag holds back the change
 * messages that these updates set off.
 */
#include "insertible_manager.h"

#include <algorithm>
#include <iterator>

#include "assert1.h"
#include "inode.h"
#include "interface.h"
#include "wall_object.h"

namespace {

// Shared by every manager of the module: set while one of them updates, or between the begin
// and end of a batch.
bool busy = false;

const Class_ID doorClasses[] = {{0x71AA6E16, 0x7D342624}, {0x29360AE0, 0x19BF003E}, {0x60347653, 0x4BCB5BD4}};
const Class_ID windowClasses[] = {{0x253152DA, 0x1C0D409B}, {0x71685F7D, 0x5EFF4727}, {0x34F066D5, 0x1D8B2EAE},
                                  {0x2B90491A, 0x0A8C7973}, {0x73FB656C, 0x68A20AD2}, {0x73E23D67, 0x50801F2B},
                                  {0x1E972430, 0x33E9481F}};

bool OneOf(const Class_ID& id, const Class_ID* first, const Class_ID* last) {
    return std::find(first, last, id) != last;
}

// Prefers the first block of the object's parameter array, else takes the first reference whose
// class is ParamBlockClassID; null when there is neither.
IParamBlock* BlockOf(Object* obj) {
    if (IParamArray* array = obj->GetParamBlock())
        if (IParamBlock* block = array->GetParamBlock()) return block;
    for (int i = 0; i < obj->NumRefs(); ++i) {
        ReferenceTarget* ref = obj->GetReference(i);
        if (ref && ref->ClassID() == ParamBlockClassID) return static_cast<IParamBlock*>(ref);
    }
    return nullptr;
}

// None covers a null node, a node without an object, any other class and a missing block. Inverted
// is kept apart from it because place then sends nothing, whereas None sends a zero box.
enum class Opening { None, Box, Inverted };

// The opening box of a door or window in its own space. An object without a block is reported
// and treated as no door.
Opening OpeningBox(INode* node, int line, Box3& box) {
    Object* obj = node ? node->GetObjectRef() : nullptr;
    if (!obj) return Opening::None;
    const Class_ID id = obj->ClassID();
    const bool door = OneOf(id, std::begin(doorClasses), std::end(doorClasses));
    if (!door && !OneOf(id, std::begin(windowClasses), std::end(windowClasses))) return Opening::None;
    IParamBlock* block = BlockOf(obj);
    if (!block) {
        assert1(line, "NotifyMngr");
        return Opening::None;
    }
    const TimeValue t = GetCOREInterface()->GetTime();
    // Parameter 1 is the extent in x, 0 in y and the third in z. A door with 2, 1 and 0.1 gives a
    // box from -0.01 on each axis to (1.01, 2.01, 0.11); a window with p1 = 1 runs from -0.5 to
    // 0.5 in x.
    const float p0 = block->GetFloat(0, t), p1 = block->GetFloat(1, t), p2 = block->GetFloat(door ? 12 : 2, t);
    if (door)
        box = Box3(Point3(-0.01f, -0.01f, -0.01f), Point3(p1 + 0.01f, p0 + 0.01f, p2 + 0.01f));
    else
        box = Box3(Point3(-p1 / 2, 0.0f, -p2 / 2), Point3(p1 / 2, p0, p2 / 2));
    // Only x is tested: a window is inverted once p1 is negative, a door once p1 falls below about
    // -0.02.
    return box.pmax.x < box.pmin.x ? Opening::Inverted : Opening::Box;
}

void Rebuild(WallObject& wall) {
    wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
}

}  // namespace

InsertibleManager::~InsertibleManager() {
    // Released here because the overrides of NumRefs, GetReference and SetReference still apply
    // while this destructor runs; in the base destructor they no longer would.
    DeleteAllRefsFromMe();
}

void InsertibleManager::ResetBusy() {
    busy = false;
}

RefTargetHandle InsertibleManager::GetReference(int i) {
    if (i == 0) return wallNode;
    if (i < 1 || i > static_cast<int>(inserted.size())) {
        assert1(115, "tab");
        return nullptr;
    }
    return inserted[i - 1];
}

void InsertibleManager::SetReference(int i, RefTargetHandle target) {
    auto* node = static_cast<INode*>(target);
    if (i == 0) {
        wallNode = node;
        return;
    }
    const int size = static_cast<int>(inserted.size());
    if (i >= 1 && i - 1 < size) inserted[i - 1] = node;
}

void InsertibleManager::BindNode(INode* node, bool withChildren) {
    // The position test below keeps a child that is already listed from being added twice.
    ReplaceReference(0, node);
    if (!withChildren || !node) return;
    for (int i = 0; i < node->ChildCount(); ++i)
        if (position(node->GetChildNode(i)) < 0) append(node->GetChildNode(i));
}

bool InsertibleManager::append(INode* node) {
    // The empty slot must exist first, because SetReference ignores an index beyond the list. With
    // 2 nodes listed, the slot makes NumRefs 4, so the new reference is 3 and lands in
    // inserted[2]. If the reference is refused or not stored, the slot is taken away again.
    inserted.push_back(nullptr);
    if (MakeRefByID(ForeverInterval, NumRefs() - 1, node) == REF_SUCCEED && inserted.back() == node) return true;
    inserted.pop_back();
    return false;
}

WallObject* InsertibleManager::wall() const {
    Object* obj = wallNode ? wallNode->GetObjectRef() : nullptr;
    return obj && obj->ClassID() == WallClassID ? static_cast<WallObject*>(obj) : nullptr;
}

int InsertibleManager::position(INode* node) const {
    for (int i = static_cast<int>(inserted.size()) - 1; i >= 0; --i)
        if (inserted[i] == node) return i;
    return -1;
}

bool InsertibleManager::place(WallObject& w, int pos, int line) {
    INode* node = inserted[pos];
    Box3 box(Point3(0, 0, 0), Point3(0, 0, 0));
    Matrix3 tm;
    switch (OpeningBox(node, line, box)) {
    case Opening::Inverted:
        return false;
    case Opening::Box: {
        const TimeValue t = GetCOREInterface()->GetTime();
        // Leads from the node's object space to the world and from there into the wall's object
        // space.
        tm = node->GetObjectTransform(t) * Inverse(wallNode->GetObjectTransform(t));
        break;
    }
    case Opening::None:
        break;
    }
    w.WallCommand(WallCmdSetOpening, pos, &box, tm);
    return true;
}

void InsertibleManager::drop(WallObject& w, int pos) {
    // The reference goes while its slot still exists, since erasing first would make pos + 1 mean
    // the next node. Erasing moves later nodes down by one, and the wall is told to remove the
    // same position before it rebuilds.
    ReplaceReference(pos + 1, nullptr);
    inserted.erase(inserted.begin() + pos);
    w.WallCommand(WallCmdRemoveOpening, pos, nullptr, Matrix3());
    Rebuild(w);
}

void InsertibleManager::FullUpdate() {
    WallObject* w = wall();
    if (!w) return;
    // Keeps the managers from reacting to the messages sent below. Clearing it at the end also
    // closes a batch, so REFMSG_BATCH_END needs no reset of its own.
    busy = true;
    for (int i = 0; i < static_cast<int>(inserted.size()); ++i) {
        if (!inserted[i]) {
            assert1(83, "NotifyMngr");
            continue;
        }
        // An inverted box keeps the node's old opening; the others are placed all the same.
        place(*w, i, 126);
    }
    w->NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE);
    busy = false;
}

// Entries that are no longer children go from the highest position down, so that none is
// skipped; then the new children are appended in child order.
void InsertibleManager::linksChanged(WallObject& w) {
    for (int i = static_cast<int>(inserted.size()) - 1; i >= 0; --i)
        if (!inserted[i] || inserted[i]->GetParentNode() != wallNode) drop(w, i);
    for (int c = 0; c < wallNode->ChildCount(); ++c) {
        INode* child = wallNode->GetChildNode(c);
        if (position(child) >= 0) continue;
        if (!append(child)) continue;
        busy = true;
        Box3 box;
        // Only a door or window is placed and rebuilt here. This box merely serves the test, as
        // place measures the node again for itself.
        if (OpeningBox(child, 226, box) == Opening::Box && place(w, position(child), 226)) Rebuild(w);
        busy = false;
    }
}

void InsertibleManager::changed(WallObject& w, INode* target, PartID part) {
    if (!(part & (PART_TM | PART_TOPO | PART_GEOM | PART_DISPLAY))) return;
    // Openings are stored relative to the wall's node, so a change of that node means placing
    // every one again.
    if (target == wallNode && (part == PART_TM || part == PART_GEOM || part == PART_TOPO || part == PART_DISPLAY)) {
        FullUpdate();
        return;
    }
    const int pos = position(target);
    if (pos < 0) return;
    busy = true;
    Box3 box;
    const Opening kind = OpeningBox(target, 367, box);
    if (kind != Opening::Inverted) place(w, pos, 367);
    // Dependents hear only of a door or window; the zero box of another node goes to the wall
    // without a notice.
    if (kind == Opening::Box) w.NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE);
    busy = false;
}

RefResult InsertibleManager::NotifyRefChanged(Interval, RefTargetHandle target, PartID& part, RefMessage message) {
    // While busy, only a batch end or a node link gets through; while idle, a batch end is dropped
    // because no begin came before it.
    if (busy ? message != REFMSG_BATCH_END && message != REFMSG_NODE_LINK : message == REFMSG_BATCH_END)
        return REF_SUCCEED;
    WallObject* w = wall();
    if (!w) return REF_SUCCEED;
    auto* node = static_cast<INode*>(target);
    switch (message) {
    case REFMSG_TARGET_DELETED:
        if (node == wallNode) {
            // Without a wall node, wall() gives null and later messages stop at the check above.
            ReplaceReference(0, nullptr);
        } else if (const int pos = position(node); pos >= 0) {
            drop(*w, pos);
        }
        break;
    case REFMSG_CHANGE:
        changed(*w, node, part);
        break;
    case REFMSG_NODE_LINK:
        if (node == wallNode) linksChanged(*w);
        break;
    case REFMSG_BATCH_BEGIN:
        // Stays set until the batch end, so changes in between are skipped and one FullUpdate
        // makes up for them.
        busy = true;
        break;
    case REFMSG_BATCH_END:
    case WallMsgPlaceOpenings:
        FullUpdate();
        break;
    default:
        break;
    }
    return REF_SUCCEED;
}
