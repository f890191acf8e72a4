// The parametric wall: points, the sections between them, the joints where sections meet, the
// selections of the sub-object levels and the combined mesh built from them.
#pragma once

#include <memory>
#include <vector>

#include "bitarray.h"
#include "box3.h"
#include "insertible_manager.h"
#include "interval.h"
#include "matrix3.h"
#include "mesh.h"
#include "object.h"
#include "point3.h"
#include "scriptcommand.h"
#include "wall_joint.h"
#include "wall_params.h"
#include "wall_section.h"

constexpr Class_ID WallClassID(0x87D987F4, 0xBE7C7E52);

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

class WallObject : public GeomObject, public ScriptCommandTarget {
public:
    WallObject();
    ~WallObject() override;

    void GetClassName(CStr& name) override;
    Class_ID ClassID() override { return WallClassID; }
    const TCHAR* GetObjectName() override;

    // Snapshot restore: the target takes the source's points, joints, level, selections and copies
    // of its sections, then rebuilds.
    void AssignData(const WallObject& source);

    void AddPoint(const Point3& p);
    // Indices may be -1 (the last point) or -2 (the one before it). The section takes its width,
    // height and justification from the parameters at time t.
    void AddSection(int start, int end, TimeValue t = 0);
    // data: a Point3 for the point codes, a Box3 for the opening codes; tm for the opening codes.
    void WallCommand(int code, int index, const void* data, const Matrix3& tm);

    // The combined mesh of all sections, rebuilt when meshValid does not hold t.
    Mesh& UpdateMesh(TimeValue t);

    // point X Y Z | section START END WIDTH HEIGHT [JUSTIFICATION] |
    // opening SECTION ALONG0 ALONG1 BOTTOM TOP | summary
    std::string RunScriptCommand(const std::vector<std::string>& words, std::string& out) override;

    std::vector<std::unique_ptr<WallSection>> sections;
    std::vector<Point3> points;
    std::vector<WallJoint> joints;
    int level = 0;
    int savedLevel = 0;
    BitArray vertexSel;
    BitArray segmentSel;
    BitArray profileSel;
    std::unique_ptr<WallParams> paramBlock;
    Mesh mesh;
    Interval meshValid;
    unsigned char handleHit = 0;
    std::unique_ptr<InsertibleManager> insertManager;
    int genMapping = 0;
    void* activeView = nullptr;

private:
    int resolveIndex(int index, int count) const;
};
