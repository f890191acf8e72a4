/*
 * Turns glyph contours into a byte stream of polygon headers and curve records. Each contour is
 * walked once from an on-curve start point and back to it, and the kind of the current and
 * previous point selects the record type. The writer gathers points of one type and emits them as
 * a record when the type changes or a curve has to end. The polygon's size is known only at the
 * end and is then written back into its header.
 */
#include "fonts/nativeoutline.h"

#include <cmath>
#include <cstring>

#include "wingdi.h"

namespace headless::fonts {

namespace {

// 1.5 becomes 98304, split into value 1 and fract 0x8000; -0.25 becomes value -1 and fract 0xC000.
// The whole part must fit a signed 16-bit value.
FIXED toFixed(double v)
{
    int32_t raw = static_cast<int32_t>(std::lround(v * 65536.0));
    FIXED f;
    f.fract = static_cast<WORD>(static_cast<uint32_t>(raw) & 0xFFFF);
    f.value = static_cast<short>(raw >> 16);
    return f;
}

POINTFX toPointFx(const ContourPoint& p)
{
    return POINTFX{toFixed(p.x), toFixed(p.y)};
}

class PolygonWriter {
public:
    // The header's place is kept as an offset because appending may move the vector's storage. Its
    // size field stays 0 until finish().
    PolygonWriter(std::vector<uint8_t>& out, const ContourPoint& start)
        : out_(out), headerAt_(out.size())
    {
        TTPOLYGONHEADER header{0, TT_POLYGON_TYPE, toPointFx(start)};
        append(&header, sizeof header);
    }

    void add(WORD type, const ContourPoint& p)
    {
        if (type != type_)
            flush();
        type_ = type;
        points_.push_back(toPointFx(p));
    }

    // A closing straight line is left to the polygon's closure.
    void finish()
    {
        // The last point added is the start point again. After a straight line it is dropped, so a
        // square writes three line points; a curve keeps it as its end point.
        if (type_ == TT_PRIM_LINE && !points_.empty())
            points_.pop_back();
        flush();
        DWORD size = static_cast<DWORD>(out_.size() - headerAt_);
        std::memcpy(out_.data() + headerAt_, &size, sizeof size);
    }

    // Ends the current record after its last point, so the next one of the same type starts anew.
    void flush()
    {
        if (!points_.empty()) {
            WORD head[2] = {type_, static_cast<WORD>(points_.size())};
            append(head, sizeof head);
            append(points_.data(), points_.size() * sizeof(POINTFX));
        }
        points_.clear();
        // Zero means no record is open.
        type_ = 0;
    }

private:
    void append(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), bytes, bytes + size);
    }

    std::vector<uint8_t>& out_;
    size_t headerAt_;
    WORD type_ = 0;
    std::vector<POINTFX> points_;
};

ContourPoint midpoint(const ContourPoint& a, const ContourPoint& b)
{
    return ContourPoint{(a.x + b.x) / 2, (a.y + b.y) / 2, PointKind::On};
}

// Needs at least two points; writeNativeOutline() filters out shorter contours.
void writeContour(std::vector<uint8_t>& out, const Contour& contour)
{
    // The walk starts on an on-curve point: the first, else the last, else the one implied
    // between the last and the first control point.
    size_t n = contour.size();
    ContourPoint start = contour[0];
    size_t first = 1;
    size_t count = n - 1;
    if (contour[0].kind != PointKind::On) {
        first = 0;
        if (contour[n - 1].kind == PointKind::On) {
            start = contour[n - 1];
            count = n - 1;
        } else {
            // With control points (10,4) last and (0,0) first, the walk starts at (5,2), and all n
            // points are still to be visited.
            start = midpoint(contour[n - 1], contour[0]);
            count = n;
        }
    }
    PolygonWriter polygon(out, start);
    PointKind previous = PointKind::On;
    // One step more than count: the extra step returns to the start, so a closing curve gets its
    // end point.
    for (size_t k = 0; k <= count; ++k) {
        const ContourPoint& p = k < count ? contour[first + k] : start;
        if (p.kind == PointKind::Conic) {
            polygon.add(TT_PRIM_QSPLINE, p);
        } else if (p.kind == PointKind::Cubic) {
            polygon.add(TT_PRIM_CSPLINE, p);
        } else if (previous == PointKind::Conic) {
            polygon.add(TT_PRIM_QSPLINE, p);
            // Without this, the next curve's control points would join the record and this
            // on-curve point would be read as a control point. Cubic runs need no such break
            // because they are read in threes.
            polygon.flush();
        } else if (previous == PointKind::Cubic) {
            polygon.add(TT_PRIM_CSPLINE, p);
        } else {
            polygon.add(TT_PRIM_LINE, p);
        }
        previous = p.kind;
    }
    polygon.finish();
}

}  // namespace

std::vector<uint8_t> writeNativeOutline(const std::vector<Contour>& contours)
{
    std::vector<uint8_t> out;
    for (const Contour& contour : contours)
        if (contour.size() >= 2)
            writeContour(out, contour);
    return out;
}

}  // namespace headless::fonts
