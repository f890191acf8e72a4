#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "animate.h"
#include "decomp.h"
#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "material.h"
#include "notify.h"
#include "scenehooks.h"

namespace {

// Position, rotation and scale along the rows, the host's own track values.
PRSController::Key DecomposeAlongRows(TimeValue t, const Matrix3& m) {
    PRSController::Key k{t, m.GetTrans(), Quat(), Point3(1, 1, 1)};
    Point3 axis[3];
    for (int i = 0; i < 3; ++i) {
        float len = Length(m.GetRow(i));
        k.scale[i] = len;
        axis[i] = len > 1e-20f ? m.GetRow(i) / len : Point3(i == 0, i == 1, i == 2);
    }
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
    return difference <= 1e-5f * std::max(size, 1.0f);
}

// A matrix whose rows are not at right angles (a scale along turned axes, a shear) keeps its
// stretch: the polar decomposition's stretch rotation, with the determinant's sign in the scale.
PRSController::Key Decompose(TimeValue t, const Matrix3& m) {
    PRSController::Key k = DecomposeAlongRows(t, m);
    if (Near(Compose(k), m)) return k;
    AffineParts parts;
    decomp_affine(m, &parts);
    PRSController::Key stretched{t, parts.t, parts.q, parts.k * parts.f, parts.u};
    stretched.rot.Normalize();
    stretched.stretch.Normalize();
    return Near(Compose(stretched), m) ? stretched : k;
}

PRSController::Key Lerp(const PRSController::Key& a, const PRSController::Key& b, TimeValue t) {
    float u = static_cast<float>(static_cast<double>(t - a.time) / static_cast<double>(b.time - a.time));
    return {t, a.pos + (b.pos - a.pos) * u, Slerp(a.rot, b.rot, u), a.scale + (b.scale - a.scale) * u,
            Slerp(a.stretch, b.stretch, u)};
}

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
        if (!*alive[0] || !*alive[1]) return;
        if (isUndo) redo = child->GetTransformController();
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
constexpr uint16_t kTransformChunk = 0x0003;
constexpr uint16_t kParentChunk = 0x0004;
constexpr uint16_t kNotesChunk = 0x0005;
constexpr uint16_t kStretchChunk = 0x0006;  // only when a key has a stretch: scenes before it load
constexpr uint32_t kMaxKeys = 1u << 20;

void WriteKey(ISave* s, const PRSController::Key& k) {
    uint32_t n = 0;
    float v[10] = {k.pos.x, k.pos.y, k.pos.z, k.rot.x, k.rot.y, k.rot.z, k.rot.w, k.scale.x, k.scale.y, k.scale.z};
    s->Write(&k.time, 4, &n);
    s->Write(v, sizeof v, &n);
}

bool ReadKey(ILoad* l, PRSController::Key& k) {
    uint32_t n = 0;
    float v[10];
    if (l->Read(&k.time, 4, &n) != IO_OK || l->Read(v, sizeof v, &n) != IO_OK) return false;
    for (float f : v)
        if (!std::isfinite(f)) return false;
    k.pos = Point3(v[0], v[1], v[2]);
    k.rot = Quat(v[3], v[4], v[5], v[6]);
    k.scale = Point3(v[7], v[8], v[9]);
    return true;
}
void WriteStretch(ISave* s, const PRSController::Key& k) {
    uint32_t n = 0;
    float v[4] = {k.stretch.x, k.stretch.y, k.stretch.z, k.stretch.w};
    s->Write(v, sizeof v, &n);
}

bool ReadStretch(ILoad* l, PRSController::Key& k) {
    uint32_t n = 0;
    float v[4];
    if (l->Read(v, sizeof v, &n) != IO_OK) return false;
    for (float f : v)
        if (!std::isfinite(f)) return false;
    k.stretch = Quat(v[0], v[1], v[2], v[3]);
    return true;
}
}  // namespace

PRSController::Key PRSController::At(TimeValue t, Interval* valid) const {
    if (keys.empty()) return value;
    if (t <= keys.front().time) {
        if (valid) *valid &= Interval(TimeNegInfinity, keys.front().time);
        return keys.front();
    }
    if (t >= keys.back().time) {
        if (valid) *valid &= Interval(keys.back().time, TimePosInfinity);
        return keys.back();
    }
    if (valid) *valid &= Interval(t, t);
    auto after = std::upper_bound(keys.begin(), keys.end(), t, [](TimeValue tv, const Key& k) { return tv < k.time; });
    return Lerp(*(after - 1), *after, t);
}

Matrix3 PRSController::GetValue(TimeValue t, Interval* valid) const {
    return Compose(At(t, valid));
}

void PRSController::SetValue(TimeValue t, const Matrix3& local, int animating) {
    Key k = Decompose(t, local);
    if (animating && (t != 0 || !keys.empty())) {
        if (keys.empty()) keys.push_back(Key{0, value.pos, value.rot, value.scale, value.stretch});
        auto at = std::lower_bound(keys.begin(), keys.end(), t, [](const Key& a, TimeValue tv) { return a.time < tv; });
        if (at != keys.end() && at->time == t)
            *at = k;
        else
            keys.insert(at, k);
        return;
    }
    if (keys.empty()) {
        value = k;
        value.time = 0;
        return;
    }
    // Animation off: the whole track moves so that the value at t becomes the one set.
    Key now = At(t, nullptr);
    Quat turn = now.rot.Inverse() * k.rot;
    for (Key& key : keys) {
        key.pos = key.pos + (k.pos - now.pos);
        key.rot = key.rot * turn;
        key.scale = key.scale + (k.scale - now.scale);
        key.stretch = k.stretch;
    }
}

// ---------------------------------------------------------------------------------------------

INode::INode() = default;

INode::~INode() = default;

void INode::SetNodeName(const TCHAR* newName) {
    name = newName ? newName : "";
    NotifyDependents(ForeverInterval, PART_ALL, REFMSG_NODE_NAMECHANGE);
    BroadcastNotification(NOTIFY_NODE_RENAMED, this);
}

void INode::SetObjectRef(Object* obj) {
    ReplaceReference(0, obj);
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
    if (i == 0) object = dynamic_cast<Object*>(target);
    // By class, not by cast: the materials' code lives in a library above this one.
    if (i == 1) material = target && target->SuperClassID() == MaterialSuperClass ? static_cast<Mtl*>(target) : nullptr;
}

Matrix3 INode::GetParentTM(TimeValue t) {
    return parent ? parent->GetNodeTransform(t) : Matrix3();
}

Matrix3 INode::GetNodeTransform(TimeValue t, Interval* valid) {
    Matrix3 local = transform.GetValue(t, valid);
    return parent ? local * parent->GetNodeTransform(t, valid) : local;
}

void INode::SetNodeTransform(TimeValue t, const Matrix3& world) {
    if (isRoot) return;
    if (theHold.Holding()) theHold.Put(new TransformRestore(this));
    Matrix3 local = parent ? world * parent->GetNodeTransform(t).Inverse() : world;
    transform.SetValue(t, local, Animating());
    NotifyTransformChanged();
}

void INode::NotifyTransformChanged() {
    auto alive = AliveToken();
    NotifyDependents(ForeverInterval, PART_TM, REFMSG_CHANGE);
    if (!*alive) return;
    // A child that a notification deleted or moved is passed over: its token says whether it lives.
    std::vector<std::pair<INode*, std::shared_ptr<bool>>> below;
    below.reserve(children.size());
    for (INode* child : children) below.emplace_back(child, child->AliveToken());
    for (const auto& [child, lives] : below)
        if (*lives && child->parent == this) child->NotifyTransformChanged();
}

void INode::AttachChild(INode* child, int keepTransform) {
    if (!child || child == this || child->isRoot) return;
    for (INode* up = this; up; up = up->parent)
        if (up == child) return;  // would make a loop
    TimeValue t = scene ? scene->CurrentTime() : 0;
    Matrix3 world = child->GetNodeTransform(t);
    INode* old = child->parent;
    if (old && theHold.Holding()) theHold.Put(new AttachRestore(child, old, this));
    if (old) old->children.erase(std::find(old->children.begin(), old->children.end(), child));
    child->parent = this;
    children.push_back(child);
    if (keepTransform) {
        // Keys keep their times; the value at t is matched, as a move with animation off.
        child->transform.SetValue(t, world * GetNodeTransform(t).Inverse(), 0);
    }
    if (old) old->NotifyDependents(ForeverInterval, PART_ALL, REFMSG_NODE_LINK);
    NotifyDependents(ForeverInterval, PART_ALL, REFMSG_NODE_LINK);
    child->NotifyTransformChanged();
}

void INode::Detach(TimeValue, int keepTransform) {
    if (scene && parent && !isRoot) SceneHooks::Root(scene)->AttachChild(this, keepTransform);
}

void INode::HideNode(int onOff) {
    hidden = onOff ? 1 : 0;
    NotifyDependents(ForeverInterval, PART_DISPLAY, REFMSG_CHANGE);
}

RefResult INode::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) {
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
    int32_t parentId = parent && !parent->isRoot ? s->ReferenceIdOf(parent) : -1;
    s->Write(&parentId, 4, &n);
    s->EndChunk();
    s->BeginChunk(kTransformChunk);
    WriteKey(s, transform.Static());
    uint32_t count = static_cast<uint32_t>(transform.KeyCount());
    s->Write(&count, 4, &n);
    for (const PRSController::Key& k : transform.Keys()) WriteKey(s, k);
    s->EndChunk();
    const auto stretched = [](const PRSController::Key& k) { return !k.stretch.IsIdentity(); };
    if (stretched(transform.Static()) || std::any_of(transform.Keys().begin(), transform.Keys().end(), stretched)) {
        s->BeginChunk(kStretchChunk);
        WriteStretch(s, transform.Static());
        for (const PRSController::Key& k : transform.Keys()) WriteStretch(s, k);
        s->EndChunk();
    }
    if (!noteTracks.empty()) {
        s->BeginChunk(kNotesChunk);
        NoteTrack::Save(s, noteTracks);
        s->EndChunk();
    }
    return IO_OK;
}

IOResult INode::Load(ILoad* l) {
    IOResult r;
    uint32_t n = 0;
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
                selected = flags[0] ? 1 : 0;
                hidden = flags[1] ? 1 : 0;
                inert = flags[2] ? 1 : 0;
                wireColor = static_cast<DWORD>(flags[3]);
            }
            break;
        }
        case kParentChunk:
            ok = l->Read(&loadedParent, 4, &n) == IO_OK;
            break;
        case kNotesChunk:
            ok = NoteTrack::Load(l, noteTracks) == IO_OK;
            break;
        case kTransformChunk: {
            PRSController loaded;
            uint32_t count = 0;
            ok = ReadKey(l, loaded.Static()) && l->Read(&count, 4, &n) == IO_OK && count <= kMaxKeys &&
                 count <= l->CurChunkLength() / 44;
            for (uint32_t k = 0; ok && k < count; ++k) {
                PRSController::Key key;
                ok = ReadKey(l, key) && (k == 0 || key.time > loaded.Keys().back().time);
                if (ok) loaded.Keys().push_back(key);
            }
            if (ok) transform = loaded;
            break;
        }
        case kStretchChunk: {
            // After the transform chunk: one stretch for the static value and one per key.
            ok = l->CurChunkLength() == 16 * (1 + static_cast<uint64_t>(transform.KeyCount())) &&
                 ReadStretch(l, transform.Static());
            for (PRSController::Key& k : transform.Keys()) ok = ok && ReadStretch(l, k);
            break;
        }
        default:
            break;
        }
        l->CloseChunk();
        if (!ok) return IO_ERROR;
    }
    return r == IO_END ? IO_OK : IO_ERROR;
}

void INode::SetNodeMaterial(Mtl* mtl) {
    material = mtl;
}

Mtl* INode::GetNodeMaterial() const {
    return material;
}

void INode::ShowVertexColors(int on) {
    vertexColors = on ? 1 : 0;
}

int INode::VertexColorsShown() const {
    return vertexColors;
}

Quat INode::GetNodeRotation(TimeValue t) {
    Matrix3 tm = GetNodeTransform(t);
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
    Matrix3 turned(turn.GetRow(0) * tm.GetRow(0).Length(), turn.GetRow(1) * tm.GetRow(1).Length(),
                   turn.GetRow(2) * tm.GetRow(2).Length(), tm.GetTrans());
    SetNodeTransform(t, turned);
}
