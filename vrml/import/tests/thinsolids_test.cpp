/*
 * Checks the prism and tetrahedron builders directly, without an import. Tables of inputs cover
 * both the solids that must be made and the degenerate or non-finite ones that must be refused.
 * What is made is passed to CheckMesh for closure and volume, and its corners are compared with
 * positions worked out by hand. A polyline test appends twice to the same arrays to show that the
 * second solid's indices start after the first one's.
 */
#include "thinsolids.h"

#include <gtest/gtest.h>

#include <cmath>

#include "meshchecks.h"

namespace {

TEST(ThinSolids, SegmentPrismsAreClosedOutwardAndGrownPastTheirEnds) {
    // The row "as long as r" uses 0.5, which float and double both hold exactly, so it hits the
    // limit itself: a length equal to r is refused.
    const struct {
        const char* label;
        Point3 start, end;
        double r;
        bool made;
    } rows[] = {
        {"along X", {0, 0, 0}, {1, 0, 0}, 0.01, true},
        {"vertical", {0, 0, 0}, {0, 3, 0}, 0.1, true},
        {"along Z", {1, 2, 3}, {1, 2, -1}, 0.05, true},
        {"diagonal", {-1, -2, 0.5f}, {4, 1, -2}, 0.2, true},
        {"nearly along Z", {0, 0, 0}, {0, 1e-5f, 1}, 0.01, true},
        {"coincident points", {2, 2, 2}, {2, 2, 2}, 0.01, false},
        {"shorter than r", {0, 0, 0}, {0.005f, 0, 0}, 0.01, false},
        {"as long as r", {0, 0, 0}, {0, 0, 0.5f}, 0.5, false},
        {"infinite end", {0, 0, 0}, {INFINITY, 0, 0}, 0.01, false},
        {"NaN start", {NAN, 0, 0}, {1, 0, 0}, 0.01, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        std::vector<Point3> verts;
        std::vector<Face> faces;
        ASSERT_EQ(AppendSegmentPrism(verts, faces, row.start, row.end, row.r, 3), row.made);
        if (!row.made) {
            // A refusal must come before anything is appended.
            EXPECT_TRUE(verts.empty() && faces.empty());
            continue;
        }
        ASSERT_EQ(verts.size(), size_t(kPrismVertices));
        ASSERT_EQ(faces.size(), size_t(kPrismFaces));
        EXPECT_TRUE(CheckMesh(verts, faces).closed);
        const double length = Length(row.end - row.start) + 2 * row.r;
        // An equilateral triangle with its corners r from the centre has the area 3√3/4 r². For
        // the row along X the length is 1.02, giving a volume of about 0.0001325.
        EXPECT_NEAR(CheckMesh(verts, faces).volume, 3 * std::sqrt(3.0) / 4 * row.r * row.r * length,
                    1e-4 * row.r * row.r * length);
        // Every corner lies r off the axis, at either grown end.
        const Point3 u = Normalize(row.end - row.start);
        for (int k = 0; k < kPrismVertices; ++k) {
            const Point3 fromStart = verts[k] - row.start;
            const float along = DotProd(fromStart, u);
            // The first three vertices belong to the start cap, r before the start, and the last
            // three to the end cap, r beyond the end.
            EXPECT_NEAR(along, k < 3 ? -row.r : Length(row.end - row.start) + row.r, 1e-4);
            EXPECT_NEAR(Length(fromStart - u * along), row.r, 1e-4);
        }
        for (const Face& f : faces) EXPECT_EQ(f.getMatID(), 3);
    }
}

TEST(ThinSolids, APolylineOfTwoSegmentsMakesTwoPrisms) {
    const Point3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    std::vector<Point3> verts;
    std::vector<Face> faces;
    for (int i = 1; i < 3; ++i) EXPECT_TRUE(AppendSegmentPrism(verts, faces, points[i - 1], points[i], 0.01, 0));
    EXPECT_EQ(verts.size(), 12u);
    EXPECT_EQ(faces.size(), 16u);
    // The prisms overlap at the shared point but have no vertex in common, so each is a closed
    // shell of its own.
    EXPECT_TRUE(CheckMesh(verts, faces).closed);
    float lo = 1e9f, hi = -1e9f;
    for (const Point3& p : verts) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    // The lowest point comes from the second prism, grown 0.01 below its start at y 0. The corners
    // of the first reach only about 0.00866 below the axis.
    EXPECT_NEAR(lo, -0.01f, 1e-6);
    EXPECT_NEAR(hi, 1.01f, 1e-6);
}

TEST(ThinSolids, PointTetrahedraAreClosedOutwardAndScaledByR) {
    const struct {
        Point3 p;
        double r;
        bool made;
    } rows[] = {{{0, 0, 0}, 1, true}, {{5, -3, 2}, 0.01, true}, {{0, INFINITY, 0}, 1, false}, {{0, 0, 0}, NAN, false}};
    for (const auto& row : rows) {
        std::vector<Point3> verts;
        std::vector<Face> faces;
        ASSERT_EQ(AppendPointTetrahedron(verts, faces, row.p, row.r, 1), row.made);
        if (!row.made) continue;
        ASSERT_EQ(verts.size(), size_t(kTetrahedronVertices));
        EXPECT_TRUE(CheckMesh(verts, faces).closed);
        EXPECT_GT(CheckMesh(verts, faces).volume, 0);
        // The first vertex is the apex, straight above the point in y.
        EXPECT_NEAR(verts[0].y - row.p.y, 2.45 * row.r, 1e-5);
    }
}

}  // namespace
