#include "glyphoutline.h"

#include <cstdint>
#include <cstring>

#include "assert1.h"

float FixedToFloat(FIXED v) {
    return static_cast<float>(v.value) + static_cast<float>(v.fract) / 65536.0f;
}

FIXED FloatToFixed(double v) {
    auto raw = static_cast<int32_t>(v * 65536.0);
    FIXED f;
    f.fract = static_cast<WORD>(raw & 0xFFFF);
    f.value = static_cast<short>(raw >> 16);
    return f;
}

namespace {

constexpr DWORD CurveHeaderSize = 4;
constexpr DWORD PointSize = sizeof(POINTFX);

Point3 ToPoint(const POINTFX& p) {
    return Point3(FixedToFloat(p.x), FixedToFloat(p.y), 0.0f);
}

// The splines of one outline: segments join into the current spline until its polygon ends.
class OutlineBuilder {
public:
    OutlineBuilder(BezierShape& shape) : shape(shape) {}

    void AddCurveSegment(const Point3& p0, const Point3& c1, const Point3& c2, const Point3& p3) {
        if (!current) current = shape.NewSpline(KTYPE_CORNER, KTYPE_BEZIER, PARM_UNIFORM);
        int k = current->KnotCount();
        if (k == 0) {
            current->AddKnot(SplineKnot(KTYPE_BEZIER, LTYPE_CURVE, p0, p0, c1));
        } else {
            if (!(current->GetKnotPoint(k - 1) == p0)) assert1(161, "truetype");
            current->SetOutVec(k - 1, c1);
        }
        current->AddKnot(SplineKnot(KTYPE_BEZIER, LTYPE_CURVE, p3, c2, p3));
    }

    // Only the end of a polygon closes its spline: a contour may pass its start on the way
    // (a figure 8). One that ends on its start gives its last handle to the start knot.
    void ClosePolygon() {
        if (!current) return;
        int last = current->KnotCount() - 1;
        if (last > 0 && current->GetKnotPoint(last) == current->GetKnotPoint(0)) {
            current->SetInVec(0, current->GetInVec(last));
            current->DeleteKnot(last);
        }
        current->SetClosed(1);
        current = nullptr;
    }

private:
    BezierShape& shape;
    Spline3D* current = nullptr;
};

POINTFX ReadPoint(const BYTE* at) {
    POINTFX p;
    std::memcpy(&p, at, sizeof p);
    return p;
}

Point3 Mid(const Point3& a, const Point3& b) {
    return (a + b) / 2.0f;
}

// The points of one quadratic record after P: pairs of control points imply the on-curve point
// between them. A record of one point has no control point and is a straight segment.
Point3 AddQuadratic(OutlineBuilder& builder, Point3 p0, const BYTE* points, WORD n, int form) {
    if (n == 1) {
        Point3 q = ToPoint(ReadPoint(points));
        builder.AddCurveSegment(p0, p0, q, q);
        return q;
    }
    for (WORD i = 0; i < n;) {
        Point3 q = ToPoint(ReadPoint(points + PointSize * i));
        ++i;
        Point3 p2;
        if (i == n - 1) {
            p2 = ToPoint(ReadPoint(points + PointSize * i));
            ++i;
        } else {
            p2 = Mid(q, ToPoint(ReadPoint(points + PointSize * i)));
        }
        Point3 c1, c2;
        if (form == 1) {
            c1 = Mid(p0, q);
            c2 = Mid(q, p2);
        } else {
            c1 = (p0 + q * 2.0f) / 3.0f;
            c2 = (p2 + q * 2.0f) / 3.0f;
        }
        builder.AddCurveSegment(p0, c1, c2, p2);
        p0 = p2;
    }
    return p0;
}

// The curve records of one polygon, between begin and end; false when a record overruns it.
bool ConvertPolygon(OutlineBuilder& builder, const BYTE* begin, const BYTE* end, int form) {
    TTPOLYGONHEADER header;
    std::memcpy(&header, begin, sizeof header);
    Point3 p = ToPoint(header.pfxStart);
    for (const BYTE* at = begin + sizeof header; at < end;) {
        if (static_cast<DWORD>(end - at) < CurveHeaderSize) return false;
        WORD type, n;
        std::memcpy(&type, at, sizeof type);
        std::memcpy(&n, at + 2, sizeof n);
        DWORD recordSize = CurveHeaderSize + PointSize * n;
        if (static_cast<DWORD>(end - at) < recordSize) return false;
        const BYTE* points = at + CurveHeaderSize;
        if (type == TT_PRIM_LINE) {
            for (WORD i = 0; i < n; ++i) {
                Point3 q = ToPoint(ReadPoint(points + PointSize * i));
                builder.AddCurveSegment(p, p, q, q);
                p = q;
            }
        } else if (type == TT_PRIM_QSPLINE && n > 0) {
            p = AddQuadratic(builder, p, points, n, form);
        }
        at += recordSize;
    }
    return true;
}

}  // namespace

bool ConvertGlyphOutline(const BYTE* buffer, DWORD size, BezierShape& shape, int form) {
    OutlineBuilder builder(shape);
    bool whole = true;
    DWORD at = 0;
    while (at < size) {
        TTPOLYGONHEADER header;
        if (size - at < sizeof header) {
            whole = false;
            break;
        }
        std::memcpy(&header, buffer + at, sizeof header);
        if (header.cb < sizeof header || header.cb > size - at) {
            whole = false;
            break;
        }
        if (header.dwType == TT_POLYGON_TYPE) {
            whole = ConvertPolygon(builder, buffer + at, buffer + at + header.cb, form);
            builder.ClosePolygon();
            if (!whole) break;
        }
        at += header.cb;
    }
    builder.ClosePolygon();
    shape.UpdateSels();
    return whole;
}
