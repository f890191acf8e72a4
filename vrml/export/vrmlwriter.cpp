// The writer core: the recursive walk that writes one Separator per exported node with its name,
// notes and transform, and the header information inside the root's separator.
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "classids.h"
#include "decomp.h"
#include "duduexport.h"
#include "exportdialogs.h"
#include "triggerobject.h"
#include "vrmlstring.h"

namespace {

const float kOne = 1.0f;

bool IsClass(Object* obj, Class_ID id) {
    return obj && obj->ClassID() == id;
}

bool IsCamera(Object* obj) {
    return IsClass(obj, FreeCameraClassID) || IsClass(obj, TargetCameraClassID);
}

}  // namespace

void DUDUExport::WriteIndent(int level) {
    if (!indentOutput) return;
    for (int i = 0; i < level; ++i) std::fputs("  ", outFile);
}

// Below the top level, the transform controller's value is the node's transform relative to its
// parent: read so, a node costs the same however deep it sits (a world transform costs the
// depth), and nothing is lost to inverting the parent's.
Matrix3 DUDUExport::LocalTransform(INode* node, TimeValue t) {
    INode* parent = node->GetParentNode();
    if (!parent || parent->IsRootNode()) return node->GetNodeTM(t);
    return node->GetTransformController().GetValue(t);
}

// The accumulated part counts because it ends up in the same written transform: a mirror there and
// another in the node's own transform cancel, giving 0.
int DUDUExport::IsMirrored(INode* node, const Matrix3& accumulated) {
    AffineParts parts;
    decomp_affine(LocalTransform(node, startTime) * accumulated, &parts);
    return parts.f < 0.0f;
}

// Looks at the node's own transform keys only, unlike IsAnimatedNode, which also asks the
// ancestors. With vrml10Only nothing counts as animated here, so EnterNode may fold dummies that
// have keys.
int DUDUExport::HasAnimation(INode* node) {
    if (vrml10Only || node->IsRootNode()) return 0;
    return node->GetTransformController().KeyCount() > 0 ? 1 : 0;
}

int DUDUExport::IsAnimatedNode(INode* node) {
    // A camera counts as animated whatever its keys, while a light needs animation on itself or on
    // an ancestor to be written.
    if (IsCamera(node->EvalWorldState(0).obj)) return 1;
    if (node->IsRootNode()) return 0;
    for (INode* n = node; n && !n->IsRootNode(); n = n->GetParentNode())
        if (n->IsAnimated()) return 1;
    return 0;
}

// The node is the target of a target camera or target spot.
bool DUDUExport::IsAimedAt(INode* node) {
    INode* source = node->LookAtSource();
    Object* aimer = source ? source->EvalWorldState(startTime).obj : nullptr;
    return IsClass(aimer, TargetCameraClassID) || IsClass(aimer, TargetSpotClassID);
}

// The order of the tests matters: triggers and inlines, then lights and cameras, get their answer
// before the hidden test, so exportHidden has no say over them. An object that can't be rendered
// still passes the fourth test if it is an LOD, has children or is aimed at.
int DUDUExport::ShouldWriteObject(INode* node, Object* object, INode* parent) {
    if (!object) return 0;
    if (IsClass(object, TriggerClassID) || IsClass(object, InlineClassID)) return parent && parent->IsRootNode();
    if (object->SuperClassID() == LightSuperClass || IsCamera(object)) return IsAnimatedNode(node);
    if (!object->IsRenderable() && !IsClass(object, LodClassID) && node->ChildCount() == 0 && !IsAimedAt(node))
        return 0;
    if (!exportHidden && node->IsNodeHidden()) return 0;
    return 1;
}

// One node of the walk: what its entry decided, kept until its children are written. The walk
// keeps these on a stack of its own, so that deep hierarchies need no deep recursion.
struct DUDUExport::WalkFrame {
    INode* node;
    INode* parent;
    int level;
    // What ancestors without a written separator pass down; it is applied after the node's own
    // local transform.
    Matrix3 accumulated;
    // The name of the outermost node in an unbroken chain of folded ancestors, or null. It is
    // borrowed, so the string must last as long as the frame.
    const char* inheritedName;
    bool folded = false;
    // Says that the node qualifies for a separator; one was opened only if folded is false as
    // well.
    bool separator = false;
    int next = 0;  // the next child to write
};

// Depth first: a node is entered just before its frame is pushed, stays while its children are
// pushed one at a time above it, and is closed when next reaches the child count. The forced flag
// lets the first node alone past the LOD group test; children are entered without it.
void DUDUExport::WriteNode(INode* node, INode* parent, int level, int forced, int, const Matrix3& accumulated,
                           const char* inheritedName) {
    std::vector<WalkFrame> stack;
    WalkFrame first{node, parent, level, accumulated, inheritedName};
    if (EnterNode(first, forced)) stack.push_back(first);
    while (!stack.empty()) {
        WalkFrame& f = stack.back();
        const int children = f.node->ChildCount();
        if (f.next == children) {
            // Has to run before the root's closing brace, so that what it writes lands inside the
            // root's Separator.
            if (f.node->IsRootNode()) WriteAnimationFrames();
            if (f.separator && !f.folded) CloseNodeSeparator(f.node, f.level);
            // Matches the OpenParentTriggers call that EnterNode makes for each non-root node,
            // folded or not. The node's own brace closes first because it was opened last.
            if (!f.node->IsRootNode()) CloseParentTriggers(f.node, f.level);
            stack.pop_back();
            continue;
        }
        const int i = f.next++;
        INode* child = f.node->ChildNodeAt(i);
        WalkFrame c{child, f.node, f.level + 1, Matrix3(), nullptr};
        if (f.folded) {
            // The child takes the folded node's place: same level, transforms multiplied,
            // outermost name. If A folds over B and B over C, then C inherits the name of A, and
            // its local transform is multiplied by B's and then A's.
            c.level = f.level;
            c.accumulated = LocalTransform(f.node, startTime) * f.accumulated;
            c.inheritedName = f.inheritedName ? f.inheritedName : NodeName(f.node);
        } else if (!f.separator && !f.node->IsRootNode()) {
            // A node without a separator of its own (hidden, without an object) passes its
            // transform on, so that its children stay where the host shows them.
            c.accumulated = LocalTransform(f.node, startTime) * f.accumulated;
        }
        // The push may move the frames and leave f dangling, so nothing may use f after it.
        if (EnterNode(c, 0)) stack.push_back(c);
    }
}

bool DUDUExport::EnterNode(WalkFrame& f, int forced) {
    INode* node = f.node;
    // A node in an LOD group drops out with its whole subtree, since a false return keeps it off
    // the stack.
    if (!forced && InLodGroup(node)) {
        if (showProgress) ProgressStep();
        return false;
    }
    if (showProgress) ProgressNodeName(NodeName(node));
    const bool isRoot = node->IsRootNode() != 0;
    Object* object = node->EvalWorldState(startTime).obj;
    const int children = node->ChildCount();
    const int write = ShouldWriteObject(node, object, f.parent);
    int ownName = 1;
    if (!isRoot) {
        const int raised = OpenParentTriggers(node, f.level);
        if (raised != f.level) ownName = 0;
        f.level = raised;
    }

    bool folded = false;
    // Folding needs a dummy or objectless node with at most one child, no keys and no change of
    // level from parent triggers. A lone child must have no keys either, as its transform is about
    // to be merged with this one. Without a child, the node simply leaves no separator.
    if (flattenDummies && children <= 1 && (!object || IsClass(object, DummyClassID)) && !HasAnimation(node) &&
        !isRoot && ownName) {
        folded = true;
        if (children == 1) {
            INode* child = node->ChildNodeAt(0);
            folded = !HasAnimation(child) && !IsClass(child->EvalWorldState(startTime).obj, TriggerClassID);
        }
    }

    const bool separator = isRoot || (object && write);
    if (separator) {
        if (!folded) OpenNodeSeparator(node, object, f.level, ownName, f.inheritedName, f.accumulated);
        if (isRoot) {
            // Runs before any child is entered, so these lines stand ahead of the children inside
            // the root's Separator.
            WriteHeaderInfo();
            if (initialViewCamera) WriteStaticCamera(f.level + 1, initialViewCamera, 1);
            TopLevelPrePass(node);
        }
    }
    if (object && write && !folded) {
        if (!IsClass(object, LodClassID)) {
            WriteNodeTransform(node, f.level + 1, f.accumulated);
            WriteNodeKeys(node, f.level + 1);
        }
        WriteNodeContent(node, f.parent, object, f.level);
    }
    if (showProgress) ProgressStep();
    f.folded = folded;
    f.separator = separator;
    return true;
}

bool DUDUExport::InLodGroup(INode* node) {
    for (INode* lod : lodNodes) {
        Object* group = lod->EvalWorldState(startTime).obj;
        if (group && group->FindRef(node) >= 0) return true;
    }
    return false;
}

void DUDUExport::OpenNodeSeparator(INode* node, Object* object, int level, int ownName, const char* inheritedName,
                                   const Matrix3& accumulated) {
    if (node->IsRootNode()) {
        std::fputs("Separator {\n", outFile);
        return;
    }
    WriteIndent(level);
    SClass_ID super = object ? object->SuperClassID() : 0;
    // A trigger's own nodes inside take its name.
    if (super != CameraSuperClass && super != LightSuperClass && ownName && !IsClass(object, TriggerClassID)) {
        std::fprintf(outFile, "DEF %s Separator {\n", inheritedName ? inheritedName : NodeName(node));
        // A transform that mirrors turns the faces' order within the enclosing separator; the
        // order written is the one the faces have in the world.
        if (IsMirrored(node, accumulated)) {
            // The sign comes from the world transform, not the local one: a mirrored child of a
            // mirrored parent writes COUNTERCLOCKWISE and so undoes the parent's CLOCKWISE. A
            // child with no mirror of its own writes nothing and inherits the hint.
            AffineParts world;
            decomp_affine(node->GetNodeTM(startTime), &world);
            Line(level + 1, "ShapeHints {\n");
            Line(level + 2, "vertexOrdering %s\n", world.f < 0.0f ? "CLOCKWISE" : "COUNTERCLOCKWISE");
            Line(level + 1, "}\n");
        }
    } else {
        std::fprintf(outFile, "DEF %s_TopLevel Separator {\n", NodeName(node));
    }
    if (!object) return;
    const int ticksPerFrame = hostInterface->GetTicksPerFrame();
    for (int t = 0; t < node->NumNoteTracks(); ++t) {
        NoteTrack* track = node->GetNoteTrack(t);
        for (int k = 0; k < track->NumKeys(); ++k) {
            const NoteKey* key = track->GetKey(k);
            if (key->note.isNull()) continue;
            WriteIndent(level + 1);
            // Whole frames, cut toward zero: at 160 ticks a frame, a key at 400 reads as frame 2.
            std::fprintf(outFile, "Info { string \"frame %d: %s\" }\n", ticksPerFrame ? key->time / ticksPerFrame : 0,
                         VrmlString(key->note).c_str());
        }
    }
}

void DUDUExport::CloseNodeSeparator(INode*, int level) {
    WriteIndent(level);
    std::fputs("}\n", outFile);
}

void DUDUExport::WriteNodeTransform(INode* node, int level, const Matrix3& accumulated) {
    if (node->IsRootNode()) return;
    Matrix3 m = LocalTransform(node, startTime) * accumulated;
    bool identity = true;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            float v = m[r][c];
            // The diagonal must be exactly 1, bit for bit, while the other cells may be off by
            // 0.00001; the negated test makes a NaN there count as not identity. The translation
            // isn't tested, as it is written either way.
            if (r == c ? std::memcmp(&v, &kOne, sizeof v) != 0 : !(std::fabs(v) <= 0.00001f)) identity = false;
        }
    // A bounding-box trigger's box stays aligned with the world's axes.
    Object* object = node->EvalWorldState(startTime).obj;
    const bool boxTrigger =
        IsClass(object, TriggerClassID) && static_cast<TriggerObject*>(object)->Fields().onBoundingBox;
    WriteIndent(level);
    if (identity || boxTrigger) {
        std::fprintf(outFile, "Translation { translation %s }\n", numbers.Position(m.GetTrans()));
        return;
    }
    AffineParts parts;
    decomp_affine(m, &parts);
    float angle = 0.0f;
    Point3 axis;
    AngAxisFromQ(parts.q, &angle, axis);
    // In VRML 1.0 the transform nearest the geometry acts first, so the nodes stand in reverse:
    // scale works before rotation, and translation comes last.
    std::fprintf(outFile, "Translation { translation %s }\n", numbers.Position(parts.t));
    if (angle != 0.0f) {
        WriteIndent(level);
        std::fprintf(outFile, "Rotation { rotation %s }\n", numbers.AxisAngle(axis, -angle));
    }
    // The flip goes into the scale. A mirror along X, diag(-1, 1, 1), splits into a half turn
    // about X with k = (1, 1, 1) and f = -1, so the scale becomes (-1, -1, -1) and the test for 1
    // below doesn't drop it.
    Point3 k = parts.f < 0.0f ? -parts.k : parts.k;
    if (k.x == 1.0f && k.y == 1.0f && k.z == 1.0f) return;
    // A scale along turned axes (a parent's scale under the node's rotation) keeps its axes:
    // turned onto them, scaled, turned back.
    float stretchAngle = 0.0f;
    Point3 stretchAxis;
    AngAxisFromQ(parts.u, &stretchAngle, stretchAxis);
    const bool uniform = k.x == k.y && k.y == k.z;
    // Equal factors scale alike along any axes, so only unequal ones need the two turns.
    const bool stretched = !uniform && stretchAngle != 0.0f;
    if (stretched) Line(level, "Rotation { rotation %s }\n", numbers.AxisAngle(stretchAxis, -stretchAngle));
    Line(level, "Scale { scaleFactor %s }\n", numbers.Scale(k));
    if (stretched) Line(level, "Rotation { rotation %s }\n", numbers.AxisAngle(stretchAxis, stretchAngle));
}

void DUDUExport::Line(int level, const char* format, ...) {
    WriteIndent(level);
    va_list args;
    va_start(args, format);
    std::vfprintf(outFile, format, args);
    va_end(args);
}

void DUDUExport::WriteHeaderInfo() {
    float version = 1.0f, revision = 0.0f;
    if (!moduleVersion || !moduleVersion(&version, &revision)) {
        // Both are set again because a failed call may have changed either.
        version = 1.0f;
        revision = 0.0f;
    }
    WriteIndent(1);
    std::fprintf(outFile,
                 "Info { string \"Produced by Pelmar Orvex VRML 1.0/2.0 exporter, Version %.5g, Revision %.5g\" }\n",
                 static_cast<double>(version), static_cast<double>(revision));
    std::time_t now = clock ? clock(nullptr) : std::time(nullptr);
    const char* when = std::ctime(&now);
    std::string date = when ? when : "";
    // The text from ctime ends in a newline, which would break the string over two lines; a null
    // result leaves the date empty.
    if (!date.empty()) date.pop_back();
    const char* file = hostInterface->SceneFileName();
    WriteIndent(1);
    if (file && *file)
        std::fprintf(outFile, "Info { string \"Orvex File: %s, Date: %s\" }\n", VrmlString(file).c_str(),
                     VrmlString(date.c_str()).c_str());
    else
        std::fprintf(outFile, "Info { string \"Date: %s\" }\n", VrmlString(date.c_str()).c_str());
    WriteIndent(1);
    // The default for the whole scene, which OpenNodeSeparator overrides for mirrored nodes.
    std::fputs("ShapeHints {\n", outFile);
    const char* const fields[] = {"shapeType SOLID\n", "vertexOrdering COUNTERCLOCKWISE\n", "faceType CONVEX\n"};
    for (const char* f : fields) {
        WriteIndent(2);
        std::fputs(f, outFile);
    }
    WriteIndent(1);
    std::fputs("}\n", outFile);
}
