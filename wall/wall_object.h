// The parametric wall: points, the sections between them, the joints where sections meet, the
// selections of the sub-object levels and the combined mesh built from them.
#pragma once

#include <memory>
#include <vector>

#include "bitarray.h"
#include "box3.h"
#include "insertible_manager.h"
#include "interface.h"
#include "interval.h"
#include "iparamb.h"
#include "matrix3.h"
#include "mesh.h"
#include "object.h"
#include "point3.h"
#include "scriptcommand.h"
#include "sub_object_transformer.h"
#include "wall_joint.h"
#include "wall_params.h"
#include "wall_section.h"

constexpr Class_ID WallClassID(0x87D987F4, 0xBE7C7E52);

// Set in the wall's flag word once a drag has put its undo record; the record's end of hold
// clears it.
constexpr DWORD WallHeldMark = A_HELD;

enum WallCommandCode {
    WallCmdRebuild = 3,
    WallCmdRefitSection = 65537,
    WallCmdSetPoint = 65538,
    WallCmdSetArcPoint = 65539,
    WallCmdJointDirty = 65540,
    WallCmdPlaceOpening = 65541,
    WallCmdSetOpening = 65542,
    WallCmdRemoveOpening = 65543,
};

class WallObject : public GeomObject, public IParamArray, public RedrawCallback, public ScriptCommandTarget {
public:
    WallObject();
    ~WallObject() override;

    void GetClassName(CStr& name) override;
    Class_ID ClassID() override { return WallClassID; }
    const TCHAR* GetObjectName() override;

    int NumSubs() override { return 1; }
    Animatable* SubAnim(int) override { return paramBlock; }
    CStr SubAnimName(int) override;
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return paramBlock; }
    void SetReference(int, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& part, RefMessage message) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    IParamBlock* GetParamBlock() override { return paramBlock; }
    // The chunks of the creation defaults, the node link, the points, sections and joints.
    IOResult Save(ISave* isave) override;
    // Refuses with IO_ERROR a file whose lists do not hold together; the wall is then unchanged.
    IOResult Load(ILoad* iload) override;

    // Draws the combined mesh; with flags 2 the overlay of the sub-object level follows.
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    // At the sub-object level (1 to 6): logs each hit element's index in the viewport, the most
    // recent first (wall_sub_object_hit.cpp).
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt,
                ModContext* mc) override;
    // Both on the combined mesh, in every state.
    void Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt) override;
    int IntersectRay(TimeValue t, Ray& ray, float& at, Point3& normal) override;
    // A drag's mouse move with the Move or Scale tool (a scale acts on end points, not handles).
    void Move(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin = FALSE) override;
    void Scale(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin = FALSE) override;

    // The host's sub-object levels (wall_subobject_levels.cpp): the modes and Delete-key user of
    // the level, the profile level's grid and the level's page; a drag's start (Shift at segment
    // level copies the selected sections first), finish (the weld at vertex level) and cancel.
    void ActivateSubobjSel(int level, XFormModes& modes) override;
    void SubObjectTransformStart(TimeValue t) override;
    void SubObjectTransformFinish(TimeValue t) override;
    void SubObjectTransformCancel(TimeValue t) override;
    // Selection (wall_subobject_selection.cpp), each change with its undo record.
    void SelectSubObjects(SubObjHitList& hits, BOOL select, BOOL all, BOOL invert = FALSE) override;
    void ClearSubObjectSelection(int level) override;
    void SelectAllSubObjects(int level) override;
    void InvertSubObjectSelection(int level) override;
    void GetSubObjectCenters(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) override;
    void GetSubObjectTMs(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) override;
    // Carries the selection of the level through the transformer, in the frame of the node's
    // object transform over the axis; the first call of a drag (WallHeldMark clear) keeps the
    // state before it in a held record. Only while this wall is modified.
    void TransformSubObjects(SubObjectTransformer& transformer, TimeValue t, const Matrix3& partm, const Matrix3& axis);

    // The create panel's point-by-point drawing (wall_creation.h).
    CreateMouseCallBack* GetCreateMouseCallBack() override;

    ObjectState Eval(TimeValue) override { return ObjectState(this); }
    Interval ObjectValidity(TimeValue) override { return ForeverInterval; }
    int HasUVW() override { return HasMappingCoords(); }
    void SetGenUVs(int flag) override { SetGenerateMapping(flag); }
    int HasMappingCoords() const { return genMapping; }
    // A change is kept in the parameter block and rebuilds the wall with or without box mapping.
    void SetGenerateMapping(int flag);
    // Forgets every part's mesh and the combined mesh, then builds them again.
    void FreeCaches();
    // Rebuilds everything and forgets the point typed into the Keyboard Entry rollup.
    void ResetAndRebuild();
    Mesh* GetRenderMesh(TimeValue t, INode* node, int& needDelete) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    int CanConvertToType(Class_ID cid) override;
    Object* ConvertToType(TimeValue t, Class_ID cid) override;

    // IParamArray side: the default width (0), height (1) and justification (2) reach every
    // section; 4 is the keyboard-entry point. The time is not used.
    int SetFloatValue(int i, TimeValue t, float v) override;
    int SetIntValue(int i, TimeValue t, int v) override;
    int SetPoint3Value(int i, TimeValue t, const Point3& v) override;
    int GetFloatValue(int i, TimeValue t, float& v, Interval& valid) override;
    int GetIntValue(int i, TimeValue t, int& v, Interval& valid) override;
    int GetPoint3Value(int i, TimeValue t, Point3& v, Interval& valid) override;

    // Modify panel: the hidden construction grid is made when there is none. The end takes the
    // parameter block back into the creation defaults and, when the panel goes, the grid.
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;
    // At profile level the construction grid follows the profile selection: -1 hides it and
    // makes the home grid active, a section index puts it in that section's profile plane.
    void FollowGrid(int section);
    // Before a save: a shown construction grid is hidden, the level is 0 and the home grid active.
    void HideConstructionGrid(Interface* ip);

    // Runs once after the next redraw following a clone or a save: a clone leaves its level -1
    // and takes its node into the insertion manager; at profile level the grid is shown again.
    void proc(Interface* ip) override;

    // The box of every joint's and section's mesh; (0, 0, 0)-(0, 0, 0) without sections.
    Box3 ComputeBoundingBox(TimeValue t);
    // The combined mesh: the joints' meshes, then the sections', box-mapped when mapping is on.
    void BuildWallMesh(TimeValue t);

    // Snapshot restore: the target takes the source's points, joints, level, selections and copies
    // of its sections, then rebuilds.
    void AssignData(const WallObject& source);

    // The section with that index; null outside the list.
    WallSection* SectionAt(int index);
    // Refits every section's profile to its corners and marks every joint for rebuilding; the
    // combined mesh's validity is the caller's to clear.
    void RefitAllSections();

    void AddPoint(const Point3& p);
    // -1 removes the last point and renumbers nothing.
    void RemovePoint(int index);
    void RemoveAllPoints();
    // Indices may be -1 (the last point) or -2 (the one before it). The section takes its width,
    // height and justification from the parameters at time t. False, and no section, when the
    // resolved indices are not two different points of the wall.
    bool AddSection(int start, int end, TimeValue t = 0);
    // -1 is the last section. Its joints lose it; a joint goes when fewer than two sections remain.
    void RemoveSection(int index);
    void RemoveAllSections();
    // Registers the section (-1 the last) in the joints at its ends, making a joint with the
    // first section found to meet it at a point that has none.
    void JoinSection(int index);
    static void JoinSectionIn(std::vector<WallJoint>& jointList,
                              const std::vector<std::unique_ptr<WallSection>>& sectionList, int index);
    // Kind 1: the joints at the point; kind 2: the joints that list the section.
    void RemoveJoints(int value, int kind);
    // Drops duplicate and degenerate sections and the points no section uses.
    void RemoveRedundant();
    // A closed chain needs three points.
    void BuildSectionsFromPoints(bool closed);
    void TransformPoints(const Matrix3& m);
    // Moves the points' average to the origin and returns it.
    Point3 CentrePoints();
    // Takes back a section and its end point (-1 each: the last), reconnecting the sections that
    // used the point to the section's other end.
    void RemoveLastSectionAndPoint(int section, int point);
    int CountSectionsAt(int point) const;
    bool CanConnect(int a, int b) const;
    // The first point other than skip nearer than the default width; -1 when none.
    int FindPointNear(const Point3& p, int skip) const;
    // The first point within a few pixels of p on the view's screen; -1 when none. The points
    // are in the construction plane, or in the space that space leads from into the world.
    int FindScreenPoint(ViewExp* view, const Point3& p, const Matrix3* space = nullptr) const;
    // Copies of another wall's lists, their indices moved past this wall's: joints, then
    // sections, then points, so that each takes the counts from before the merge.
    void AppendJoints(const std::vector<WallJoint>& list);
    void AppendSections(const std::vector<std::unique_ptr<WallSection>>& list);
    void AppendPoints(const std::vector<Point3>& list);
    // Takes in the other wall's points, sections and joints, carried from its node's space into
    // the space of this wall's node (the host's first selected node). Undo, deleting the other
    // node and the rebuild are the caller's.
    void AttachWall(WallObject& other, INode* otherNode);
    // The modify panel's page of the current level (0 to 3) in place of the one open; Hide takes
    // the open one away.
    void ShowLevelRollup(Interface* ip);
    void HideLevelRollup(Interface* ip);
    void PushLevel(int newLevel);
    void PopLevel();
    // data: a Point3 for the point codes, a Box3 for the opening codes; tm for the opening codes.
    void WallCommand(int code, int index, const void* data, const Matrix3& tm);

    // The combined mesh, rebuilt when meshValid does not hold t.
    Mesh& UpdateMesh(TimeValue t);

    // The editing operations' frame: exactly one edited node (else the host's assertion handler
    // with the line); a hold with a snapshot of the wall; the accept with a string's label; the
    // rebuild, the dependents' change message and the redraw that close every operation.
    bool SingleNodeGuard(int line);
    void HoldSnapshot();
    void AcceptOperation(int label);
    void FinishOperation(bool rebuild, DWORD redrawFlags);

    // Vertex level. A delete bridges the point of a chain by a section of the incoming one's
    // sizes; the weld asks for each selected point near another and merges it there.
    void BreakVertices();
    void BreakSelectedPoints();
    void DeleteVertices();
    void DeleteSelectedPoints();
    void DeletePoint(int index, bool force);
    void ConnectPoints(int a, int b);
    void WeldPoint(int from, int to);
    void WeldMovedPoints();

    // Segment level. A split or break gives the new half the sizes, justification and the rest
    // of the profile of the section it comes from.
    bool SplitSection(int s, Point3 p, bool strict);
    bool RefineSection(int s, const Point3& p, bool strict);
    bool DivideSelectedSections(int n);
    void DivideSegments(int n);
    bool BreakSectionAt(int s, Point3 p);
    bool BreakSegment(int s, const Point3& p);
    void DeleteSelectedSections();
    void DeleteSegments();
    void SetSelectedWidth(float value);
    void SetSelectedHeight(float value);
    void SetSelectedBottomOffset(float value);
    void SetJustification(int j);
    void StraightenSegments();
    // The target takes copies of the selected sections (all of them: the whole wall) with their
    // points and joints; unless the mode copies (1 or 4), this wall loses them. Mode 0x10
    // selects the copies.
    void DetachSelectedSections(WallObject& target, int mode);
    // Same Shape detaches into this wall, otherwise into a new wall whose node (named, else
    // "Wall" made unique) keeps the edited node's place unless reoriented. False when nothing
    // is selected.
    bool DetachSegments(bool sameShape, bool copy, bool reorient, bool selectCopies, const std::string& name);

    // Profile level: each answers for the sections whose profiles are selected.
    int CreateGable(float height);
    void CreateStep(float amount);
    void DeleteProfileVertices();

    // point X Y Z | section START END WIDTH HEIGHT [JUSTIFICATION] |
    // opening SECTION ALONG0 ALONG1 BOTTOM TOP | summary
    // | op OPERATION [ARGS]
    std::string RunScriptCommand(const std::vector<std::string>& words, std::string& out) override;
    // The editing operations by name (wall_op_script.cpp); each is one undo step.
    std::string RunOperation(const std::vector<std::string>& words, std::string& out);

    std::vector<std::unique_ptr<WallSection>> sections;
    std::vector<Point3> points;
    std::vector<WallJoint> joints;
    int level = 0;
    int savedLevel = 0;
    BitArray vertexSel;
    BitArray segmentSel;
    BitArray profileSel;
    IParamBlock* paramBlock = nullptr;
    Mesh mesh;
    Interval meshValid;
    unsigned char handleHit = 0;
    std::unique_ptr<InsertibleManager> insertManager;
    int genMapping = 0;
    ViewExp* activeView = nullptr;

private:
    int resolveIndex(int index, int count) const;
    // The path points halfway before and after p on the arc of section s.
    void halveArc(int s, const Point3& p, Point3& first, Point3& second);
    // 0 width, 1 height, 2 bottom offset.
    void SetSelectedSize(int what, float value);
    void profileChanged(int s);
    void drawOverlay(GraphicsWindow* gw);
    std::string runOperation(const std::vector<std::string>& words, std::string& out);
    // Builds the joints and sections not built, cutting each rebuilt section at its joints.
    void BuildParts();
};
