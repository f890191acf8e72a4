// A wall section: the straight or arc-shaped piece of wall between two wall points, its path,
// profile, solid body, mesh and openings.
#pragma once

#include <vector>

#include "box3.h"
#include "ioapi.h"
#include "matrix3.h"
#include "mesh.h"
#include "point3.h"
#include "spline3d.h"
#include "sub_object_transformer.h"
#include "timevalue.h"
#include "wall_opening.h"
#include "wall_profile.h"
#include "wall_solid_part.h"

class WallObject;

class GraphicsWindow;
struct HitRegion;

class WallSection : public WallSolidPart {
public:
    float width = 5.0f;
    float height = 30.0f;
    int startPoint = -1;
    int endPoint = -1;
    Point3 arcPoint;
    int justification = 0;  // 0 left, 1 center, 2 right
    unsigned char curved = 0;
    WallProfile profile;
    Mesh mesh;
    double arcRadius = 0.0;
    Point3 arcCentre;
    std::vector<WallOpening> openings;
    unsigned char handleSelected = 0;
    int pathSamples = 16;
    float pathStep = 0.0625f;
    float pathLength = 0.0f;
    Spline3D path{KTYPE_CORNER, KTYPE_BEZIER, PARM_UNIFORM};

    void RebuildPathSpline(const WallObject& wall);
    void BuildArcSpline(double startAngle, double endAngle, bool reverse);
    static double ArcHandleFactor(double segmentAngle);
    Point3 SectionStartPoint(const WallObject& wall, bool exactEnds, bool offset);
    Point3 SectionEndPoint(const WallObject& wall, bool exactEnds, bool offset);
    void ResetSectionProfile(const WallObject& wall);
    void RefitSectionProfile(const WallObject& wall);
    void BuildSectionSolid(const WallObject& wall);
    Mesh& GetSectionMesh(TimeValue t, int unused);
    // Chunks 6000 (the fields) and 6100 (the profile). Loading refuses with IO_ERROR a section
    // whose sizes, justification or profile do not hold together; its point indices are the wall's
    // to check.
    IOResult SaveSection(ISave* isave);
    IOResult LoadSection(ILoad* iload);

    // Draws the section's mesh in the graphics window (its transform set by the caller), in the
    // selected colour when selected; nothing for a section that cannot be built.
    void DrawSection(GraphicsWindow* gw, const WallObject& wall, bool selected);
    // The graphics window is in hit-test mode with its region set. Type 1 tests only sections
    // without a path.
    int HitTestSection(GraphicsWindow* gw, const WallObject& wall, int type);
    void DrawSectionAxis(GraphicsWindow* gw) const;
    // The path point nearest the region's centre on the screen, narrowed chord by chord.
    Point3 PickPathParameter(GraphicsWindow* gw, const HitRegion& region) const;
    void SetSectionOpening(int id, const Box3& box, const WallObject& wall, const Matrix3& tm);
    void RemoveSectionOpening(int id);
    Point3 SectionSideNormal(int sample) const;
    Point3 SectionUpNormal() const;
    float NearestPathParameter(float x, float y, float z) const;
    Point3 PathPointAt(double u, const WallObject& wall);
    // Moves q onto the section's reference line (or leaves an end point as it is); false when q
    // lies beyond the section's ends.
    bool ProjectOntoSection(Point3& q, const WallObject& wall);
    float SectionLength(const WallObject& wall) const;
    float SectionBottomAtEnd(int end) const;
    float SectionTopAtEnd(int end) const;
    void TransformArcPoint(const Matrix3& m);
    // The transformer (set up by the caller) moves the arc point in the frame m; the section
    // becomes curved.
    void MoveArcPoint(SubObjectTransformer& transform, const Matrix3& m);
    void ApplySectionGable(float height);
    void ApplySectionStep(float depth);

private:
    Point3 leftOffset(const WallObject& wall) const;
    void straightPath(const WallObject& wall);
    void assignMaterialIds();
};
