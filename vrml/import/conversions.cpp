// The conversion of every node class: which groups make host group nodes and which children they
// convert, which property nodes push elements, and which nodes reach the mesh builder. One table
// maps each node class to its conversion; a class without an entry converts to nothing.
#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

#include "dummyobject.h"
#include "inode.h"
#include "lightscameras.h"
#include "logsys.h"
#include "qv2nodes.h"
#include "qvextnodes.h"
#include "qvnodes1.h"
#include "readerrors.h"
#include "resload.h"
#include "resource.h"
#include "scenebuilder.h"
#include "sceneimport.h"

namespace {

using Conversion = void (*)(SceneBuilder& builder, QvNode* node);

// The children of a group, in a list the builder lends: conversions nest, so a few lists serve
// a whole import. VRML 1.0 children are the group's first count (all when negative); VRML 2.0
// children those of the field's count from first that may stand in a group (node-kind bit 0).
class Children {
public:
    // The count limits child slots, not kept children: with count 2 and a null first child the
    // list holds one node. A group without a child list gives an empty one.
    Children(SceneBuilder& b, QvNode* node, int count = -1) : builder(b), list(b.LendList()) {
        auto* group = static_cast<QvGroup*>(node);
        const int n = group->childList ? group->ChildCount() : 0;
        const int taken = count < 0 ? n : std::min(n, count);
        list.reserve(taken);
        for (int i = 0; i < taken; ++i)
            if (QvNode* child = group->ChildAt(i)) list.push_back(child);
    }
    // The end is cut to the field: first 2 and count 1 in a field of 5 take slot 2 alone. A start
    // past the end, say 7 in a field of 5, gives end 5 and no pass through the loop. The max keeps
    // that negative length from turning into a huge unsigned size in reserve.
    Children(SceneBuilder& b, const QvMFNode& field, int first = 0, int count = -1) : builder(b), list(b.LendList()) {
        const int end = count < 0 ? field.count : std::min(field.count, first + count);
        list.reserve(std::max(end - first, 0));
        for (int i = first; i < end; ++i)
            if (QvNode* child = field.values[i].node; child && (child->statusFlags & KIND_CHILD)) list.push_back(child);
    }
    // The borrowed list goes back when the object dies. Copying is deleted because a copy would
    // hand back a second list for a single loan.
    ~Children() { builder.TakeBackList(std::move(list)); }
    Children(const Children&) = delete;
    Children& operator=(const Children&) = delete;
    operator const std::vector<QvNode*>&() const { return list; }
    operator std::vector<QvNode*>&() { return list; }
    std::size_t size() const { return list.size(); }
    bool empty() const { return list.empty(); }
    QvNode* operator[](std::size_t i) const { return list[i]; }

private:
    SceneBuilder& builder;
    std::vector<QvNode*> list;
};

void ConvertAll(SceneBuilder& b, const std::vector<QvNode*>& children) {
    for (QvNode* child : children) b.Convert(child);
}

// Unlike ConvertAll alone, this brackets the children in a scope of their own. Each path through
// here must reach LeaveScope, so do not add an early return between the two calls.
void InScope(SceneBuilder& b, const std::vector<QvNode*>& children) {
    b.EnterScope();
    ConvertAll(b, children);
    b.LeaveScope();
}

// VRML 1.0 ----------------------------------------------------------------------------------

void ConvertGroup(SceneBuilder& b, QvNode* node) {
    // No scope is opened: what the children push stays in force for the siblings after the group,
    // as VRML 1.0 has it for Group. The temporary list lives until the whole statement ends, so it
    // outlasts the nested conversions.
    ConvertAll(b, Children(b, node));
}

void Separator(SceneBuilder& b, QvNode* node, const char* prefix, int count = -1) {
    CyMatrix local, world;
    b.GetTransforms(local, world);
    b.CreateGroupNode(node, prefix, Children(b, node, count));
}

void ConvertSeparator(SceneBuilder& b, QvNode* node) {
    Separator(b, node, "VSep");
}

void ConvertAnchor(SceneBuilder& b, QvNode* node) {
    Separator(b, node, "VAnc");
}

void ConvertLod(SceneBuilder& b, QvNode* node) {
    auto* lod = static_cast<QvLOD*>(node);
    // A LOD with k ranges tells k + 1 levels apart, so children past that are never shown: 5
    // children with 2 ranges give 3, and 2 children with 4 ranges give 2.
    const int n = std::min(lod->ChildCount(), lod->range.count + 1);
    // A measuring or suppressed visit goes through all the levels that can show and makes no host
    // node. A building visit makes the group node from the first child alone.
    if (b.measuring || b.suppressed > 0)
        InScope(b, Children(b, node, n));
    else
        Separator(b, node, "VLOD", 1);
}

void ConvertSwitch(SceneBuilder& b, QvNode* node) {
    auto* sw = static_cast<QvSwitch*>(node);
    const Children children(b, node);
    const int w = sw->whichChild.value;
    // In VRML 1.0, -3 selects every child, and they convert like those of a plain group, with no
    // scope around them.
    if (w == -3) {
        ConvertAll(b, children);
        return;
    }
    const int count = static_cast<int>(children.size());
    // The chosen child goes before its siblings, so it meets the stacks as the switch found them,
    // whatever its place in the list. With -1 nothing is chosen and the loop below visits all
    // children suppressed.
    if (w >= 0 && w < count) b.Convert(children[w]);
    // The other children are still visited because their property nodes push elements even while
    // shapes are held back. It is a counter and not a flag, so that a switch inside an unchosen
    // child does not lift the suppression when it ends.
    ++b.suppressed;
    for (int i = 0; i < count; ++i)
        if (i != w) b.Convert(children[i]);
    --b.suppressed;
}

void ConvertTransformSeparator(SceneBuilder& b, QvNode* node) {
    // The no-op element serves as a marker on the transformation stack. If it cannot be pushed,
    // the children are not converted, since there would be no mark to unwind to.
    if (!b.PushElement(TRANSFORMATION_ELEMENT, node, NO_OP_TRANSFORM_SUBTYPE)) return;
    BuilderElement* marker = b.Top(TRANSFORMATION_ELEMENT);
    ConvertAll(b, Children(b, node));
    // Only transformations are unwound; materials, coordinates and the like pushed by the children
    // stay for later siblings. Dropping stops with the marker on top, and the null test ends the
    // loop should the stack run empty.
    while (b.Top(TRANSFORMATION_ELEMENT) && b.Top(TRANSFORMATION_ELEMENT) != marker)
        b.DropElement(TRANSFORMATION_ELEMENT);
}

void ConvertWwwInline(SceneBuilder& b, QvNode* node) {
    // Without a root the node converts to nothing. The root goes through Convert, so inlined files
    // count towards the same nesting and instance limits.
    if (QvNode* root = static_cast<QvWWWInline*>(node)->inlineRoot) b.Convert(root);
}

// The element kind and subtype are template arguments because a table entry is a bare function
// pointer with no room for data. There is no test for measuring or suppression: later shapes
// depend on these elements in every kind of visit.
template <int Kind, int Subtype = UNKNOWN_SUBTYPE>
void PushProperty(SceneBuilder& b, QvNode* node) {
    b.PushElement(Kind, node, Subtype);
}

void ConvertFaceSet1(SceneBuilder& b, QvNode* node) {
    // The shape conversions share this order: a suppressed visit does nothing, a measuring visit
    // only reports extents, and only a visit that is neither builds geometry.
    if (b.suppressed > 0) return;
    auto* set = static_cast<QvIndexedFaceSet*>(node);
    if (b.measuring)
        b.MeasureCoordinates(set->coordIndex);
    else
        b.ConvertFaceSet(set->coordIndex, set->textureCoordIndex, set->normalIndex, set->materialIndex, node, 1, 0.5);
}

void ConvertLineSet1(SceneBuilder& b, QvNode* node) {
    if (b.suppressed > 0) return;
    auto* set = static_cast<QvIndexedLineSet*>(node);
    // Lines and points are measured without arguments, whereas a face set names the coordinate
    // indices it uses.
    if (b.measuring)
        b.MeasurePointsAndLines();
    else
        b.ConvertLineSet(set->coordIndex, set->materialIndex, &set->textureCoordIndex, node);
}

void ConvertPointSet1(SceneBuilder& b, QvNode* node) {
    if (b.suppressed > 0) return;
    auto* set = static_cast<QvPointSet*>(node);
    if (b.measuring)
        b.MeasurePointsAndLines();
    else
        b.BuildPointSetMesh(set->startIndex.value, set->numPoints.value, node);
}

void ConvertCube(SceneBuilder& b, QvNode* node) {
    auto* cube = static_cast<QvCube*>(node);
    if (b.suppressed > 0) return;
    // The name prefix is passed to BuildBox because the VRML 2.0 Box uses the same builder call
    // under another prefix.
    if (b.measuring)
        b.MeasureBox(cube->width.value, cube->height.value, cube->depth.value);
    else
        b.BuildBox(cube->width.value, cube->height.value, cube->depth.value, node, "VCube");
}

void ConvertCylinder1(SceneBuilder& b, QvNode* node) {
    auto* cylinder = static_cast<QvCylinder*>(node);
    if (b.suppressed > 0) return;
    // The parts mask takes no part in measuring: a cylinder without its caps is measured like a
    // full one.
    if (b.measuring)
        b.MeasureCylinder(cylinder->height.value, cylinder->radius.value);
    else
        b.BuildCylinder(cylinder->parts.value, cylinder->height.value, cylinder->radius.value, node);
}

void ConvertCone1(SceneBuilder& b, QvNode* node) {
    auto* cone = static_cast<QvCone*>(node);
    if (b.suppressed > 0) return;
    if (b.measuring)
        b.MeasureCone(cone->height.value, cone->bottomRadius.value);
    else
        b.BuildCone(cone->parts.value, cone->height.value, cone->bottomRadius.value, node);
}

void ConvertSphere1(SceneBuilder& b, QvNode* node) {
    auto* sphere = static_cast<QvSphere*>(node);
    if (b.suppressed > 0) return;
    if (b.measuring)
        b.MeasureSphere(sphere->radius.value);
    else
        b.BuildSphere(sphere->radius.value, node);
}

// VRML 2.0 ----------------------------------------------------------------------------------

// The dummy scene node of a VRML 2.0 grouping node, placed by its local transform and named;
// null when the host could not make it.
INode* AddGroupNode(SceneBuilder& b, QvNode* node, const char* prefix, const CyMatrix& local) {
    // Each step depends on the one before, and any failure ends in null, on which the callers skip
    // the whole group with its children.
    ImportNode* imported = b.importInterface->NewImportNode();
    if (!imported) return nullptr;
    // The nothrow form turns a failed allocation into null, which the next test handles together
    // with a refused reference. A dummy that was not taken over is deleted here, as nothing else
    // holds it.
    auto* dummy = new (std::nothrow) DummyObject();
    if (!dummy || imported->ReferenceObject(dummy) != 1) {
        if (dummy) dummy->DeleteThis();
        return nullptr;
    }
    b.importInterface->AddNodeToScene(imported);
    INode* sceneNode = imported->GetSceneNode();
    if (!sceneNode) return nullptr;
    Matrix3 tm;
    ToHostMatrix(local, tm);
    imported->SetNodeTransform(0, tm);
    b.NameNewNode(imported, node, prefix);
    return sceneNode;
}

// Converts the children under the group's scene node, then hangs it below the current parent.
void UnderGroupNode(SceneBuilder& b, INode* sceneNode, const std::vector<QvNode*>& children) {
    // Nodes made by the children find their parent through the builder, so the group's scene node
    // stands in as parent during the conversion and the old one must be put back afterwards, or
    // later siblings would land in this group.
    INode* previous = b.GetParentNode();
    b.SetParentNode(sceneNode);
    InScope(b, children);
    // The 0 tells the host not to preserve the child's world position, so the local matrix set in
    // AddGroupNode is read relative to the parent. At the top there is no parent and nothing is
    // attached.
    if (previous) previous->AttachChild(sceneNode, 0);
    b.SetParentNode(previous);
}

// The group procedure of Group, Billboard, Collision, Anchor, LOD and Switch.
void Vrml2Group(SceneBuilder& b, QvNode* node, const char* prefix, const std::vector<QvNode*>& children,
                const std::vector<QvNode*>& measured) {
    // The two lists differ for LOD and Switch: a measuring or suppressed visit converts the
    // measured list without a host node, a building visit only the list of children that show.
    CyMatrix local, world;
    b.GetTransforms(local, world);
    if (b.measuring || b.suppressed > 0) {
        if (!measured.empty()) InScope(b, measured);
        return;
    }
    // The test is on the measured list, not on the children. A Switch with 3 choices and
    // whichChoice -1 has 3 measured nodes and no children, so it still gets its group node; a
    // group with nothing in it at all gets none.
    if (measured.empty()) return;
    if (INode* sceneNode = AddGroupNode(b, node, prefix, local)) UnderGroupNode(b, sceneNode, children);
}

// The class is a template argument only to reach its children field with the right cast. The same
// list serves for building and measuring.
template <class T>
void ConvertVrml2Group(SceneBuilder& b, QvNode* node, const char* prefix) {
    const Children children(b, static_cast<T*>(node)->children);
    Vrml2Group(b, node, prefix, children, children);
}

void ConvertGroup2(SceneBuilder& b, QvNode* node) {
    ConvertVrml2Group<Qv2Group>(b, node, "V2Grp");
}
void ConvertBillboard(SceneBuilder& b, QvNode* node) {
    ConvertVrml2Group<Qv2Billboard>(b, node, "V2Bill");
}
void ConvertCollision(SceneBuilder& b, QvNode* node) {
    ConvertVrml2Group<Qv2Collision>(b, node, "V2Coll");
}
void ConvertAnchor2(SceneBuilder& b, QvNode* node) {
    ConvertVrml2Group<Qv2Anchor>(b, node, "V2Anc");
}

void ConvertLod2(SceneBuilder& b, QvNode* node) {
    auto* lod = static_cast<Qv2LOD*>(node);
    // With 4 levels and 2 ranges, 3 levels are measured and only the first is built. Should the
    // node in slot 0 not be one that may stand in a group, the first list is empty and the group
    // node gets no children.
    const int n = std::min(lod->level.count, lod->range.count + 1);
    const Children levels(b, lod->level, 0, n);
    const Children first(b, lod->level, 0, 1);
    Vrml2Group(b, node, "V2LOD", first, levels);
}

void ConvertSwitch2(SceneBuilder& b, QvNode* node) {
    auto* sw = static_cast<Qv2Switch*>(node);
    const Children all(b, sw->choice);
    const int w = sw->whichChoice.value;
    // The choice counts slots of the field. A choice of 2 among 5 gives the range from 2 to 3; a
    // choice of -1 asks for 0 nodes from -1, so the range is empty and no slot is read.
    const Children chosen(b, sw->choice, w, w >= 0 && w < sw->choice.count ? 1 : 0);
    // A choice out of range still makes its (empty) group node.
    Vrml2Group(b, node, "V2Swi", chosen, all);
}

void ConvertTransform2(SceneBuilder& b, QvNode* node) {
    auto* t = static_cast<Qv2Transform*>(node);
    CyMatrix local, world;
    // The node's transform is pushed just long enough to read the local matrix that includes it,
    // then popped, so the return for an empty group below leaves the stack as it was. If nothing
    // was pushed, the matrix is the surrounding one.
    if (b.PushTransform(node)) {
        b.GetTransforms(local, world);
        b.PopTransform();
    } else {
        b.GetTransforms(local, world);
    }
    const Children children(b, t->children);
    if (children.empty()) return;
    // Here the transform is pushed inside the scope and popped before the scope is left, so that
    // the shapes below are measured through it. The pop depends on the push having happened;
    // otherwise it would take away an element of an outer node.
    if (b.measuring || b.suppressed > 0) {
        b.EnterScope();
        const int pushed = b.PushTransform(node);
        ConvertAll(b, children);
        if (pushed) b.PopTransform();
        b.LeaveScope();
        return;
    }
    INode* sceneNode = AddGroupNode(b, node, "V2Xfm", local);
    if (!sceneNode) return;
    // The routes need the scene node, so they are taken after it exists and before any child is
    // converted.
    TakeTransformRoutes(b, node, sceneNode);
    // The local matrix is already on the scene node; this second push keeps the transform on the
    // stack while the children convert.
    const int pushed = b.PushTransform(node);
    UnderGroupNode(b, sceneNode, children);
    if (pushed) b.PopTransform();
}

void ConvertInline2(SceneBuilder& b, QvNode* node) {
    if (QvNode* root = static_cast<Qv2Inline*>(node)->inlineRoot) b.Convert(root);
}

// A shape only sets the scene for its geometry: the appearance is on the stacks while that one
// node converts and is gone before the next sibling.
void ConvertShape(SceneBuilder& b, QvNode* node) {
    auto* shape = static_cast<Qv2Shape*>(node);
    QvNode* geometry = shape->geometry.value.node;
    // The kind bit turns away a node that is no geometry, such as a group put in the geometry
    // field, which Convert would otherwise gladly convert.
    if (!geometry || !(geometry->statusFlags & KIND_GEOMETRY)) return;
    const int pushed = b.PushAppearance(shape->appearance.value.node);
    b.Convert(geometry);
    if (pushed) b.PopAppearance();
}

void ConvertFaceSet2(SceneBuilder& b, QvNode* node) {
    // VRML 2.0 keeps colours, coordinates and normals in fields. They are pushed as elements here
    // so that the same ConvertFaceSet serves both versions. The cast below gives null for a
    // missing node and for one of the wrong class alike.
    auto* set = static_cast<Qv2IndexedFaceSet*>(node);
    // Without coordinates there is nothing to build.
    if (!dynamic_cast<Qv2Coordinate*>(set->coord.value.node)) return;
    const int colour = b.PushColorMaterial(set->color.value.node);
    // The flag is true only on a visit that will build the mesh, not on a measuring or suppressed
    // one.
    const int coord = b.PushCoordinates(set->coord.value.node, !b.measuring && b.suppressed <= 0);
    const int normal = b.PushNormals(set->normal.value.node);
    // Without texture coordinates a texture takes the default mapping, not one point for every vertex.
    const int texCoord = set->texCoord.value.node ? b.PushTextureCoordinates(set->texCoord.value.node) : 0;
    const int materialBinding = b.PushFaceSetMaterialBinding(node);
    const int normalBinding = b.PushFaceSetNormalBinding(node);
    const int hints = b.PushFaceSetShapeHints(node);
    if (b.suppressed <= 0) {
        if (b.measuring)
            b.MeasureCoordinates(set->coordIndex);
        else
            b.ConvertFaceSet(set->coordIndex, set->texCoordIndex, set->normalIndex, set->colorIndex, node,
                             set->color.value.node ? 1 : 0, 0.0);
    }
    // The pops run in the reverse order of the pushes, each only if its push reported success, so
    // the stacks end as they began. Anything added above needs its pop at the mirrored place here.
    if (hints) b.PopShapeHints();
    if (normalBinding) b.PopNormalBinding();
    if (materialBinding) b.PopMaterialBinding();
    if (texCoord) b.PopTextureCoordinates();
    if (normal) b.PopNormals();
    if (coord) b.PopCoordinates();
    if (colour) b.PopColorMaterial();
}

// A line set or a point set, with its colours, coordinates and colour binding on the stacks.
void ConvertLinesOrPoints2(SceneBuilder& b, QvNode* node) {
    // The table sends only these two classes here, so a node that is no line set must be a point
    // set and the static cast holds. Exactly one of the two pointers is set, and each later choice
    // tests lines.
    auto* lines = dynamic_cast<Qv2IndexedLineSet*>(node);
    auto* points = static_cast<Qv2PointSet*>(lines ? nullptr : node);
    QvNode* coordNode = lines ? lines->coord.value.node : points->coord.value.node;
    if (!dynamic_cast<Qv2Coordinate*>(coordNode)) return;
    const int colour = b.PushColorMaterial(lines ? lines->color.value.node : points->color.value.node);
    const int coord = b.PushCoordinates(coordNode);
    const int materialBinding = lines ? b.PushLineSetMaterialBinding(node) : b.PushPointSetMaterialBinding(node);
    // A VRML 2.0 point set has no range fields, so it passes start 0 and count -1, the values with
    // which VRML 1.0 asks for all points. Line sets pass null because they have no texture
    // coordinate indices.
    if (b.suppressed <= 0) {
        if (b.measuring)
            b.MeasurePointsAndLines();
        else if (lines)
            b.ConvertLineSet(lines->coordIndex, lines->colorIndex, nullptr, node);
        else
            b.BuildPointSetMesh(0, -1, node);
    }
    if (materialBinding) b.PopMaterialBinding();
    if (coord) b.PopCoordinates();
    if (colour) b.PopColorMaterial();
}

// This follows the face set pattern, but no coordinates are pushed: the grid's heights and spacing
// are fields of the node itself, which is why measuring and building both receive the node.
void ConvertElevationGrid(SceneBuilder& b, QvNode* node) {
    auto* grid = static_cast<Qv2ElevationGrid*>(node);
    const int colour = b.PushColorMaterial(grid->color.value.node);
    const int normal = b.PushNormals(grid->normal.value.node);
    // Without a texCoord node the grid spans the texture over itself.
    const int texCoord = grid->texCoord.value.node ? b.PushTextureCoordinates(grid->texCoord.value.node) : 0;
    const int materialBinding = b.PushGridMaterialBinding(node);
    const int normalBinding = b.PushGridNormalBinding(node);
    const int hints = b.PushGridShapeHints(node);
    if (b.suppressed <= 0) {
        if (b.measuring)
            b.MeasureElevationGrid(node);
        else
            b.BuildElevationGridMesh(node);
    }
    if (hints) b.PopShapeHints();
    if (normalBinding) b.PopNormalBinding();
    if (materialBinding) b.PopMaterialBinding();
    if (texCoord) b.PopTextureCoordinates();
    if (normal) b.PopNormals();
    if (colour) b.PopColorMaterial();
}

void ConvertExtrusion(SceneBuilder& b, QvNode* node) {
    // One builder call does both jobs: 0 goes in when measuring, 1 when building.
    if (b.suppressed <= 0) b.BuildExtrusion(node, b.measuring ? 0 : 1);
}

void ConvertBox(SceneBuilder& b, QvNode* node) {
    // The three values are width, height and depth, the order in which the Cube conversion passes
    // its separate fields.
    const float* size = static_cast<Qv2Box*>(node)->size.value;
    if (b.suppressed > 0) return;
    if (b.measuring)
        b.MeasureBox(size[0], size[1], size[2]);
    else
        b.BuildBox(size[0], size[1], size[2], node, "VBox");
}

void ConvertCylinder2(SceneBuilder& b, QvNode* node) {
    auto* cylinder = static_cast<Qv2Cylinder*>(node);
    // The three switches are folded into the mask that a VRML 1.0 cylinder carries ready-made, so
    // one builder serves both. With top off and the others on, the mask is sides and bottom.
    const int parts = (cylinder->side.value ? SceneBuilder::CYLINDER_SIDES : 0) |
                      (cylinder->top.value ? SceneBuilder::CYLINDER_TOP : 0) |
                      (cylinder->bottom.value ? SceneBuilder::CYLINDER_BOTTOM : 0);
    if (b.suppressed > 0) return;
    if (b.measuring)
        b.MeasureCylinder(cylinder->height.value, cylinder->radius.value);
    else
        b.BuildCylinder(parts, cylinder->height.value, cylinder->radius.value, node);
}

void ConvertCone2(SceneBuilder& b, QvNode* node) {
    auto* cone = static_cast<Qv2Cone*>(node);
    const int parts =
        (cone->side.value ? SceneBuilder::CONE_SIDES : 0) | (cone->bottom.value ? SceneBuilder::CONE_BOTTOM : 0);
    if (b.suppressed > 0) return;
    if (b.measuring)
        b.MeasureCone(cone->height.value, cone->bottomRadius.value);
    else
        b.BuildCone(parts, cone->height.value, cone->bottomRadius.value, node);
}

void ConvertSphere2(SceneBuilder& b, QvNode* node) {
    auto* sphere = static_cast<Qv2Sphere*>(node);
    if (b.suppressed > 0) return;
    if (b.measuring)
        b.MeasureSphere(sphere->radius.value);
    else
        b.BuildSphere(sphere->radius.value, node);
}

void ConvertAsciiText(SceneBuilder& b, QvNode* node) {
    auto* text = static_cast<QvAsciiText*>(node);
    // Text adds nothing to a measuring visit, so it has no influence on the measured extents.
    if (b.suppressed <= 0 && !b.measuring)
        b.CreateTextShapes(text->string, text->width, text->justification.value, text->spacing.value, 0.0f, node, 1);
}

void ConvertText2(SceneBuilder& b, QvNode* node) {
    auto* text = static_cast<Qv2Text*>(node);
    // The font style is pushed around the text only. In VRML 2.0 justification and spacing belong
    // to the font style and not to the text node, so the call below passes zeros where the VRML
    // 1.0 text passes its own fields.
    const int pushed = b.PushFontStyle(text->fontStyle.value.node);
    if (b.suppressed <= 0 && !b.measuring)
        b.CreateTextShapes(text->string, text->length, 0, 0.0f, text->maxExtent.value, node, 0);
    if (pushed) b.PopFontStyle();
}

const std::unordered_map<const QvNodeClass*, Conversion>& Conversions() {
    // The table is built on the first call. Its keys are addresses of the class objects, so it
    // does not matter whether those objects are initialised yet. A lookup matches the exact class:
    // a derived node class needs an entry of its own.
    static const std::unordered_map<const QvNodeClass*, Conversion> table = {
        {&QvGroup::nodeClass, ConvertGroup},
        {&QvSeparator::nodeClass, ConvertSeparator},
        {&QvWWWAnchor::nodeClass, ConvertAnchor},
        {&QvLOD::nodeClass, ConvertLod},
        {&QvSwitch::nodeClass, ConvertSwitch},
        {&QvTransformSeparator::nodeClass, ConvertTransformSeparator},
        {&QvWWWInline::nodeClass, ConvertWwwInline},
        {&QvCoordinate3::nodeClass, PushProperty<COORDINATE3_ELEMENT>},
        {&QvFontStyle::nodeClass, PushProperty<FONT_STYLE_ELEMENT>},
        {&QvMaterial::nodeClass, PushProperty<MATERIAL_ELEMENT>},
        {&QvMaterialBinding::nodeClass, PushProperty<MATERIAL_BINDING_ELEMENT>},
        {&QvNormal::nodeClass, PushProperty<NORMAL_ELEMENT>},
        {&QvNormalBinding::nodeClass, PushProperty<NORMAL_BINDING_ELEMENT>},
        {&QvShapeHints::nodeClass, PushProperty<SHAPE_HINTS_ELEMENT>},
        {&QvTexture2::nodeClass, PushProperty<TEXTURE2_ELEMENT>},
        {&QvTexture2Transform::nodeClass, PushProperty<TEXTURE2_TRANSFORMATION_ELEMENT>},
        {&QvTextureCoordinate2::nodeClass, PushProperty<TEXTURE_COORDINATE2_ELEMENT>},
        {&QvMatrixTransform::nodeClass, PushProperty<TRANSFORMATION_ELEMENT, MATRIX_TRANSFORM_SUBTYPE>},
        {&QvRotation::nodeClass, PushProperty<TRANSFORMATION_ELEMENT, ROTATION_SUBTYPE>},
        {&QvScale::nodeClass, PushProperty<TRANSFORMATION_ELEMENT, SCALE_SUBTYPE>},
        {&QvTransform::nodeClass, PushProperty<TRANSFORMATION_ELEMENT, TRANSFORM_SUBTYPE>},
        {&QvTranslation::nodeClass, PushProperty<TRANSFORMATION_ELEMENT, TRANSLATION_SUBTYPE>},
        {&QvDirectionalLight::nodeClass, ConvertLight},
        {&QvPointLight::nodeClass, ConvertLight},
        {&QvSpotLight::nodeClass, ConvertLight},
        {&QvOrthographicCamera::nodeClass, ConvertCamera},
        {&QvPerspectiveCamera::nodeClass, ConvertCamera},
        {&QvIndexedFaceSet::nodeClass, ConvertFaceSet1},
        {&QvPointSet::nodeClass, ConvertPointSet1},
        {&QvIndexedLineSet::nodeClass, ConvertLineSet1},
        {&QvCube::nodeClass, ConvertCube},
        {&QvCylinder::nodeClass, ConvertCylinder1},
        {&QvCone::nodeClass, ConvertCone1},
        {&QvSphere::nodeClass, ConvertSphere1},
        {&QvAnimationFrames::nodeClass, PushProperty<ANIMATION_FRAME_ELEMENT>},
        {&QvAnimationStyle::nodeClass, PushProperty<ANIMATION_KEYS_ELEMENT, ANIMATION_STYLE_SUBTYPE>},
        {&QvColorKey::nodeClass, PushProperty<ANIMATION_KEYS_ELEMENT, COLOR_KEY_SUBTYPE>},
        {&QvHideKey::nodeClass, PushProperty<ANIMATION_KEYS_ELEMENT, HIDE_KEY_SUBTYPE>},
        {&QvPositionKey::nodeClass, PushProperty<ANIMATION_KEYS_ELEMENT, POSITION_KEY_SUBTYPE>},
        {&QvRotationKey::nodeClass, PushProperty<ANIMATION_KEYS_ELEMENT, ROTATION_KEY_SUBTYPE>},
        {&QvScaleKey::nodeClass, PushProperty<ANIMATION_KEYS_ELEMENT, SCALE_KEY_SUBTYPE>},
        {&Qv2Group::nodeClass, ConvertGroup2},
        {&Qv2Billboard::nodeClass, ConvertBillboard},
        {&Qv2Collision::nodeClass, ConvertCollision},
        {&Qv2Anchor::nodeClass, ConvertAnchor2},
        {&Qv2LOD::nodeClass, ConvertLod2},
        {&Qv2Switch::nodeClass, ConvertSwitch2},
        {&Qv2Transform::nodeClass, ConvertTransform2},
        {&Qv2Inline::nodeClass, ConvertInline2},
        {&Qv2Shape::nodeClass, ConvertShape},
        {&Qv2IndexedFaceSet::nodeClass, ConvertFaceSet2},
        {&Qv2PointSet::nodeClass, ConvertLinesOrPoints2},
        {&Qv2IndexedLineSet::nodeClass, ConvertLinesOrPoints2},
        {&Qv2ElevationGrid::nodeClass, ConvertElevationGrid},
        {&Qv2Extrusion::nodeClass, ConvertExtrusion},
        {&Qv2Box::nodeClass, ConvertBox},
        {&Qv2Cylinder::nodeClass, ConvertCylinder2},
        {&Qv2Cone::nodeClass, ConvertCone2},
        {&Qv2Sphere::nodeClass, ConvertSphere2},
        {&Qv2DirectionalLight::nodeClass, ConvertLight},
        {&Qv2PointLight::nodeClass, ConvertLight},
        {&Qv2SpotLight::nodeClass, ConvertLight},
        {&Qv2Viewpoint::nodeClass, ConvertCamera},
        {&Qv2TimeSensor::nodeClass, ConvertTimeSensor},
        {&QvAsciiText::nodeClass, ConvertAsciiText},
        {&Qv2Text::nodeClass, ConvertText2},
    };
    return table;
}

}  // namespace

// Null and either limit give 0. A node whose class has no entry still gives 1, so the result does
// not tell whether anything was made.
int SceneBuilder::Convert(QvNode* node) {
    if (!node) return 0;
    // Conversions recurse through here, so this bound also ends a loop of nodes that contain each
    // other before it exhausts the call stack.
    if (nesting >= kMaxNesting) {
        ReportLimit(IDS_BUILD_TOO_DEEP, kMaxNesting);
        return 0;
    }
    // The first visit in a pass is free; only repeats count. Repeats can multiply: if each of 10
    // nested groups holds the next one twice, the innermost is reached 1024 times, though nesting
    // stays small. Past the limit repeats are refused, but nodes not yet seen still convert.
    const bool again = node->convertedInPass == pass;
    node->convertedInPass = pass;
    if (again && ++instances > kMaxInstances) {
        ReportLimit(IDS_TOO_MANY_INSTANCES, kMaxInstances);
        return 0;
    }
    auto it = Conversions().find(node->NodeClass());
    // A VRML 1.0 node is shown again only through a second parent (USE adds it to another child
    // list); a VRML 2.0 node's fields hold what they name without counting, so its name counts.
    const int shared = node->refCount > 1 || (!node->defName.IsEmpty() && dynamic_cast<Qv2Node*>(node));
    ++nesting;
    // The sum is above 0 while this node or any node above it on the path is shared. Both counters
    // must be undone after the call, so a conversion must come back by a normal return.
    sharedPath += shared;
    if (it != Conversions().end()) it->second(*this, node);
    sharedPath -= shared;
    --nesting;
    return 1;
}

void SceneBuilder::StartPass() {
    // Numbered across builders, so that a node never carries the number of a pass to come.
    static uint64_t passes = 0;
    // A fresh number makes the marks of earlier passes stale at once, with no walk over the nodes
    // to clear them.
    pass = ++passes;
    instances = 0;
}

void SceneBuilder::ReportLimit(int formatId, int limit) {
    // Each message is logged once, however often its limit is hit, and StartPass does not reset
    // this. It counts as reported even when there is no log.
    if (!limitsReported.insert(formatId).second) return;
    LogSys* log = ImportLog();
    if (!log) return;
    const char* format = LoadResText(formatId);
    const char* title = LoadResTextAlt(IDS_VRML_IMPORTER);
    // With prompts suppressed the entry goes to the log without a dialog. If the text cannot be
    // loaded, the bare limit is printed.
    log->LogEntry(SYSLOG_ERROR, suppressPrompts ? FALSE : TRUE, title ? title : "", format ? format : "%d", limit);
}
