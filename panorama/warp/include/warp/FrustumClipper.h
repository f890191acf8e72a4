// Clipping of a flat convex polygon against the view's frustum, and its cutting into trapezoids
// with horizontal top and bottom edges for the span kernels.
#pragma once

#include <cstdint>

namespace warp {

// A point in camera space (z into the view, frustum |x| <= z, |y| <= z) with its source
// coordinates as fractions of the source's width and height.
struct ClipVertex {
    double x, y, z;
    double s, t;
};

// Screen positions as fractions of the destination's size, source positions as fractions of the
// source's size.
struct SpanTrapezoid {
    double leftTopX, leftTopS, leftTopT;
    double rightTopX, rightTopS, rightTopT;
    double topY;
    double leftBottomX, leftBottomS, leftBottomT;
    double rightBottomX, rightBottomS, rightBottomT;
    double bottomY;
};

constexpr int32_t MaxClipVertices = 16;
// Room the caller gives the clipper: a convex polygon of 16 vertices gains at most one per plane.
constexpr int32_t MaxSpanTrapezoids = 20;

// Writes up to MaxSpanTrapezoids trapezoids and sets count to their number; a rejected polygon
// (behind the viewer, outside one side, seen from behind, more than MaxClipVertices vertices, or
// one so far from convex that it gains more vertices than a convex one could) leaves count as it
// was.
void ClipPolygonToFrustum(SpanTrapezoid* trapezoids, int32_t& count, const ClipVertex* vertices,
                          int32_t vertexCount);

// The point at screen-space fraction f / g from start to end, with depth and source coordinates
// interpolated perspective-correctly.
ClipVertex CutEdge(const ClipVertex& start, const ClipVertex& end, double f, double g);

}  // namespace warp
