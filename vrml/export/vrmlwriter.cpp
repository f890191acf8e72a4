// The writer core: the recursive walk that writes one Separator per exported node with its name,
// notes and transform, and the header information inside the root's separator.
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "classids.h"
#include "decomp.h"
#include "duduexport.h"
#include "exportdialogs.h"
#include "vrmlstring.h"

namespace {

const float kOne = 1.0f;

bool IsClass(Object* obj, Class_ID id) { return obj && obj->ClassID() == id; }

bool IsCamera(Object* obj) { return IsClass(obj, FreeCameraClassID) || IsClass(obj, TargetCameraClassID); }

}  // namespace

void DUDUExport::WriteIndent(int level) {
    if (!indentOutput) return;
    for (int i = 0; i < level; ++i) std::fputs("  ", outFile);
}

Matrix3 DUDUExport::LocalTransform(INode* node, TimeValue t) {
    Matrix3 world = node->GetNodeTransform(t);
    INode* parent = node->GetParentNode();
    if (!parent || parent->IsRootNode()) return world;
    return world * parent->GetNodeTransform(t).Inverse();
}

int DUDUExport::IsMirrored(INode* node) {
    AffineParts parts;
    decomp_affine(LocalTransform(node, startTime), &parts);
    return parts.f < 0.0f;
}

int DUDUExport::HasAnimation(INode* node) {
    if (vrml10Only || node->IsRootNode()) return 0;
    return node->GetTransformController().KeyCount() > 0 ? 1 : 0;
}

int DUDUExport::IsAnimatedNode(INode* node) {
    if (IsCamera(node->EvalWorldState(0).obj)) return 1;
    if (node->IsRootNode()) return 0;
    for (INode* n = node; n && !n->IsRootNode(); n = n->GetParentNode())
        if (n->IsAnimated()) return 1;
    return 0;
}

int DUDUExport::ShouldWriteObject(INode* node, Object* object, INode* parent) {
    if (!object) return 0;
    if (IsClass(object, TriggerClassID) || IsClass(object, InlineClassID)) return parent && parent->IsRootNode();
    if (object->SuperClassID() == LightSuperClass || IsCamera(object)) return IsAnimatedNode(node);
    if (!object->IsRenderable() && !IsClass(object, LodClassID) && node->ChildCount() == 0) return 0;
    if (!exportHidden && node->IsNodeHidden()) return 0;
    return 1;
}

// `forced` matters once level-of-detail groups are written: their members are written only by
// the group, forced.
void DUDUExport::WriteNode(INode* node, INode* parent, int level, int, int, const Matrix3& accumulated,
                           const char* inheritedName) {
    if (showProgress) ProgressNodeName(NodeName(node));
    const bool isRoot = node->IsRootNode() != 0;
    Object* object = node->EvalWorldState(startTime).obj;
    const int children = node->ChildCount();
    const int write = ShouldWriteObject(node, object, parent);
    const int ownName = 1;

    bool folded = false;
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
        if (!folded) OpenNodeSeparator(node, object, level, ownName, inheritedName);
        if (isRoot) WriteHeaderInfo();
    }
    if (object && write && !folded && !IsClass(object, LodClassID)) WriteNodeTransform(node, level + 1, accumulated);
    if (showProgress) ProgressStep();

    // A node without a separator of its own (folded, hidden, without an object) passes its
    // transform on, so that its children stay where they are.
    Matrix3 passed = isRoot ? accumulated : LocalTransform(node, startTime) * accumulated;
    for (int i = 0; i < children; ++i) {
        INode* child = node->ChildNodeAt(i);
        if (folded)
            WriteNode(child, node, level, 0, i == children - 1, passed, inheritedName ? inheritedName : NodeName(node));
        else if (separator)
            WriteNode(child, node, level + 1, 0, i == children - 1, Matrix3(), nullptr);
        else
            WriteNode(child, node, level + 1, 0, i == children - 1, passed, nullptr);
    }
    if (separator && !folded) CloseNodeSeparator(node, level);
}

void DUDUExport::OpenNodeSeparator(INode* node, Object* object, int level, int ownName, const char* inheritedName) {
    if (node->IsRootNode()) {
        std::fputs("Separator {\n", outFile);
        return;
    }
    WriteIndent(level);
    SClass_ID super = object ? object->SuperClassID() : 0;
    if (super != CameraSuperClass && super != LightSuperClass && ownName) {
        std::fprintf(outFile, "DEF %s Separator {\n", inheritedName ? inheritedName : NodeName(node));
        if (IsMirrored(node)) {
            WriteIndent(level + 1);
            std::fputs("ShapeHints {\n", outFile);
            WriteIndent(level + 2);
            std::fputs("vertexOrdering CLOCKWISE\n", outFile);
            WriteIndent(level + 1);
            std::fputs("}\n", outFile);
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
            if (r == c ? std::memcmp(&v, &kOne, sizeof v) != 0 : !(std::fabs(v) <= 0.00001f)) identity = false;
        }
    WriteIndent(level);
    if (identity) {
        std::fprintf(outFile, "Translation { translation %s }\n", numbers.Position(m.GetTrans()));
        return;
    }
    AffineParts parts;
    decomp_affine(m, &parts);
    float angle = 0.0f;
    Point3 axis;
    AngAxisFromQ(parts.q, &angle, axis);
    std::fprintf(outFile, "Translation { translation %s }\n", numbers.Position(parts.t));
    if (angle != 0.0f) {
        WriteIndent(level);
        std::fprintf(outFile, "Rotation { rotation %s }\n", numbers.AxisAngle(axis, -angle));
    }
    Point3 k = parts.f < 0.0f ? -parts.k : parts.k;
    if (k.x != 1.0f || k.y != 1.0f || k.z != 1.0f) {
        WriteIndent(level);
        std::fprintf(outFile, "Scale { scaleFactor %s }\n", numbers.Scale(k));
    }
}

void DUDUExport::WriteHeaderInfo() {
    float version = 1.0f, revision = 0.0f;
    if (!moduleVersion || !moduleVersion(&version, &revision)) {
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
    if (!date.empty()) date.pop_back();
    const char* file = hostInterface->SceneFileName();
    WriteIndent(1);
    if (file && *file)
        std::fprintf(outFile, "Info { string \"Orvex File: %s, Date: %s\" }\n", VrmlString(file).c_str(),
                     VrmlString(date.c_str()).c_str());
    else
        std::fprintf(outFile, "Info { string \"Date: %s\" }\n", VrmlString(date.c_str()).c_str());
    WriteIndent(1);
    std::fputs("ShapeHints {\n", outFile);
    const char* const fields[] = {"shapeType SOLID\n", "vertexOrdering COUNTERCLOCKWISE\n", "faceType CONVEX\n"};
    for (const char* f : fields) {
        WriteIndent(2);
        std::fputs(f, outFile);
    }
    WriteIndent(1);
    std::fputs("}\n", outFile);
}
