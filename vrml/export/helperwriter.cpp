// The helpers as VRML nodes: a trigger as the anchor and behaviour nodes that wrap its parent
// (or, under the scene's root, nest inside its own separator), a level-of-detail helper as an
// LOD of its members, an inline helper as a WWWInline. Texts go inside quotes, escaped.
#include <algorithm>
#include <string>
#include <vector>

#include "classids.h"
#include "duduexport.h"
#include "dudunodes.h"
#include "inlineobject.h"
#include "lodobject.h"
#include "triggerobject.h"
#include "vrmlstring.h"

namespace {

// Trigger angles are held in degrees and written in radians: 90 becomes about 1.5708.
constexpr float kRadiansPerDegree = 0.017453292f;

// The order matches the nesting of the nodes, outermost first. The value travels to
// WriteTriggerHead as an int and is cast back there.
enum class TriggerKind { click, proximity, box, sight };

// Null for a null node, for a node that evaluates to no object and for an object of another class,
// so callers can pass any child unchecked.
TriggerObject* TriggerOf(INode* node, TimeValue t) {
    Object* object = node ? node->EvalWorldState(t).obj : nullptr;
    return object && object->ClassID() == TriggerClassID ? static_cast<TriggerObject*>(object) : nullptr;
}

// These two actions lead to a link target, which a plain WWWAnchor can express; Animate needs an
// extension node.
bool Jumps(const TriggerDefaults& f) {
    return f.action == TriggerAction::HyperlinkJump || f.action == TriggerAction::SetCamera;
}

// The extension type of a trigger node, without its "_brl_ext".
const char* HeadType(const TriggerDefaults& f, TriggerKind kind, int forParent) {
    // A null result means that no extension type is needed and a WWWAnchor is written; this
    // happens only for a click that does not animate. The box case ignores forParent because a box
    // node is opened only for a trigger under the root.
    const bool animate = f.action == TriggerAction::Animate;
    const bool seen = f.sightMode == 1;
    switch (kind) {
    case TriggerKind::click:
        return animate ? "AnimateOnPick" : nullptr;
    case TriggerKind::proximity:
        if (animate) return forParent ? "AnimateOnProximityObject" : "AnimateOnProximityPoint";
        return forParent ? "WWWAnchorProximityObject" : "WWWAnchorProximityPoint";
    case TriggerKind::box:
        return animate ? "AnimateOnProximityBBox" : "WWWAnchorProximityBBox";
    case TriggerKind::sight:
        if (animate) return seen ? "AnimateOnLineOfSightObject" : "AnimateOnLineOfSight";
        return seen ? "WWWAnchorLineOfSightObject" : "WWWAnchorLineOfSight";
    }
    return nullptr;
}

}  // namespace

// In VRML 1.0 output only a click that jumps survives, since it is a standard WWWAnchor. Opening
// and closing both ask this method, which keeps their braces in step.
bool DUDUExport::OpensClickNode(const TriggerObject& helper) {
    return helper.Fields().onMouseClick && (!vrml10Only || Jumps(helper.Fields()));
}

// WriteTriggerNodes raises level by one for each node it opens, and the raised level is returned
// for the parent's content. The same value must go to CloseParentTriggers: starting at 2, a
// trigger with click and proximity returns 4, and closing writes its braces at levels 3 and 2.
int DUDUExport::OpenParentTriggers(INode* node, int level) {
    for (int i = 0; i < node->ChildCount(); ++i) {
        INode* child = node->ChildNodeAt(i);
        if (TriggerObject* helper = TriggerOf(child, startTime)) WriteTriggerNodes(child, node, *helper, level, 1);
    }
    return level;
}

void DUDUExport::CloseParentTriggers(INode* node, int level) {
    // level is this method's own copy, lowered across all the children in turn; children that are
    // not triggers are passed over.
    for (int i = 0; i < node->ChildCount(); ++i) CloseTriggerNodes(node->ChildNodeAt(i), level);
}

void DUDUExport::WriteTriggerNodes(INode* helperNode, INode* parentNode, const TriggerObject& helper, int& level,
                                   int forParent) {
    // A trigger below another node is written around that parent by OpenParentTriggers, so nothing
    // is written again when its own turn comes.
    if (!forParent && parentNode && !parentNode->IsRootNode()) return;
    const TriggerDefaults& f = helper.Fields();
    const std::string name = NodeName(forParent ? parentNode : helperNode);
    bool named = false;
    // The first node opened carries the name.
    const auto open = [&](TriggerKind kind) {
        WriteIndent(level);
        if (!named) std::fprintf(outFile, "DEF %s ", name.c_str());
        named = true;
        WriteTriggerHead(helper, static_cast<int>(kind), forParent, level);
    };
    // Each block writes the head and fields of one node, then raises level so that the next node
    // nests inside it. The conditions must stay the same as those in CloseTriggerNodes.
    if (OpensClickNode(helper)) {
        open(TriggerKind::click);
        ++level;
    }
    if (!vrml10Only && f.onProximity) {
        open(TriggerKind::proximity);
        Line(level + 1, "distance %s\n", numbers.Number(f.proximityDistance));
        if (!forParent) Line(level + 1, "point 0 0 0 \n");
        ++level;
    }
    if (!vrml10Only && f.onBoundingBox && !forParent) {
        open(TriggerKind::box);
        // The two points are opposite corners of a box centred on the origin: a size of 10 along
        // an axis spans -5 to 5.
        Line(level + 1, "point [ %s, ", numbers.Position(f.boxSize * -0.5f));
        std::fprintf(outFile, " %s ]\n", numbers.Position(f.boxSize * 0.5f));
        ++level;
    }
    if (!vrml10Only && f.onLineOfSight) {
        open(TriggerKind::sight);
        const Point3 from = helperNode->GetNodeTM(startTime).GetTrans();
        Matrix3 target;
        // Without a target both points coincide, so the distance written is 0.
        const Point3 to = helperNode->GetTargetTransform(startTime, target) ? target.GetTrans() : from;
        Line(level + 1, "distance %s\n", numbers.Number(Length(to - from)));
        if (f.sightMode == 1) {
            Line(level + 1, "sightAngle %s\n", numbers.Number(f.viewpointAngle * kRadiansPerDegree));
            Line(level + 1, "vector %s\n", numbers.Direction(to - from));
            Line(level + 1, "vectorAngle %s\n", numbers.Number(f.objectAngle * kRadiansPerDegree));
        } else {
            Line(level + 1, "angle %s\n", numbers.Number(f.viewpointAngle * kRadiansPerDegree));
        }
        ++level;
    }
    // A trigger under the root wraps no geometry, so its nodes close at once and level returns to
    // its starting value.
    if (!forParent) CloseTriggerNodes(helperNode, level);
}

// Writes the type, the opening brace and the fields of the action. The caller has already written
// the indent and any DEF name, adds the fields of the trigger kind afterwards, and sees to the
// closing brace.
void DUDUExport::WriteTriggerHead(const TriggerObject& helper, int type, int forParent, int level) {
    const TriggerDefaults& f = helper.Fields();
    const auto kind = static_cast<TriggerKind>(type);
    if (const char* base = HeadType(f, kind, forParent)) {
        // The result is dereferenced unchecked, so every name that HeadType can return needs a row
        // in the node type table.
        const DuduNodeType& row = *FindDuduNodeType(base);
        std::fprintf(outFile, "%s {\n", DuduTypeName(row).c_str());
        if (writeFieldDecls) Line(level + 1, "%s", row.declaration);
    } else {
        std::fputs("WWWAnchor {\n", outFile);
    }
    const bool click = kind == TriggerKind::click;
    switch (f.action) {
    case TriggerAction::HyperlinkJump:
        // The camera follows the address after a #: "room.wrl" with camera Door gives
        // "room.wrl#Door".
        if (!helper.UrlCamera().empty())
            Line(level + 1, "name \"%s#%s\"\n", VrmlString(helper.Url().c_str()).c_str(),
                 NodeNameTable::LegalName(helper.UrlCamera().c_str()));
        else
            Line(level + 1, "name \"%s\"\n", VrmlString(helper.Url().c_str()).c_str());
        if (click && !helper.UrlDescription().empty())
            Line(level + 1, "description \"%s\"\n", VrmlString(helper.UrlDescription().c_str()).c_str());
        break;
    case TriggerAction::SetCamera: {
        INode* camera = helper.CameraNode();
        // With no file before the #, the name points to a camera within the same scene.
        Line(level + 1, "name \"#%s\"\n", NodeNameTable::LegalName(camera ? camera->GetNodeName() : ""));
        if (click && !helper.CameraDescription().empty())
            Line(level + 1, "description \"%s\"\n", VrmlString(helper.CameraDescription().c_str()).c_str());
        break;
    }
    case TriggerAction::Animate: {
        Line(level + 1, "objectname \"");
        bool first = true;
        for (const TriggerObject::AnimEntry& entry : helper.Entries()) {
            Object* object = entry.node ? entry.node->EvalWorldState(startTime).obj : nullptr;
            if (!object) break;
            const SClass_ID super = object->SuperClassID();
            // A space separates the names inside one quoted string, and cameras and lights are
            // referred to with the suffix _TopLevel.
            std::fprintf(outFile, "%s%s%s", first ? "" : " ", NodeName(entry.node),
                         super == CameraSuperClass || super == LightSuperClass ? "_TopLevel" : "");
            first = false;
        }
        std::fputs("\"\n", outFile);
        Line(level + 1, "start %s\n", f.animStartStop == 0 ? "TRUE" : "FALSE");
        break;
    }
    }
}

// One brace for each node that WriteTriggerNodes opened.
void DUDUExport::CloseTriggerNodes(INode* helperNode, int& level) {
    TriggerObject* helper = TriggerOf(helperNode, startTime);
    if (!helper) return;
    const TriggerDefaults& f = helper->Fields();
    INode* parent = helperNode->GetParentNode();
    const bool underRoot = !parent || parent->IsRootNode();
    // Repeats the conditions of WriteTriggerNodes, with underRoot in place of !forParent. A change
    // to one side alone would leave the braces unbalanced.
    const bool opened[] = {OpensClickNode(*helper), !vrml10Only && f.onProximity != 0,
                           !vrml10Only && f.onBoundingBox != 0 && underRoot, !vrml10Only && f.onLineOfSight != 0};
    for (bool o : opened) {
        if (!o) continue;
        // Lowered before writing, so the brace lines up with the head of its node.
        --level;
        Line(level, "}\n");
    }
}

// The node is complete in itself: it opens and closes here, at the caller's level.
int DUDUExport::WriteInline(const InlineObject& helper, int level) {
    const float half = helper.IconSize() / 2;
    Line(level, "WWWInline {\n");
    Line(level + 1, "name \"%s\"\n", VrmlString(helper.Url().c_str()).c_str());
    Line(level + 1, "bboxSize %s\n", numbers.Scale(Point3(half, half, half)));
    Line(level, "}\n");
    return 1;
}

int DUDUExport::WriteLOD(INode* node, const LODObject& helper, int level) {
    std::vector<LODObject::Member> members;
    // Members without a node are left out before counting, so they take up no place in range.
    for (const LODObject::Member& m : helper.Members())
        if (m.node) members.push_back(m);
    // The ranges must ascend; the stable sort keeps members at equal distances in their list
    // order.
    std::stable_sort(members.begin(), members.end(),
                     [](const LODObject::Member& a, const LODObject::Member& b) { return a.distance < b.distance; });
    // The helper's separator has no transform: the LOD and its members sit in the frame of the
    // helper's parent.
    INode* parent = node->GetParentNode();
    // Takes world positions into the frame of the helper's parent, in which the output is nested.
    const Matrix3 toParent = parent && !parent->IsRootNode() ? Inverse(parent->GetNodeTM(startTime)) : Matrix3();
    const size_t n = members.size();
    // One member is written alone without an LOD, since there is nothing to switch between; with
    // no members nothing is written.
    if (n > 1) {
        Line(level, "LOD {\n");
        Line(level + 1, "center %s\n", numbers.Position((node->GetNodeTM(startTime) * toParent).GetTrans()));
        Line(level + 1, "range [ ");
        // A range separates two neighbouring members, so n members give n - 1 values and the
        // largest distance is not written: 30, 10 and 20 become [ 10, 20 ].
        for (size_t i = 0; i + 1 < n; ++i)
            std::fprintf(outFile, "%s%s", numbers.Number(members[i].distance), i + 2 < n ? ", " : " ]\n");
    }
    for (const LODObject::Member& m : members) {
        INode* memberParent = m.node->GetParentNode();
        const Matrix3 frame =
            memberParent && !memberParent->IsRootNode() ? memberParent->GetNodeTM(startTime) : Matrix3();
        // The member's parent frame is re-expressed in that of the helper's parent, so a member
        // elsewhere in the hierarchy keeps its world position. When both have the same parent the
        // two transforms cancel out.
        WriteNode(m.node, memberParent, level + 1, 1, 0, frame * toParent, nullptr);
    }
    if (n > 1) Line(level, "}\n");
    return 1;
}
