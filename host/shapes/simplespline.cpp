/*
 * Supplies a parametric spline object with display, picking, snapping, bounds and conversion, and
 * a second object that simply holds a finished shape. SimpleSpline's curve queries first call
 * UpdateShape, which runs BuildSplineShape only when the time lies outside ivalid. A change
 * message from a reference empties ivalid, so the next query rebuilds. SplineShape has no such
 * step and ignores the time when it reads its curves; its shape is stored through the chunk
 * functions at the end.
 */
#include "simplespline.h"

#include <cmath>

#include "inode.h"
#include "polyshape.h"
#include "viewport.h"

namespace {
constexpr int kSamples = 16;

ParamBlockDescID interpDescs[] = {
    {TYPE_INT, nullptr, 0, 0},
    {TYPE_INT, nullptr, 0, 1},
    {TYPE_INT, nullptr, 0, 2},
};

// Gives 17 points per segment, both ends included, so a knot between two segments appears twice.
// PointSegment copes with the zero-length piece this makes.
std::vector<Point3> Sample(const Spline3D& s) {
    std::vector<Point3> pts;
    for (int seg = 0; seg < s.Segments(); ++seg)
        for (int i = 0; i <= kSamples; ++i) pts.push_back(s.InterpBezier3D(seg, static_cast<float>(i) / kSamples));
    return pts;
}

// Distance from the cursor to the nearest point of a to b. u is the projection onto the line,
// clamped to the ends: from (0,0) to (10,0), a cursor at (13,4) gets u = 1 and distance 5.
// Coinciding ends use u = 0 and so avoid a division by zero.
float PointSegment(float px, float py, const IPoint2& a, const IPoint2& b) {
    float dx = static_cast<float>(b.x - a.x), dy = static_cast<float>(b.y - a.y);
    float len2 = dx * dx + dy * dy;
    float u = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0f;
    u = u < 0 ? 0 : u > 1 ? 1 : u;
    float qx = a.x + u * dx - px, qy = a.y + u * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

constexpr uint16_t kSplineChunk = 0x0100;
constexpr uint16_t kShapeSettingsChunk = 0x0101;
}  // namespace

SimpleSpline::SimpleSpline() = default;

void SimpleSpline::UpdateShape(TimeValue t) {
    if (ivalid.InInterval(t)) return;
    // Set before the build, so that any narrower interval the build stores in ivalid survives;
    // afterwards it would be overwritten.
    ivalid = ForeverInterval;
    BuildSplineShape(t, shape);
}

void SimpleSpline::ReadyInterpParameterBlock() {
    IParamBlock* block = CreateParameterBlock(interpDescs, 3, 0);
    block->SetValue(0, 0, 6);
    block->SetValue(1, 0, 1);
    block->SetValue(2, 0, 0);
    ReplaceReference(1, block);
}

// Copies the interpolation block and the built shape with its settings. Reference 0 isn't handled
// here, so dest's own parameters have to come from the caller.
void SimpleSpline::SimpleSplineClone(SimpleSpline* dest, RemapDir& remap) {
    if (!dest) return;
    if (ipblock) dest->ReplaceReference(1, remap.CloneRef(ipblock));
    dest->shape = shape;
    dest->renderable = renderable;
    dest->thickness = thickness;
    dest->generateUVs = generateUVs;
}

RefTargetHandle SimpleSpline::GetReference(int i) {
    if (i == 0) return pblock;
    if (i == 1) return ipblock;
    return nullptr;
}

// A null target, or one that isn't a parameter block, leaves the slot null.
void SimpleSpline::SetReference(int i, RefTargetHandle target) {
    if (i == 0) pblock = dynamic_cast<IParamBlock*>(target);
    if (i == 1) ipblock = dynamic_cast<IParamBlock*>(target);
}

CStr SimpleSpline::SubAnimName(int i) {
    if (i == 0) return CStr("Parameters");
    if (i == 1) return CStr("Interpolation");
    return CStr("");
}

RefResult SimpleSpline::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message) {
    // Only marks the shape as out of date; the rebuild waits for the next query, so several
    // changes in a row cost one build.
    if (message == REFMSG_CHANGE) ivalid.SetEmpty();
    return REF_SUCCEED;
}

void SimpleSpline::BeginEditParams(IObjParam*, ULONG, Animatable*) {}
void SimpleSpline::EndEditParams(IObjParam*, ULONG, Animatable*) {}

int SimpleSpline::Display(TimeValue t, INode*, ViewExp* vpt, int) {
    UpdateShape(t);
    if (vpt) vpt->CountDisplay();
    return 1;
}

int SimpleSpline::HitTest(TimeValue t, INode* node, int, int, int, IPoint2* p, ViewExp* vpt) {
    if (!p || !vpt) return 0;
    UpdateShape(t);
    return HitTestShape(shape, node ? node->GetObjectTransform(t) : Matrix3(), *p, *vpt);
}

int SplineShape::HitTest(TimeValue t, INode* node, int, int, int, IPoint2* p, ViewExp* vpt) {
    if (!p || !vpt) return 0;
    return HitTestShape(shape, node ? node->GetObjectTransform(t) : Matrix3(), *p, *vpt);
}

// Projects the sampled curves to the screen and reports a hit when the cursor is within 4 units of
// a piece. Splines with fewer than two knots have no segments and can't be hit.
int HitTestShape(const BezierShape& shape, const Matrix3& tm, const IPoint2& cursor, const ViewExp& view) {
    const float cx = static_cast<float>(cursor.x), cy = static_cast<float>(cursor.y);
    for (const Spline3D* s : shape.splines) {
        std::vector<Point3> pts = Sample(*s);
        IPoint2 last;
        bool haveLast = false;
        for (const Point3& pt : pts) {
            IPoint2 sp;
            bool ok = view.ProjectToScreen(pt * tm, sp);
            if (ok && haveLast && PointSegment(cx, cy, last, sp) <= 4.0f) return 1;
            last = sp;
            // A point that fails to project breaks the chain, so no piece is tested across the
            // gap.
            haveLast = ok;
        }
    }
    return 0;
}

// Looks at knots only, not at the curve between them, and compares distances on screen while
// storing the world position.
void SimpleSpline::Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt) {
    if (!snap || !p || !vpt) return;
    UpdateShape(t);
    Matrix3 tm = node ? node->GetObjectTransform(t) : Matrix3();
    for (const Spline3D* s : shape.splines)
        for (int k = 0; k < s->KnotCount(); ++k) {
            Point3 world = s->GetKnotPoint(k) * tm;
            IPoint2 sp;
            if (!vpt->ProjectToScreen(world, sp)) continue;
            float dx = static_cast<float>(sp.x - p->x), dy = static_cast<float>(sp.y - p->y);
            float d = std::sqrt(dx * dx + dy * dy);
            // A result already in snap is a rival too: with strength 10 and a best distance of 6,
            // a knot at 5 replaces it while one at 6 or 12 doesn't. Ties keep the earlier knot.
            if (d > snap->strength || (snap->found && d >= snap->bestDistance)) continue;
            snap->found = 1;
            snap->bestDistance = d;
            snap->bestWorld = world;
        }
}

// Bounds the sampled curve and not the handles, so it fits closer than Spline3D::GetBBox but can
// miss a bulge between two samples.
void SimpleSpline::GetLocalBoundBox(TimeValue t, INode*, ViewExp*, Box3& box) {
    UpdateShape(t);
    box.Init();
    for (const Spline3D* s : shape.splines)
        for (const Point3& p : Sample(*s)) box += p;
}

void SimpleSpline::GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    GetLocalBoundBox(t, node, vpt, box);
    // An empty box has no extent to transform, so it is returned as it is.
    if (node && !box.IsEmpty()) box = box * node->GetObjectTransform(t);
}

ObjectState SimpleSpline::Eval(TimeValue t) {
    UpdateShape(t);
    return ObjectState(this);
}

Interval SimpleSpline::ObjectValidity(TimeValue t) {
    UpdateShape(t);
    return ivalid;
}

// Geometry and topology both decide the curve, so either channel's interval replaces ivalid and
// thereby controls when UpdateShape next rebuilds.
void SimpleSpline::UpdateValidity(int channel, Interval valid) {
    Object::UpdateValidity(channel, valid);
    if (channel == GEOM_CHAN_NUM || channel == TOPO_CHAN_NUM) ivalid = valid;
}

Point3 SimpleSpline::InterpCurve3D(TimeValue t, int curve, float param) {
    UpdateShape(t);
    Spline3D* s = shape.GetSpline(curve);
    return s ? s->InterpCurve3D(param) : Point3();
}

float SimpleSpline::LengthOfCurve(TimeValue t, int curve) {
    UpdateShape(t);
    Spline3D* s = shape.GetSpline(curve);
    return s ? s->SplineLength() : 0.0f;
}

// The global qualifier in the call below is needed: inside the class the plain name would find
// this member instead of the free function.
void SimpleSpline::MakePolyShape(TimeValue t, PolyShape& out, int steps, int optimise) {
    UpdateShape(t);
    ::MakePolyShape(shape, out, steps, optimise);
}

void SimpleSpline::ShapeToBezier(TimeValue t, BezierShape& out) {
    UpdateShape(t);
    out = shape;
}

// The result is a new object holding a deep copy of the shape at time t, so later parameter
// changes don't reach it. Other class IDs give null.
Object* SimpleSpline::ConvertToType(TimeValue t, Class_ID cid) {
    if (cid != splineShapeClassID) return nullptr;
    UpdateShape(t);
    auto* out = new SplineShape();
    out->shape = shape;
    return out;
}

// ---------------------------------------------------------------------------------------------

Point3 SplineShape::InterpCurve3D(TimeValue, int curve, float param) {
    Spline3D* s = shape.GetSpline(curve);
    return s ? s->InterpCurve3D(param) : Point3();
}

float SplineShape::LengthOfCurve(TimeValue, int curve) {
    Spline3D* s = shape.GetSpline(curve);
    return s ? s->SplineLength() : 0.0f;
}

void SplineShape::MakePolyShape(TimeValue, PolyShape& out, int steps, int optimise) {
    ::MakePolyShape(shape, out, steps, optimise);
}

RefTargetHandle SplineShape::Clone(RemapDir&) {
    auto* copy = new SplineShape();
    copy->shape = shape;
    return copy;
}

IOResult SplineShape::Save(ISave* isave) { return SaveBezierShape(isave, shape); }
IOResult SplineShape::Load(ILoad* iload) { return LoadBezierShape(iload, shape); }

// Writes one settings chunk and then one chunk per spline, in order; LoadBezierShape relies on
// that order to restore the spline indices.
IOResult SaveBezierShape(ISave* isave, BezierShape& shape) {
    uint32_t n = 0;
    isave->BeginChunk(kShapeSettingsChunk);
    int32_t settings[2] = {shape.steps, shape.optimize};
    isave->Write(settings, sizeof settings, &n);
    isave->EndChunk();
    for (Spline3D* s : shape.splines) {
        isave->BeginChunk(kSplineChunk);
        s->Save(isave);
        isave->EndChunk();
    }
    return IO_OK;
}

IOResult LoadBezierShape(ILoad* iload, BezierShape& shape) {
    // Reading goes into a temporary, so a failure halfway leaves the caller's shape untouched.
    BezierShape loaded;
    IOResult r;
    uint32_t n = 0;
    while ((r = iload->OpenChunk()) == IO_OK) {
        if (iload->CurChunkID() == kShapeSettingsChunk) {
            int32_t settings[2];
            if (iload->Read(settings, sizeof settings, &n) != IO_OK) return IO_ERROR;
            loaded.steps = settings[0];
            loaded.optimize = settings[1];
        } else if (iload->CurChunkID() == kSplineChunk) {
            if (loaded.NewSpline()->Load(iload) != IO_OK) return IO_ERROR;
        }
        // Chunks with other IDs are closed unread, so they don't stop the load.
        iload->CloseChunk();
    }
    // Only IO_END means the chunks ran out normally; another result that ends the loop is an
    // error.
    if (r != IO_END) return IO_ERROR;
    shape = loaded;
    return IO_OK;
}
