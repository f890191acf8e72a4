// Drawing and hit testing of a section, and picking a point on its path on the screen.
#include "graphicswindow.h"
#include "wall_object.h"
#include "wall_section.h"

// A change to the section clears built, so the body is made again here before the mesh is taken
// from it. GetSectionMesh then sets the flag, and further redraws reuse the mesh.
void WallSection::DrawSection(GraphicsWindow* gw, const WallObject& wall, bool selected) {
    if (!built) BuildSectionSolid(wall);
    if (!built && !solid) return;
    const Mesh& m = GetSectionMesh(0, 0);
    if (m.getNumFaces() == 0) return;
    gw->setColor(GetUIColor(selected ? 1 : 0));
    gw->mesh(m);
}

int WallSection::HitTestSection(GraphicsWindow* gw, const WallObject& wall, int type) {
    if (!built) BuildSectionSolid(wall);
    if (type == 1 && path.KnotCount() > 0) return 0;
    if (!solid) return 0;
    const Mesh& m = GetSectionMesh(0, 0);
    // In hit-test mode the graphics window's mesh call reports whether the region was struck
    // instead of drawing.
    return gw->mesh(m) ? 1 : 0;
}

void WallSection::DrawSectionAxis(GraphicsWindow* gw) const {
    if (path.KnotCount() >= 2) {
        const Point3 axis[2] = {path.GetKnotPoint(0), path.GetKnotPoint(1)};
        gw->polyline(2, axis, 0);
    }
    gw->setColor(GetUIColor(0));
}

// Each pass tries ten chords and goes on inside the nearest one struck: 0.3 first, then 0.01 steps
// from there. A pass without a hit keeps the start it had.
Point3 WallSection::PickPathParameter(GraphicsWindow* gw, const HitRegion& region) const {
    const DWORD limits = gw->getRndLimits();
    // The caller's limits are kept and put back before returning, so picking does not leak into
    // later drawing.
    gw->setRndLimits((limits & ~GW_Z_BUFFER) | GW_PICK);
    gw->setHitRegion(&region);
    double u0 = 0.0, step = 0.1;
    for (int pass = 0; pass < 10; ++pass) {
        double best = 9999.0, bestStart = u0;
        for (int k = 1; k <= 10; ++k) {
            const double a = u0 + (k - 1) * step, b = u0 + k * step;
            const Point3 chord[2] = {path.InterpCurve3D(static_cast<float>(a)), path.InterpCurve3D(static_cast<float>(b))};
            // Without clearing, a hit on an earlier chord would count for this one.
            gw->clearHitCode();
            gw->polyline(2, chord, 0);
            if (gw->checkHitCode() && gw->getHitDistance() < best) {
                best = gw->getHitDistance();
                bestStart = a;
            }
        }
        u0 = bestStart;
        step *= 0.1;
    }
    gw->setRndLimits(limits);
    return path.InterpCurve3D(static_cast<float>(u0));
}
