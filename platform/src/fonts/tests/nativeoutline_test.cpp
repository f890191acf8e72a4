/*
 * Feeds hand-made contours to writeNativeOutline and checks the bytes it returns. describe decodes
 * those bytes back into one line of text, testing the record sizes on the way, so each case is a
 * contour list next to the text it must give. The cases cover how a contour is started and closed,
 * when pieces share a record and how fractions are stored.
 */
#include "fonts/nativeoutline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "windows.h"

using headless::fonts::Contour;
using headless::fonts::ContourPoint;
using headless::fonts::PointKind;
using headless::fonts::writeNativeOutline;

namespace {

constexpr PointKind On = PointKind::On;
constexpr PointKind Q = PointKind::Conic;
constexpr PointKind C = PointKind::Cubic;

// value is the signed whole part and fract counts upwards from it in steps of 1/65536, so -1.5 is
// held as value -2 and fract 32768: -2 + 0.5.
double fromFixed(const FIXED& f)
{
    return f.value + f.fract / 65536.0;
}

std::string point(const POINTFX& p)
{
    char text[64];
    // %g drops trailing zeros, which lets the expected texts say (4,0) and (-1.5,0.25).
    std::snprintf(text, sizeof text, "(%g,%g)", fromFixed(p.x), fromFixed(p.y));
    return text;
}

// The records as text: "start (x,y); L (x,y)...; Q ...;" per polygon, polygons split by "|".
std::string describe(const std::vector<uint8_t>& buffer)
{
    std::string text;
    size_t at = 0;
    while (at < buffer.size()) {
        TTPOLYGONHEADER header;
        // The records are copied out with memcpy because a byte buffer promises no alignment for
        // the structures in it.
        std::memcpy(&header, buffer.data() + at, sizeof header);
        EXPECT_EQ(header.dwType, static_cast<DWORD>(TT_POLYGON_TYPE));
        EXPECT_LE(at + header.cb, buffer.size());
        if (!text.empty())
            text += " | ";
        text += "start " + point(header.pfxStart) + ";";
        size_t curve = at + sizeof header;
        while (curve < at + header.cb) {
            WORD head[2];
            std::memcpy(head, buffer.data() + curve, sizeof head);
            text += head[0] == TT_PRIM_LINE ? " L" : head[0] == TT_PRIM_QSPLINE ? " Q" : " C";
            // head holds the kind of the piece and its number of points. These 4 bytes are
            // followed by 8 for each point, so a record of 3 points takes 4 + 8 * 3 = 28 bytes.
            for (WORD i = 0; i < head[1]; ++i) {
                POINTFX p;
                std::memcpy(&p, buffer.data() + curve + 4 + 8 * i, sizeof p);
                text += " " + point(p);
            }
            text += ";";
            curve += 4 + 8 * head[1];
        }
        // The curve records must end exactly where cb says the polygon does: a wrong count or size
        // would leave the walk short of that place or beyond it.
        EXPECT_EQ(curve, at + header.cb);
        at += header.cb;
    }
    return text;
}

struct OutlineCase {
    const char* name;
    std::vector<Contour> contours;
    const char* expected;
};

}  // namespace

TEST(NativeOutline, ContoursBecomeRecords)
{
    // A straight closing line is left out, while a closing curve repeats the start point as its
    // end. With no point on the curve, the start is the midpoint of the last and first control
    // points: (2,0) and (0,2) give (1,1). A quadratic record ends at the next on-curve point, but
    // cubic pieces continue in one record, so two of them list six points.
    const OutlineCase cases[] = {
        {"square: the closing line is left to the closure",
         {{{0, 0, On}, {4, 0, On}, {4, 4, On}, {0, 4, On}}},
         "start (0,0); L (4,0) (4,4) (0,4);"},
        {"a run of control points shares one record",
         {{{0, 0, On}, {1, 2, Q}, {3, 2, Q}, {4, 0, On}}},
         "start (0,0); Q (1,2) (3,2) (4,0);"},
        {"a closing curve is written back to the start",
         {{{0, 0, On}, {4, 0, On}, {2, 3, Q}}},
         "start (0,0); L (4,0); Q (2,3) (0,0);"},
        {"a contour beginning off the curve starts at its last point",
         {{{1, 2, Q}, {2, 0, On}, {0, 0, On}}},
         "start (0,0); Q (1,2) (2,0);"},
        {"a contour of control points only starts between the last and the first",
         {{{0, 2, Q}, {2, 0, Q}}},
         "start (1,1); Q (0,2) (2,0) (1,1);"},
        {"two quadratic pieces in a row stay two records",
         {{{0, 0, On}, {1, 1, Q}, {2, 0, On}, {3, 1, Q}, {4, 0, On}}},
         "start (0,0); Q (1,1) (2,0); Q (3,1) (4,0);"},
        {"cubic pieces share a record",
         {{{0, 0, On}, {1, 1, C}, {2, 1, C}, {3, 0, On}, {4, -1, C}, {5, -1, C}, {6, 0, On}}},
         "start (0,0); C (1,1) (2,1) (3,0) (4,-1) (5,-1) (6,0);"},
        {"fractions and negatives in 16.16",
         {{{-1.5, 0.25, On}, {2, -0.75, On}}},
         "start (-1.5,0.25); L (2,-0.75);"},
        {"a single point is no contour", {{{1, 1, On}}}, ""},
        {"two contours, two polygons",
         {{{0, 0, On}, {1, 0, On}, {1, 1, On}}, {{5, 5, On}, {6, 5, On}, {6, 6, On}}},
         "start (0,0); L (1,0) (1,1); | start (5,5); L (6,5) (6,6);"},
    };
    for (const OutlineCase& c : cases)
        EXPECT_EQ(describe(writeNativeOutline(c.contours)), c.expected) << c.name;
}
