/*
 * Gives a scene node its transform, its place in the hierarchy, its display state and its file
 * form. The local transform lives in separate position, rotation and scale tracks: reading
 * composes them and multiplies up the parents, writing takes the parent's matrix out and
 * decomposes the rest. Changes of transform or parent spread through NotifyTransformChanged to the
 * scene, the dependents and the children. While a hold is open, SetNodeTransform and AttachChild
 * first record an undo object. Save writes tagged chunks, and Load reads them back, keeping parent
 * and target as stored ids.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "alivewatch.h"
#include "animate.h"
#include "decomp.h"
#include "graphicswindow.h"
#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "lookat.h"
#include "material.h"
#include "nodenameindex.h"
#include "notify.h"
#include "scenehooks.h"
#include "snapshotstack.h"
#include "trackchunks.h"

namespace {

// A row's length in double precision, so that a scale past 1e19 does not overflow its square.
float RowLength(const Point3& p) {
    return static_cast<float>(std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z));
}

// Position, rotation and scale along the rows, the host's own track values.
PRSController::Key DecomposeAlongRows(TimeValue t, const Matrix3& m) {
    PRSController::Key k{t, m.GetTrans(), Quat(), Point3(1, 1, 1)};
    Point3 axis[3];
    for (int i = 0; i < 3; ++i) {
        float len = RowLength(m.GetRow(i));
        k.scale[i] = len;
        // A row of almost no length has no direction to divide out, so it takes the matching unit
        // axis; its scale keeps the tiny length.
        axis[i] = len > 1e-20f ? m.GetRow(i) / len : Point3(i == 0, i == 1, i == 2);
    }
    // A quaternion cannot hold a mirroring, so a left-handed set of axes is turned right-handed by
    // flipping z, and the flip moves into the scale. Rows (1,0,0), (0,1,0), (0,0,-1) become an
    // identity rotation with scale (1,1,-1).
    if (DotProd(CrossProd(axis[0], axis[1]), axis[2]) < 0) {
        axis[2] = -axis[2];
        k.scale.z = -k.scale.z;
    }
    k.rot = Quat(Matrix3(axis[0], axis[1], axis[2], Point3()));
    k.rot.Normalize();
    return k;
}

Matrix3 Compose(const PRSController::Key& k) {
    Matrix3 r;
    k.rot.MakeMatrix(r);
    // Without a stretch the scale acts along the node's own axes, which is the same as multiplying
    // each rotation row by its factor.
    if (k.stretch.IsIdentity())
        return Matrix3(r.GetRow(0) * k.scale.x, r.GetRow(1) * k.scale.y, r.GetRow(2) * k.scale.z, k.pos);
    // p * U' * K * U * R: the scale along the stretch axes, then the rotation.
    Matrix3 u;
    k.stretch.MakeMatrix(u);
    Matrix3 m = Inverse(u) * ScaleMatrix(k.scale) * u * r;
    m.SetTrans(k.pos);
    return m;
}

bool Near(const Matrix3& a, const Matrix3& b) {
    float size = 0, difference = 0;
    for (int i = 0; i < 4; ++i) {
        size = std::max(size, Length(a.GetRow(i)));
        difference = std::max(difference, Length(a.GetRow(i) - b.GetRow(i)));
    }
    // The tolerance grows with the longest row, the translation included, but not below that of
    // size 1: a node 1000 units from the origin may differ by 0.01, a small one near it by
    // 0.00001.
    return difference <= 1e-5f * std::max(size, 1.0f);
}

// A matrix whose rows are not at right angles (a scale along turned axes, a shear) keeps its
// stretch: the polar decomposition's stretch rotation, with the determinant's sign in the scale.
PRSController::Key Decompose(TimeValue t, const Matrix3& m) {
    PRSController::Key k = DecomposeAlongRows(t, m);
    // The row form is tried first because it keeps plain scales readable and needs no stretch. It
    // is accepted only if composing it gives the matrix back.
    if (Near(Compose(k), m)) return k;
    AffineParts parts;
    decomp_affine(m, &parts);
    PRSController::Key stretched{t, parts.t, parts.q, parts.k * parts.f, parts.u};
    stretched.rot.Normalize();
    stretched.stretch.Normalize();
    // If the stretched form does not rebuild the matrix either, as with a collapsed one, the row
    // form is the fallback, so a key always comes out.
    return Near(Compose(stretched), m) ? stretched : k;
}

// Undo for a change of transform, holding a full copy of the controller with its keys. It must be
// created before the change, as the constructor takes the old state. The state to redo is not
// known then and is copied in Restore, only when isUndo is set. The node can be deleted while this
// object still exists, so the shared alive flag is tested before the pointer is used.
class TransformRestore : public RestoreObj {
public:
    TransformRestore(INode* n) : node(n), alive(n->AliveToken()), undo(n->GetTransformController()) {}
    void Restore(int isUndo) override {
        if (!*alive) return;
        if (isUndo) redo = node->GetTransformController();
        node->GetTransformController() = undo;
        node->NotifyTransformChanged();
    }
    void Redo() override {
        if (!*alive) return;
        node->GetTransformController() = redo;
        node->NotifyTransformChanged();
    }
    CStr Description() override { return CStr("Transform"); }

private:
    INode* node;
    std::shared_ptr<bool> alive;
    PRSController undo;
    PRSController redo;
};

// A change of parent: undo puts the child back under its old parent with its old local transform.
class AttachRestore : public RestoreObj {
public:
    AttachRestore(INode* c, INode* from, INode* to)
        : child(c), from(from), to(to), alive{c->AliveToken(), from->AliveToken(), to->AliveToken()},
          undo(c->GetTransformController()) {}
    void Restore(int isUndo) override {
        // Each direction needs only the child and the parent it goes to: undo tests the old
        // parent, Redo the new one.
        if (!*alive[0] || !*alive[1]) return;
        if (isUndo) redo = child->GetTransformController();
        // Attached without keeping the world position, because the saved local tracks are put back
        // right after and would overwrite any match made here.
        from->AttachChild(child, 0);
        child->GetTransformController() = undo;
        child->NotifyTransformChanged();
    }
    void Redo() override {
        if (!*alive[0] || !*alive[2]) return;
        to->AttachChild(child, 0);
        child->GetTransformController() = redo;
        child->NotifyTransformChanged();
    }
    CStr Description() override { return CStr("Link"); }

private:
    INode* child;
    INode* from;
    INode* to;
    std::shared_ptr<bool> alive[3];
    PRSController undo;
    PRSController redo;
};

constexpr uint16_t kNameChunk = 0x0001;
constexpr uint16_t kFlagsChunk = 0x0002;
constexpr uint16_t kTransformChunk = 0x0003;  // one combined track: scenes before the tracks were apart
constexpr uint16_t kParentChunk = 0x0004;
constexpr uint16_t kNotesChunk = 0x0005;
constexpr uint16_t kStretchChunk = 0x0006;  // after kTransformChunk, only when a key had a stretch
constexpr uint16_t kTracksChunk = 0x0007;
constexpr uint16_t kVisibilityChunk = 0x0008;
constexpr uint16_t kOffsetChunk = 0x0009;
constexpr uint16_t kTargetChunk = 0x000A;  // only while the node looks at a stored node
// The spline parameters of TCB position, rotation and scale tracks, after kTracksChunk.
constexpr uint16_t kPositionTCBChunk = 0x000B;
constexpr uint16_t kRotationTCBChunk = 0x000C;
constexpr uint16_t kScaleTCBChunk = 0x000D;
constexpr uint16_t kFrozenChunk = 0x000E;  // no payload, only while the node is frozen
// Both track readers refuse a larger count, 1048576 keys being the limit, before they reserve
// memory for it.
constexpr uint32_t kMaxKeys = 1u << 20;

// Fails on NaN and infinity as well as on a short read, so that a damaged scene cannot bring them
// into the tracks, where they would spread to every matrix below the node.
bool ReadFloats(ILoad* l, float* v, int count) {
    uint32_t n = 0;
    if (l->Read(v, sizeof(float) * count, &n) != IO_OK) return false;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// The values of one track type as the file holds them.
void Pack(const Point3& p, float* v) {
    v[0] = p.x, v[1] = p.y, v[2] = p.z;
}
// x, y, z, w is the order in the file, shared by the combined keys and the offset chunk; changing
// it here alone would break them apart.
void Pack(const Quat& q, float* v) {
    v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
}
void Pack(const ScaleValue& s, float* v) {
    Pack(s.s, v);
    Pack(s.q, v + 3);
}
void Pack(float f, float* v) {
    v[0] = f;
}
void Unpack(const float* v, Point3& p) {
    p = Point3(v[0], v[1], v[2]);
}
void Unpack(const float* v, Quat& q) {
    q = Quat(v[0], v[1], v[2], v[3]);
}
void Unpack(const float* v, ScaleValue& s) {
    Unpack(v, s.s);
    Unpack(v + 3, s.q);
}
void Unpack(const float* v, float& f) {
    f = v[0];
}
// Floats per stored value. It sets both the buffer size and the record size in the file, so it
// must agree with Pack and Unpack; the general 1 serves float, and a ScaleValue takes 3 for the
// scale plus 4 for its rotation.
template <class T>
constexpr int kFloats = 1;
template <>
constexpr int kFloats<Point3> = 3;
template <>
constexpr int kFloats<Quat> = 4;
template <>
constexpr int kFloats<ScaleValue> = 7;

// The static value, the key count, then each key's time and value.
template <class T>
void WriteTrack(ISave* s, const Track<T>& track) {
    uint32_t n = 0;
    float v[kFloats<T>];
    Pack(track.Static(), v);
    s->Write(v, sizeof v, &n);
    const uint32_t count = static_cast<uint32_t>(track.KeyCount());
    s->Write(&count, 4, &n);
    for (const auto& k : track.Keys()) {
        Pack(k.value, v);
        s->Write(&k.time, 4, &n);
        s->Write(v, sizeof v, &n);
    }
}

// Reads what WriteTrack wrote. Everything goes into local storage first and reaches the track only
// at the end, so a failed read leaves the track as it was.
template <class T>
bool ReadTrack(ILoad* l, Track<T>& track) {
    uint32_t n = 0, count = 0;
    float v[kFloats<T>];
    T value;
    if (!ReadFloats(l, v, kFloats<T>) || l->Read(&count, 4, &n) != IO_OK) return false;
    Unpack(v, value);
    // A false count is caught before the vector is sized. A position key takes 4 + 12 = 16 bytes,
    // so a chunk of 160 bytes cannot hold more than 10. The chunk may hold several tracks, which
    // makes this an upper bound; the reads below find a real shortage.
    if (count > kMaxKeys || count > l->CurChunkLength() / (4 + sizeof v)) return false;
    std::vector<typename Track<T>::Key> keys(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (l->Read(&keys[i].time, 4, &n) != IO_OK || !ReadFloats(l, v, kFloats<T>)) return false;
        // Key times must rise strictly; equal times are refused too.
        if (i > 0 && keys[i].time <= keys[i - 1].time) return false;
        Unpack(v, keys[i].value);
    }
    track.Assign(value, std::move(keys));
    return true;
}

// The combined track of older scenes: each key holds position, rotation and scale.
bool ReadCombinedKey(ILoad* l, PRSController::Key& k) {
    uint32_t n = 0;
    float v[10];
    if (l->Read(&k.time, 4, &n) != IO_OK || !ReadFloats(l, v, 10)) return false;
    k.pos = Point3(v[0], v[1], v[2]);
    k.rot = Quat(v[3], v[4], v[5], v[6]);
    k.scale = Point3(v[7], v[8], v[9]);
    return true;
}

// Splits the combined keys into three tracks that share the same times. As in ReadTrack, the
// controller is changed only after the last key has been read.
bool ReadCombinedTrack(ILoad* l, PRSController& transform) {
    uint32_t n = 0, count = 0;
    PRSController::Key fixed;
    // A stored key is a time and ten floats, 4 + 40 = 44 bytes.
    if (!ReadCombinedKey(l, fixed) || l->Read(&count, 4, &n) != IO_OK || count > kMaxKeys ||
        count > l->CurChunkLength() / 44)
        return false;
    std::vector<PositionTrack::Key> pos;
    std::vector<RotationTrack::Key> rot;
    std::vector<ScaleTrack::Key> scale;
    for (uint32_t i = 0; i < count; ++i) {
        PRSController::Key k;
        if (!ReadCombinedKey(l, k) || (i > 0 && k.time <= pos.back().time)) return false;
        pos.push_back({k.time, k.pos});
        rot.push_back({k.time, k.rot});
        scale.push_back({k.time, ScaleValue(k.scale)});
    }
    transform.Position().Assign(fixed.pos, std::move(pos));
    transform.Rotation().Assign(fixed.rot, std::move(rot));
    transform.Scale().Assign(ScaleValue(fixed.scale), std::move(scale));
    return true;
}

// The stretches of a combined track: one for the static value, then one per key.
bool ReadStretches(ILoad* l, ScaleTrack& track) {
    // Needs the scale track already filled, since its key count gives the expected length: 3 keys
    // and the static value make 4 quaternions, 64 bytes. A stretch chunk that comes before its
    // track with keys fails here.
    if (l->CurChunkLength() != 16 * (1 + static_cast<uint64_t>(track.KeyCount()))) return false;
    float v[4];
    ScaleValue fixed = track.Static();
    if (!ReadFloats(l, v, 4)) return false;
    Unpack(v, fixed.q);
    std::vector<ScaleTrack::Key> keys = track.Keys();
    for (ScaleTrack::Key& k : keys) {
        if (!ReadFloats(l, v, 4)) return false;
        Unpack(v, k.value.q);
    }
    track.Assign(fixed, std::move(keys));
    return true;
}
}  // namespace

Matrix3 PRSController::GetValue(TimeValue t, Interval* valid) const {
    const ScaleValue sv = scale.Value(t, valid);
    return Compose(PRSController::Key{t, position.Value(t, valid), rotation.Value(t, valid), sv.s, sv.q});
}

void PRSController::SetValue(TimeValue t, const Matrix3& local, int animating) {
    const Key k = Decompose(t, local);
    position.Set(t, k.pos, animating);
    rotation.Set(t, k.rot, animating);
    scale.Set(t, ScaleValue(k.scale, k.stretch), animating);
}

// Counts distinct times over the three tracks: position keys at 0 and 10 and rotation keys at 10
// and 20 give 3. unique needs the times sorted.
int PRSController::KeyCount() const {
    std::vector<TimeValue> times;
    for (const auto& k : position.Keys()) times.push_back(k.time);
    for (const auto& k : rotation.Keys()) times.push_back(k.time);
    for (const auto& k : scale.Keys()) times.push_back(k.time);
    std::sort(times.begin(), times.end());
    return static_cast<int>(std::unique(times.begin(), times.end()) - times.begin());
}

void PRSController::UseTCBControllers() {
    position.SetClassID(TCBPositionClassID);
    rotation.SetClassID(TCBRotationClassID);
    scale.SetClassID(TCBScaleClassID);
}

void PRSController::AddKey(const Key& key) {
    position.SetKey(key.time, key.pos);
    rotation.SetKey(key.time, key.rot);
    scale.SetKey(key.time, ScaleValue(key.scale, key.stretch));
}

// ---------------------------------------------------------------------------------------------

void (*NodeNameHooks::renaming)(Interface*, INode*, const char*) = nullptr;
void (*NodeNameHooks::deleting)(Interface*, INode*) = nullptr;

INode::INode() = default;

// Both ends of a look-at link hold plain pointers, so each partner must forget this node or it
// would later follow a dangling one.
INode::~INode() {
    if (scene && NodeNameHooks::deleting) NodeNameHooks::deleting(scene, this);
    if (target) target->lookAtSource = nullptr;
    if (lookAtSource) lookAtSource->target = nullptr;
}

void INode::SetNodeName(const TCHAR* newName) {
    // The hook runs while the node still has its old name, so that both names can be read there. A
    // null name counts as empty.
    if (scene && NodeNameHooks::renaming) NodeNameHooks::renaming(scene, this, newName ? newName : "");
    name = newName ? newName : "";
    NotifyDependents(ForeverInterval, PART_ALL, REFMSG_NODE_NAMECHANGE);
    BroadcastNotification(NOTIFY_NODE_RENAMED, this);
}

void INode::SetObjectRef(Object* obj) {
    ReplaceReference(0, obj);
    if (scene) SceneHooks::NodeChanged(scene, this);
}

ObjectState INode::EvalWorldState(TimeValue t) {
    if (!object) return ObjectState();
    return object->Eval(t);
}

RefTargetHandle INode::GetReference(int i) {
    if (i == 1) return material;
    return i == 0 ? object : nullptr;
}

void INode::SetReference(int i, RefTargetHandle target) {
    // The parameter hides the node's own look-at target of the same name. Anything that is not an
    // Object leaves the slot null.
    if (i == 0) object = dynamic_cast<Object*>(target);
    // By class, not by cast: the materials' code lives in a library above this one.
    if (i == 1) material = target && target->SuperClassID() == MaterialSuperClass ? static_cast<Mtl*>(target) : nullptr;
}

Matrix3 INode::GetParentTM(TimeValue t) {
    return parent ? parent->GetNodeTransform(t) : Matrix3();
}

Matrix3 INode::GetNodeTransform(TimeValue t, Interval* valid) {
    // Up the chain of parents without recursion, so that deep hierarchies need no deep stack; a
    // parent that looks at a target gives its turned transform.
    Matrix3 world = transform.GetValue(t, valid);
    // Vectors are rows, so the order is local, then parent, then grandparent. A parent with a
    // target already returns its full world matrix, its own parents included, and the walk must
    // stop there or they would be applied twice.
    for (INode* above = parent; above; above = above->parent) {
        if (above->target) {
            world = world * above->GetNodeTransform(t, valid);
            break;
        }
        world = world * above->transform.GetValue(t, valid);
    }
    // A target placed below its looker after the link was made would look at itself without end.
    static thread_local int lookingAt = 0;
    // lookingAt counts the nested target lookups on this thread. Past 16 the matrix is returned
    // unturned, which ends a circular look; the position is right in either case, since LookAt
    // changes only the axes.
    if (!target || lookingAt > 16) return world;
    ++lookingAt;
    const Point3 at = target->GetNodeTransform(t, valid).GetTrans();
    --lookingAt;
    return LookAt(world, at);
}

// Stores a world matrix as local tracks: with the parent at x = 10 and unturned, a world x of 15
// is stored as 5. The root stays where it is. The undo object has to be put before SetValue, as it
// copies the tracks on creation.
void INode::SetNodeTransform(TimeValue t, const Matrix3& world) {
    if (isRoot) return;
    if (theHold.Holding()) theHold.Put(new TransformRestore(this));
    Matrix3 local = parent ? world * parent->GetNodeTransform(t).Inverse() : world;
    transform.SetValue(t, local, Animating());
    NotifyTransformChanged();
}

// Tells the scene, then the dependents, then each child in turn, because a child's world matrix
// includes this one. Callers change the transform first, so that listeners read the new value.
void INode::NotifyTransformChanged() {
    if (scene) SceneHooks::NodeChanged(scene, this);
    AliveWatch alive(this);
    NotifyDependents(ForeverInterval, PART_TM, REFMSG_CHANGE);
    // A dependent may delete this node while it handles the message; the children list would then
    // be gone.
    if (!alive) return;
    // A child that a notification deleted or moved is no longer among the children and is passed
    // over; while none leaves, each is found at its place.
    Snapshot<INode*> below;
    for (INode* child : children) below.Add(child);
    for (std::size_t i = 0; i < below.Size(); ++i) {
        INode* child = below.At(i);
        // The test at the same index saves a search of the whole list in the usual case where
        // nothing moved.
        if ((i < children.size() && children[i] == child) ||
            std::find(children.begin(), children.end(), child) != children.end())
            child->NotifyTransformChanged();
        if (!alive) return;
    }
}

// Moves the child under this node, keeping its parent pointer and the two children lists in
// agreement. A child that is already here goes to the end of the list. With keepTransform it stays
// in place in the world at the current time; without it the local tracks stay and it takes on the
// new parent's transform.
void INode::AttachChild(INode* child, int keepTransform) {
    if (!child || child == this || child->isRoot) return;
    for (INode* up = this; up; up = up->parent)
        if (up == child) return;  // would make a loop
    TimeValue t = scene ? scene->CurrentTime() : 0;
    // Taken before the links change, as it depends on the old parent.
    Matrix3 world = child->GetNodeTransform(t);
    INode* old = child->parent;
    // Also before the links change, while the old local tracks are still there to copy. A child
    // without a parent gets no undo object, having no place to go back to.
    if (old && theHold.Holding()) theHold.Put(new AttachRestore(child, old, this));
    if (old) old->children.erase(std::find(old->children.begin(), old->children.end(), child));
    child->parent = this;
    children.push_back(child);
    // The new local matrix is the old world matrix times the inverse of this node's: from world x
    // = 15 to a parent at x = 10 it becomes 5.
    if (keepTransform) {
        // Keys keep their times; the value at t is matched, as a move with animation off.
        child->transform.SetValue(t, world * GetNodeTransform(t).Inverse(), 0);
    }
    if (old) old->NotifyDependents(ForeverInterval, PART_ALL, REFMSG_NODE_LINK);
    NotifyDependents(ForeverInterval, PART_ALL, REFMSG_NODE_LINK);
    child->NotifyTransformChanged();
}

// Detaching means going under the scene's root, not losing the parent, so undo comes from
// AttachChild. Outside a scene or without a parent nothing happens.
void INode::Detach(TimeValue, int keepTransform) {
    if (scene && parent && !isRoot) SceneHooks::Root(scene)->AttachChild(this, keepTransform);
}

void INode::HideNode(int onOff) {
    hidden = onOff != 0;
    if (scene) SceneHooks::NodeChanged(scene, this);
    NotifyDependents(ForeverInterval, PART_DISPLAY, REFMSG_CHANGE);
}

void INode::Freeze(int onOff) {
    frozen = onOff != 0;
    if (scene) SceneHooks::NodeChanged(scene, this);
    NotifyDependents(ForeverInterval, PART_DISPLAY, REFMSG_CHANGE);
}

RefResult INode::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) {
    if (message == REFMSG_CHANGE && scene) SceneHooks::NodeChanged(scene, this);
    // A node does not outlive its object in the scene. The pointer is cleared first so that
    // NodeDeleted finds no dead object, and no member is touched after that call.
    if (message == REFMSG_TARGET_DELETED && target == object && scene) {
        object = nullptr;
        SceneHooks::NodeDeleted(scene, this);
        return REF_STOP;
    }
    return REF_SUCCEED;
}

IOResult INode::Save(ISave* s) {
    uint32_t n = 0;
    s->BeginChunk(kNameChunk);
    s->WriteCString(name.c_str());
    s->EndChunk();
    s->BeginChunk(kFlagsChunk);
    int32_t flags[4] = {selected, hidden, inert, static_cast<int32_t>(wireColor)};
    s->Write(flags, sizeof flags, &n);
    s->EndChunk();
    s->BeginChunk(kParentChunk);
    // A node directly under the root is stored with -1, the same as one without a parent.
    int32_t parentId = parent && !parent->isRoot ? s->ReferenceIdOf(parent) : -1;
    s->Write(&parentId, 4, &n);
    s->EndChunk();
    s->BeginChunk(kTracksChunk);
    WriteTrack(s, transform.Position());
    WriteTrack(s, transform.Rotation());
    WriteTrack(s, transform.Scale());
    s->EndChunk();
    if (WriteTCBTrack(s, kPositionTCBChunk, transform.Position()) != IO_OK ||
        WriteTCBTrack(s, kRotationTCBChunk, transform.Rotation()) != IO_OK ||
        WriteTCBTrack(s, kScaleTCBChunk, transform.Scale()) != IO_OK)
        return IO_ERROR;
    // A track that is constantly 1 is what Visibility creates by itself, so it is left out of the
    // file.
    if (visibility && (visibility->KeyCount() > 0 || visibility->Static() != 1.0f)) {
        s->BeginChunk(kVisibilityChunk);
        WriteTrack(s, *visibility);
        s->EndChunk();
    }
    if (!(offsetPos == Point3()) || !offsetRot.IsIdentity()) {
        const float v[7] = {offsetPos.x, offsetPos.y, offsetPos.z, offsetRot.x, offsetRot.y, offsetRot.z, offsetRot.w};
        s->BeginChunk(kOffsetChunk);
        s->Write(v, sizeof v, &n);
        s->EndChunk();
    }
    // A target that has no id in this save gives a negative number, and the chunk is left out.
    const int32_t targetId = target ? s->ReferenceIdOf(target) : -1;
    if (targetId >= 0) {
        s->BeginChunk(kTargetChunk);
        s->Write(&targetId, 4, &n);
        s->EndChunk();
    }
    if (frozen) {
        s->BeginChunk(kFrozenChunk);
        s->EndChunk();
    }
    if (!noteTracks.Get().empty()) {
        s->BeginChunk(kNotesChunk);
        NoteTrack::Save(s, noteTracks.Get());
        s->EndChunk();
    }
    return IO_OK;
}

IOResult INode::Load(ILoad* l) {
    IOResult r;
    uint32_t n = 0;
    // Spline parameters are collected here and assigned after the loop, when the tracks they
    // belong to have been read.
    std::vector<TCBParams> tcb[3];
    bool tcbRead[3] = {false, false, false};
    while ((r = l->OpenChunk()) == IO_OK) {
        bool ok = true;
        switch (l->CurChunkID()) {
        case kNameChunk: {
            char* text = nullptr;
            ok = l->ReadCString(&text) == IO_OK;
            if (ok) name = text;
            break;
        }
        case kFlagsChunk: {
            int32_t flags[4];
            ok = l->Read(flags, sizeof flags, &n) == IO_OK;
            if (ok) {
                selected = flags[0] != 0;
                hidden = flags[1] != 0;
                inert = flags[2] != 0;
                wireColor = static_cast<DWORD>(flags[3]);
            }
            break;
        }
        // Only the stored id is kept; no parent is linked here, and the same goes for the target
        // below.
        case kParentChunk:
            ok = l->Read(&loadedParent, 4, &n) == IO_OK;
            break;
        case kTargetChunk:
            ok = l->Read(&loadedTarget, 4, &n) == IO_OK;
            break;
        case kNotesChunk: {
            std::vector<NoteTrack> loaded;
            ok = NoteTrack::Load(l, loaded) == IO_OK;
            if (ok) noteTracks = std::move(loaded);
            break;
        }
        case kFrozenChunk:
            frozen = true;
            break;
        case kTransformChunk:
            ok = ReadCombinedTrack(l, transform);
            break;
        case kStretchChunk:
            ok = ReadStretches(l, transform.Scale());
            break;
        case kTracksChunk:
            ok = ReadTrack(l, transform.Position()) && ReadTrack(l, transform.Rotation()) &&
                 ReadTrack(l, transform.Scale());
            break;
        case kVisibilityChunk:
            ok = ReadTrack(l, Visibility());
            break;
        case kPositionTCBChunk:
        case kRotationTCBChunk:
        case kScaleTCBChunk: {
            // The three ids must stay consecutive and in this order: 0x000C - 0x000B = 1 picks the
            // rotation slot.
            const int i = l->CurChunkID() - kPositionTCBChunk;
            ok = ReadTCBChunk(l, tcb[i]);
            tcbRead[i] = true;
            break;
        }
        case kOffsetChunk: {
            float v[7];
            ok = ReadFloats(l, v, 7);
            if (ok) {
                offsetPos = Point3(v[0], v[1], v[2]);
                offsetRot = Quat(v[3], v[4], v[5], v[6]);
            }
            break;
        }
        // An unknown id is no error; its content is skipped by closing the chunk.
        default:
            break;
        }
        l->CloseChunk();
        if (!ok) return IO_ERROR;
    }
    // The loop also ends on a read error, so only IO_END counts as a complete node.
    if (r != IO_END) return IO_ERROR;
    if ((tcbRead[0] && !AssignTCBTrack(transform.Position(), TCBPositionClassID, tcb[0])) ||
        (tcbRead[1] && !AssignTCBTrack(transform.Rotation(), TCBRotationClassID, tcb[1])) ||
        (tcbRead[2] && !AssignTCBTrack(transform.Scale(), TCBScaleClassID, tcb[2])))
        return IO_ERROR;
    return IO_OK;
}

void INode::SetNodeMaterial(Mtl* mtl) {
    material = mtl;
}

Mtl* INode::GetNodeMaterial() const {
    return material;
}

void INode::ShowVertexColors(int on) {
    vertexColors = on != 0;
}

int INode::VertexColorsShown() const {
    return vertexColors;
}

// The offset is applied in the node's space before the node's own matrix. It moves the object
// alone: children build on GetNodeTransform, which leaves it out.
Matrix3 INode::GetObjectTransform(TimeValue t, Interval* valid) {
    const Matrix3 tm = GetNodeTransform(t, valid);
    if (offsetPos == Point3() && offsetRot.IsIdentity()) return tm;
    Matrix3 offset;
    offsetRot.MakeMatrix(offset);
    offset.SetTrans(offsetPos);
    return offset * tm;
}

// Created on first request, also when only reading, with the constant value 1. Save therefore
// tests the pointer itself instead of calling this.
FloatTrack& INode::Visibility() {
    if (!visibility) visibility = std::make_unique<FloatTrack>(FloatTrackClassID, 1.0f);
    return *visibility;
}

void INode::SetVisibilityKey(TimeValue t, float value) {
    Visibility().SetKey(t, value);
    if (scene) SceneHooks::NodeChanged(scene, this);
    NotifyDependents(ForeverInterval, PART_DISPLAY, REFMSG_CHANGE);
}

Quat INode::GetNodeRotation(TimeValue t) {
    Matrix3 tm = GetNodeTransform(t);
    // The rows are brought to length 1 first, since a scaled matrix gives no proper quaternion.
    Quat q(Matrix3(Normalize(tm.GetRow(0)), Normalize(tm.GetRow(1)), Normalize(tm.GetRow(2)), Point3()));
    q.Normalize();
    return q;
}

void INode::SetNodeRotation(TimeValue t, const Quat& rotation) {
    Matrix3 tm = GetNodeTransform(t);
    Quat unit = rotation;
    unit.Normalize();
    Matrix3 turn;
    unit.MakeMatrix(turn);
    // The old row lengths carry the scale over: a first row of length 2 becomes twice the first
    // row of the new turn. The position stays.
    Matrix3 turned(turn.GetRow(0) * tm.GetRow(0).Length(), turn.GetRow(1) * tm.GetRow(1).Length(),
                   turn.GetRow(2) * tm.GetRow(2).Length(), tm.GetTrans());
    SetNodeTransform(t, turned);
}

DisplayMaterial INode::NodeMaterial() const {
    DisplayMaterial m;
    // Red is the lowest byte: 0x000000FF gives (1, 0, 0).
    m.Kd = Point3((wireColor & 0xFF) / 255.0f, ((wireColor >> 8) & 0xFF) / 255.0f, ((wireColor >> 16) & 0xFF) / 255.0f);
    return m;
}

void INode::Move(TimeValue t, const Matrix3& tmAxis, const Point3& val, BOOL, BOOL affectKids, int, BOOL) {
    std::vector<std::pair<INode*, Matrix3>> kept;
    if (!affectKids) {
        // World matrices are noted before the move, because a child follows its parent; the last
        // loop puts them back.
        for (INode* child : children) kept.emplace_back(child, child->GetNodeTransform(t));
    }
    Matrix3 tm = GetNodeTransform(t);
    // val is given in the axis frame and is turned into the world as a direction, so the axis
    // position has no effect.
    tm.SetTrans(tm.GetTrans() + tmAxis.VectorTransform(val));
    SetNodeTransform(t, tm);
    for (auto& [child, world] : kept) child->SetNodeTransform(t, world);
}
