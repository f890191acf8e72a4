// Scene nodes: a named place in the scene tree that holds an object (reference 0), a transform
// (separate position, rotation and scale tracks with keys), a visibility track and an object
// offset.
//
// Stand-in choices:
// - The transform is kept relative to the parent; GetNodeTransform gives the world transform at a
//   time. SetNodeTransform takes a world transform, splits it into position, rotation and scale
//   (axes' lengths, the rotation of the normalised axes) and stores them like an animatable
//   parameter (see iparamb.h): keys while animating at a time other than 0, otherwise the whole
//   track moves. Positions and scales interpolate linearly, rotations along the shorter arc.
//   A transform whose axes are not at right angles (a scale along turned axes, a shear) is kept
//   whole: its scale is along the stretch axes of its polar decomposition (decomp.h), which the
//   key keeps as its stretch rotation and the scene file saves.
// - A node changes: its transform sends REFMSG_CHANGE with PART_TM to its dependents and to those
//   of every node below it; a rename REFMSG_NODE_NAMECHANGE; selection REFMSG_NODE_SELECTION; a
//   change of its children REFMSG_NODE_LINK (to the dependents of the parent).
// - A node is never deleted because nothing references it (AutoDelete 0); the scene owns it. When
//   its object is deleted (REFMSG_TARGET_DELETED), the scene deletes the node too.
// - AttachChild with keep-transform keeps the child's world transform; without it the child keeps
//   its local transform and moves with its new parent. While theHold is holding, a transform
//   change and a change of parent each put an undo record.
// - Before a node's Display the host sets the line colour to the node's wire colour, or to the
//   host's frozen colour (FrozenColour) for a frozen node; a pick does not find a frozen node.
//   The scene file keeps the state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "control.h"
#include "hostapi.h"
#include "matrix3.h"
#include "notetrack.h"
#include "object.h"
#include "quat.h"
#include "reference.h"

constexpr SClass_ID BaseNodeSuperClass = 0x1;
inline constexpr Class_ID NodeClassID(0x1, 0);

class Interface;
class Mtl;
struct DisplayMaterial;

// The node's transform controller: separate position, rotation and scale tracks (control.h) of
// its local transform, composed as scale (along the scale's axes), rotation, then position. Its
// sub-controllers are linear tracks until made TCB controllers; the scene file keeps which.
class HOST_API PRSController {
public:
    // One key in all three tracks at its time.
    struct Key {
        TimeValue time;
        Point3 pos;
        Quat rot;
        Point3 scale;
        Quat stretch = Quat();  // the axes the scale is along (identity: the node's own)
    };
    Class_ID ClassID() const { return PRSControlClassID; }
    Matrix3 GetValue(TimeValue t, Interval* valid = nullptr) const;
    void SetValue(TimeValue t, const Matrix3& local, int animating);
    // The number of times at which any track has a key.
    int KeyCount() const;
    void AddKey(const Key& key);
    // Makes the position, rotation and scale tracks TCB controllers, keeping their keys.
    void UseTCBControllers();
    Control* GetPositionController() { return &position; }
    Control* GetRotationController() { return &rotation; }
    Control* GetScaleController() { return &scale; }
    PositionTrack& Position() { return position; }
    RotationTrack& Rotation() { return rotation; }
    ScaleTrack& Scale() { return scale; }
    const PositionTrack& Position() const { return position; }
    const RotationTrack& Rotation() const { return rotation; }
    const ScaleTrack& Scale() const { return scale; }

private:
    PositionTrack position{PositionTrackClassID};
    RotationTrack rotation{RotationTrackClassID};
    ScaleTrack scale{ScaleTrackClassID};
};

// The line colour of frozen nodes: grey.
inline Point3 FrozenColour() {
    return Point3(0.6f, 0.6f, 0.6f);
}

class HOST_API INode : public ReferenceTarget {
public:
    INode();
    ~INode() override;

    Class_ID ClassID() override { return NodeClassID; }
    SClass_ID SuperClassID() override { return BaseNodeSuperClass; }
    void GetClassName(CStr& name) override { name = "Node"; }
    int AutoDelete() override { return 0; }

    const TCHAR* GetNodeName() const { return name.c_str(); }
    void SetNodeName(const TCHAR* newName);

    Object* GetNodeObject() { return object; }
    Object* GetObjectRef() { return object; }
    void SetObjectRef(Object* obj);
    ObjectState EvalWorldState(TimeValue t);
    ObjectState EvaluateWorldState(TimeValue t, int = 0) { return EvalWorldState(t); }

    Matrix3 GetNodeTransform(TimeValue t, Interval* valid = nullptr);
    Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr) { return GetNodeTransform(t, valid); }
    void SetNodeTransform(TimeValue t, const Matrix3& world);
    void SetNodeTM(TimeValue t, const Matrix3& world) { SetNodeTransform(t, world); }
    // Moves the node by val along the axes of tmAxis (its rows; a world offset with the
    // identity). Without affectKids the children stay where they are in the world. The stand-in
    // takes no other pivot or lock into account, so the remaining flags are not used.
    void Move(TimeValue t, const Matrix3& tmAxis, const Point3& val, BOOL localOrigin = FALSE, BOOL affectKids = TRUE,
              int pivMode = 0, BOOL ignoreLocks = FALSE);
    void MoveSceneNode(TimeValue t, const Matrix3& tmAxis, const Point3& val, BOOL localOrigin = FALSE,
                       BOOL affectKids = TRUE, int pivMode = 0, BOOL ignoreLocks = FALSE) {
        Move(t, tmAxis, val, localOrigin, affectKids, pivMode, ignoreLocks);
    }
    // The node's transform with its object offset: the object sits turned by the offset's rotation
    // and moved by its position in the node's space (the pivot is the node's own origin).
    Matrix3 GetObjectTransform(TimeValue t, Interval* valid = nullptr);
    void SetObjOffsetPos(const Point3& p) { offsetPos = p; }
    Point3 GetObjOffsetPos() const { return offsetPos; }
    void SetObjOffsetRot(const Quat& q) { offsetRot = q; }
    Quat GetObjOffsetRot() const { return offsetRot; }
    // Visibility over time: 1 shown, 0 hidden, between them interpolated. A key is set at t
    // whatever the animate mode; without keys the node is fully visible.
    void SetVisibilityKey(TimeValue t, float value);
    float GetVisibility(TimeValue t, Interval* valid = nullptr) const {
        return visibility ? visibility->Value(t, valid) : 1.0f;
    }
    Control* GetVisController() { return &Visibility(); }
    Matrix3 GetParentTM(TimeValue t);
    // The rotation of the world transform at t; setting one turns the node about its own position
    // and keeps the lengths of its axes.
    Quat GetNodeRotation(TimeValue t);
    void SetNodeRotation(TimeValue t, const Quat& rotation);
    PRSController& GetTransformController() { return transform; }

    INode* GetParentNode() { return parent; }
    int IsRootNode() const { return isRoot; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    INode* ChildNodeAt(int i) { return i >= 0 && i < ChildCount() ? children[i] : nullptr; }
    INode* GetChildNode(int i) { return ChildNodeAt(i); }
    void AttachChild(INode* child, int keepTransform = 1);
    // Moves the node under the scene's root.
    void Detach(TimeValue t, int keepTransform = 1);

    // Note tracks (notetrack.h); defined with them in notetrack.cpp.
    int NumNoteTracks() const;
    NoteTrack* GetNoteTrack(int i);
    void AddNoteTrack(const NoteTrack& track);
    // 1 when the node's own transform has keys.
    int IsAnimated();
    // The material the node shows (kept by the scene's material store, material.h), and
    // whether it shows its mesh's vertex colours. Defined in sceneimport.cpp.
    void SetNodeMaterial(Mtl* mtl);
    Mtl* GetNodeMaterial() const;
    void ShowVertexColors(int on);
    int VertexColorsShown() const;

    int Selected() const { return selected; }
    int IsNodeHidden(int = 0, int = 0) const { return hidden; }
    void HideNode(int onOff);
    int IsFrozen() const { return frozen; }
    int NodeIsFrozen() const { return frozen; }
    void Freeze(int onOff);
    int IsNodeInert() const { return inert; }
    void SetNodeInert(int onOff) { inert = onOff != 0; }
    // A temporary node (a helper an editor shows while it works) and the nodes below it are left
    // out of the scene file.
    int IsTemporaryNode() const { return temporary; }
    void SetTemporaryNode(int onOff) { temporary = onOff != 0; }
    DWORD GetWireColor() const { return wireColor; }
    void SetWireColor(DWORD color) { wireColor = color; }
    // What the graphics window draws the node with (graphicswindow.h): its wire colour, as one
    // material.
    DisplayMaterial NodeMaterial() const;
    int NodeMaterialCount() const { return 1; }

    // The material is a reference only while there is one, so scenes without stay as they were.
    int NumRefs() override { return material ? 2 : 1; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& part, RefMessage message) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    // The parent's item number while the scene file loads this node (-1: the root).
    int LoadedParent() const { return loadedParent; }
    // The target's item number while the scene file loads this node (-1: none).
    int LoadedTarget() const { return loadedTarget; }

    // Sends a transform change to this node's dependents and to those of every node below it.
    void NotifyTransformChanged();

    // Targets (lookat.cpp): a node with a target (a target camera or spot) turns its -Z towards
    // the target's position, its X level in the world's XY plane, keeping its position; the
    // target knows the node that looks at it. A link that would make a node look at itself, at a
    // node below it or at a node that looks at another is refused (false). A deleted node leaves
    // its partner without a link. Null unlinks.
    bool SetTarget(INode* node);
    INode* TargetNode() const { return target; }
    INode* LookAtSource() const { return lookAtSource; }
    // 1 with the target's world transform at t in tm, 0 without a target.
    int GetTargetTransform(TimeValue t, Matrix3& tm);

private:
    friend class Interface;
    friend class SceneFile;
    friend struct SceneLinks;
    std::string name;
    Object* object = nullptr;
    PRSController transform;
    INode* parent = nullptr;
    RefLinks<INode> children;
    Interface* scene = nullptr;
    bool isRoot = false;
    bool selected = false;
    bool hidden = false;
    bool frozen = false;
    bool inert = false;
    bool temporary = false;
    bool vertexColors = false;
    DWORD wireColor = 0x00B0B0B0;
    int loadedParent = -1;  // parent's id while a scene is being loaded
    int loadedTarget = -1;  // target's id while a scene is being loaded
    Point3 offsetPos;
    Quat offsetRot;
    RareList<NoteTrack> noteTracks;
    Mtl* material = nullptr;
    // Made when first asked for: most nodes are fully visible all the time.
    FloatTrack& Visibility();
    std::unique_ptr<FloatTrack> visibility;
    INode* target = nullptr;
    INode* lookAtSource = nullptr;
};
