/*
 * Keeps a stack of modifiers above a base object and evaluates it into a mesh. Evaluation copies
 * the base as triangles into a result object owned by the stack, then runs the modifiers over it
 * from index 0 upwards. Each modifier has a context at the same index in a parallel list, so both
 * lists must change together. Modifiers and space warp bindings reach a node through PutOnStack,
 * which wraps the node's object in a stack when needed and records the step for undo.
 */
#include "modstack.h"

#include "chunkstream.h"
#include "hold.h"
#include "inode.h"
#include "simpleobject.h"
#include "simpleosmtowsm.h"

namespace {
constexpr uint16_t kContexts = 0x2000;
constexpr uint16_t kContext = 0x2010;

// Written and read as raw bytes, so the order and size of the fields are the file format: 8 bytes
// of flags, 48 of matrix and 24 of box. The flags tell an absent matrix or box from one that is
// all zeros.
struct SavedContext {
    uint32_t hasTm;
    uint32_t hasBox;
    float tm[12];
    float box[6];
};

// Holds a stack and a modifier while they are out of the scene, so that leaving it deletes
// neither; dropping the hold, or the keeper's end, deletes whatever nothing else holds.
class Keeper : public ReferenceMaker {
public:
    // The references must be dropped here, while this class's GetReference and SetReference can
    // still be called; in the base destructor the overrides are already gone.
    ~Keeper() override { DeleteAllRefsFromMe(); }
    SClass_ID SuperClassID() override { return ReferenceRecordSuperClass; }
    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? a : i == 1 ? b : nullptr; }
    void SetReference(int i, RefTargetHandle t) override {
        if (i == 0)
            a = t;
        else if (i == 1)
            b = t;
    }

private:
    RefTargetHandle a = nullptr, b = nullptr;
};

// Undo of one modifier put on a node's stack.
class AddModifierRestore : public RestoreObj {
public:
    // Built after the modifier is on the stack, so at first the scene does the holding and the
    // keeper is empty. The keeper fills on undo and empties again on redo.
    AddModifierRestore(INode* n, DerivedObject* s, Modifier* m, const ModContext& c, bool made)
        : node(n), nodeAlive(n->AliveToken()), stack(s), mod(m), context(c), madeStack(made) {}
    void Restore(int) override {
        if (!*nodeAlive) return;
        // Both are held before anything is taken apart, since the steps below may remove the last
        // other reference to either.
        keep.MakeRefByID(ForeverInterval, 0, stack);
        keep.MakeRefByID(ForeverInterval, 1, mod);
        // The search runs from the top down, so if the modifier is on the stack twice, the higher
        // entry is the one removed.
        for (int i = stack->NumModifiers() - 1; i >= 0; --i)
            if (stack->GetModifier(i) == mod) {
                stack->DeleteModifier(i);
                break;
            }
        // A stack made for this modifier goes away with it, and the node gets its plain object
        // back. A stack that was there before stays.
        if (madeStack) node->SetObjectRef(stack->GetObjRef());
    }
    void Redo() override {
        if (!*nodeAlive) return;
        if (madeStack) node->SetObjectRef(stack);
        stack->AddModifier(mod, context);
        // The hold is released last, once the node and the stack refer to the objects again.
        keep.DeleteAllRefsFromMe();
    }
    CStr Description() override { return CStr("Add Modifier"); }

private:
    INode* node;
    std::shared_ptr<bool> nodeAlive;
    DerivedObject* stack;
    Modifier* mod;
    ModContext context;
    bool madeStack;
    Keeper keep;
};

void WriteFloats(float* out, const Matrix3& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) out[r * 3 + c] = m[r][c];
}
}  // namespace

DerivedObject::DerivedObject() = default;

DerivedObject::~DerivedObject() {
    DeleteAllRefsFromMe();
    if (result) result->DeleteThis();
}

void DerivedObject::AddModifier(Modifier* mod, const ModContext& mc) {
    // The empty slot must exist first, because SetReference ignores an index beyond the list. On
    // an empty stack the new slot is reference 1, as reference 0 is the base object. If the
    // reference is refused, both lists shrink back, and callers can recognise this by the
    // unchanged count.
    modifiers.push_back(nullptr);
    contexts.push_back(mc);
    if (MakeRefByID(ForeverInterval, NumRefs() - 1, mod) != REF_SUCCEED) {
        modifiers.pop_back();
        contexts.pop_back();
        return;
    }
    NotifyDependents(ForeverInterval, PART_ALL, REFMSG_CHANGE);
}

void DerivedObject::DeleteModifier(int i) {
    if (i < 0 || i >= NumModifiers()) return;
    // The reference is released while its slot still exists; erasing first would move the next
    // modifier into that index. A caller that still needs the modifier has to hold it beforehand.
    ReplaceReference(1 + i, nullptr);
    modifiers.erase(modifiers.begin() + i);
    contexts.erase(contexts.begin() + i);
    NotifyDependents(ForeverInterval, PART_ALL, REFMSG_CHANGE);
}

// Returns the first node found among the dependents, or null when no node holds the stack
// directly. With several nodes sharing the stack, modifiers are told of that one alone.
INode* DerivedObject::HoldingNode() {
    for (ReferenceMaker* maker : Dependents())
        if (auto* node = dynamic_cast<INode*>(maker)) return node;
    return nullptr;
}

// Applies just the first modifiers, as many as the count given: 2 runs indices 0 and 1. The
// returned state points at the stack's own result object, so the next evaluation overwrites it and
// callers must not delete it. Without a base object the mesh is empty and no modifier runs.
ObjectState DerivedObject::EvalBelow(TimeValue t, int below) {
    if (!result) result = CreateNewTriObject();
    result->mesh.FreeAll();
    if (!object) return ObjectState(result);
    Object* base = object->Eval(t).obj;
    Object* converted = base ? base->ConvertToType(t, triObjectClassID) : nullptr;
    if (auto* tri = dynamic_cast<TriObject*>(converted)) {
        result->mesh = tri->mesh;
        // Conversion may return the base itself or a new object; only a new one is a temporary to
        // delete.
        if (tri != base) tri->DeleteThis();
    } else if (converted && converted != base) {
        converted->DeleteThis();
    }
    // The reused result starts out valid forever, which clears the limits left by the previous
    // evaluation before the modifiers set their own.
    result->UpdateValidity(GEOM_CHAN_NUM, ForeverInterval);
    ObjectState os(result);
    INode* node = HoldingNode();
    for (int i = 0; i < below && i < NumModifiers(); ++i)
        if (modifiers[i]) modifiers[i]->ModifyObject(t, contexts[i], &os, node);
    // The box is built after the last modifier has moved the points, because callers read it
    // without building it themselves.
    result->mesh.buildBoundingBox();
    return os;
}

ObjectState DerivedObject::Eval(TimeValue t) {
    return EvalBelow(t, NumModifiers());
}

// Intersects the base object's interval with that of every modifier, so the result holds only
// while none of them changes.
Interval DerivedObject::ObjectValidity(TimeValue t) {
    Interval valid = object ? object->ObjectValidity(t) : ForeverInterval;
    for (Modifier* mod : modifiers)
        if (mod) valid &= mod->LocalValidity(t);
    return valid;
}

void DerivedObject::GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    Eval(t).obj->GetLocalBoundBox(t, node, vpt, box);
}

void DerivedObject::GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    GetLocalBoundBox(t, node, vpt, box);
    if (node && !box.IsEmpty()) box = box * node->GetObjectTransform(t);
}

RefTargetHandle DerivedObject::GetReference(int i) {
    if (i == 0) return object;
    return i >= 1 && i <= NumModifiers() ? modifiers[i - 1] : nullptr;
}

// A target of the wrong type is stored as null by the casts, and an index outside the list is
// ignored.
void DerivedObject::SetReference(int i, RefTargetHandle target) {
    if (i == 0) {
        object = dynamic_cast<Object*>(target);
    } else if (i >= 1 && i <= NumModifiers()) {
        modifiers[i - 1] = dynamic_cast<Modifier*>(target);
    }
}

RefResult DerivedObject::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) {
    if (message == REFMSG_TARGET_DELETED && target == object) object = nullptr;
    return REF_SUCCEED;
}

// Writes one record per context, in stack order. The modifiers themselves are references and are
// not written here.
IOResult DerivedObject::Save(ISave* isave) {
    uint32_t n = 0;
    isave->BeginChunk(kContexts);
    for (const ModContext& mc : contexts) {
        SavedContext saved{};
        saved.hasTm = mc.tm ? 1 : 0;
        saved.hasBox = mc.box ? 1 : 0;
        if (mc.tm) WriteFloats(saved.tm, *mc.tm);
        if (mc.box) {
            for (int c = 0; c < 3; ++c) {
                saved.box[c] = mc.box->pmin[c];
                saved.box[3 + c] = mc.box->pmax[c];
            }
        }
        isave->BeginChunk(kContext);
        isave->Write(&saved, sizeof saved, &n);
        isave->EndChunk();
    }
    isave->EndChunk();
    return IO_OK;
}

IOResult DerivedObject::Load(ILoad* iload) {
    // Contexts are gathered aside and moved in at the end, so a failed read leaves the stack as it
    // was.
    std::vector<ModContext> loaded;
    IOResult r;
    while ((r = iload->OpenChunk()) == IO_OK) {
        if (iload->CurChunkID() == kContexts) {
            IOResult inner;
            while ((inner = iload->OpenChunk()) == IO_OK) {
                if (iload->CurChunkID() == kContext) {
                    SavedContext saved{};
                    uint32_t n = 0;
                    if (iload->Read(&saved, sizeof saved, &n) != IO_OK) return IO_ERROR;
                    Matrix3 tm;
                    for (int row = 0; row < 4; ++row)
                        tm.SetRow(row, Point3(saved.tm[row * 3], saved.tm[row * 3 + 1], saved.tm[row * 3 + 2]));
                    Box3 box(Point3(saved.box[0], saved.box[1], saved.box[2]),
                             Point3(saved.box[3], saved.box[4], saved.box[5]));
                    loaded.emplace_back(saved.hasTm ? &tm : nullptr, saved.hasBox ? &box : nullptr);
                }
                if (iload->CloseChunk() != IO_OK) return IO_ERROR;
            }
            if (inner != IO_END) return IO_ERROR;
        }
        if (iload->CloseChunk() != IO_OK) return IO_ERROR;
    }
    if (r != IO_END) return IO_ERROR;
    contexts = std::move(loaded);
    // Makes an empty slot for every context, so that SetReference has somewhere to put each
    // modifier. Until then evaluation skips the null entries.
    modifiers.assign(contexts.size(), nullptr);
    return IO_OK;
}

DerivedObject* NodeModifierStack(INode* node) {
    Object* obj = node ? node->GetObjectRef() : nullptr;
    if (!obj) return nullptr;
    if (auto* stack = dynamic_cast<DerivedObject*>(obj)) return stack;
    auto* stack = new DerivedObject();
    // The stack takes its reference to the object before the node lets go of it; in the other
    // order the object could lose its last holder.
    stack->MakeRefByID(ForeverInterval, 0, obj);
    node->SetObjectRef(stack);
    return stack;
}

namespace {
int PutOnStack(INode* node, Modifier* mod, const ModContext& mc) {
    // This has to be worked out before the next line, after which the node's object is a stack in
    // either case.
    bool made = node && node->GetObjectRef() && !dynamic_cast<DerivedObject*>(node->GetObjectRef());
    DerivedObject* stack = NodeModifierStack(node);
    if (!stack) return 0;
    int before = stack->NumModifiers();
    stack->AddModifier(mod, mc);
    // AddModifier returns nothing, so an unchanged count is the sign that the modifier was
    // refused.
    if (stack->NumModifiers() == before) return 0;
    if (theHold.Holding()) theHold.Put(new AddModifierRestore(node, stack, mod, mc, made));
    return 1;
}

// Goes down through stacks that sit on other stacks until it reaches an object that is not one, or
// null.
Object* StackBase(INode* node) {
    Object* obj = node ? node->GetObjectRef() : nullptr;
    while (auto* stack = dynamic_cast<DerivedObject*>(obj)) obj = stack->GetObjRef();
    return obj;
}

// A binding counts when a space warp modifier on the node's own stack has the warp's node among
// its references.
bool BoundTo(INode* node, INode* warpNode) {
    auto* stack = dynamic_cast<DerivedObject*>(node->GetObjectRef());
    for (int i = 0; stack && i < stack->NumModifiers(); ++i) {
        Modifier* mod = stack->GetModifier(i);
        if (!mod || mod->SuperClassID() != WSMModifierSuperClass) continue;
        for (int r = 0; r < mod->NumRefs(); ++r)
            if (mod->GetReference(r) == warpNode) return true;
    }
    return false;
}
}  // namespace

bool HoldsSpaceWarp(INode* node) {
    return dynamic_cast<WSMObject*>(StackBase(node)) != nullptr;
}

// Returns null when the binding is allowed, otherwise the reason as text. The null checks come
// first because the later tests use both nodes.
const char* SpaceWarpBindingRefusal(INode* node, INode* warpNode) {
    if (!node || !warpNode) return "no node";
    if (node == warpNode) return "a node cannot be bound to itself";
    if (!dynamic_cast<WSMObject*>(warpNode->GetObjectRef())) return "not a space warp";
    if (!node->GetObjectRef()) return "no object to deform";
    if (HoldsSpaceWarp(node)) return "a space warp cannot be bound to a space warp";
    if (BoundTo(node, warpNode)) return "already bound to that space warp";
    return nullptr;
}

int AddModifierToNode(INode* node, Modifier* mod, TimeValue t) {
    // A modified warp would no longer be the warp its bindings look for.
    if (!node || !node->GetObjectRef() || !mod || HoldsSpaceWarp(node)) return 0;
    DerivedObject* existing = dynamic_cast<DerivedObject*>(node->GetObjectRef());
    Box3 box;
    if (existing) {
        // The cast needs no check, since evaluating a stack gives its own triangle object. The box
        // covers the shape after the modifiers already present, which is what the new one will
        // receive.
        box = static_cast<TriObject*>(existing->Eval(t).obj)->mesh.getBoundingBox();
    } else {
        Object* base = node->GetObjectRef()->Eval(t).obj;
        Object* converted = base ? base->ConvertToType(t, triObjectClassID) : nullptr;
        if (auto* tri = dynamic_cast<TriObject*>(converted)) {
            tri->mesh.buildBoundingBox();
            box = tri->mesh.getBoundingBox();
        }
        if (converted && converted != base) converted->DeleteThis();
    }
    Matrix3 identity;
    return PutOnStack(node, mod, ModContext(&identity, &box));
}

int BindToSpaceWarp(INode* node, INode* warpNode) {
    if (SpaceWarpBindingRefusal(node, warpNode)) return 0;
    // The refusal test above has already confirmed that the node's object is a space warp, which
    // this cast relies on.
    Modifier* binding = static_cast<WSMObject*>(warpNode->GetObjectRef())->CreateWSMMod(warpNode);
    if (!binding) return 0;
    if (!PutOnStack(node, binding, ModContext())) {
        // A binding that was refused has no holder, so it is deleted here.
        binding->DeleteThis();
        return 0;
    }
    return 1;
}
