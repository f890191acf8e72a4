/*
 * Exercises the maths and message helpers under the reader: matrices, quaternions, angle and axis
 * pairs, planes, boxes and printf-style output to the host's log. A matrix carries a type tag
 * beside its numbers, and products and inversion choose their path by it, so the tests check the
 * tag as well as the transformed points. The log test attaches a log for one import and must
 * detach it again before that local object ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cyprintf.h"
#include "geom.h"
#include "linalg.h"
#include "matrix3.h"
#include "readerrors.h"
#include "resload.h"
#include "systemlog.h"
#include "windows.h"

namespace {

using T = CyMatrixType;

// Compares by component with an absolute tolerance, so for large coordinates a caller has to pass
// a wider one.
void ExpectNear(const CyVec3& a, const CyVec3& b, double tolerance = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

CyMatrix Translation(double x, double y, double z)
{
    CyMatrix m;
    m.SetTranslation(x, y, z);
    return m;
}

TEST(KitMatrixTest, TagsFollowTheProductTable)
{
    for (int a = 0; a < 7; ++a)
        for (int b = 0; b < 7; ++b) {
            // The table is symmetric. Tag 0 is neutral, so a product takes the other operand's
            // tag, and tag 6 absorbs whatever it meets.
            EXPECT_EQ(CyMatrixTypeProduct[a][b], CyMatrixTypeProduct[b][a]);
            EXPECT_EQ(CyMatrixTypeProduct[0][b], b);
            EXPECT_EQ(CyMatrixTypeProduct[6][b], 6);
        }
    CyMatrix r;
    r.SetRotationZ(30);
    const CyMatrix t = Translation(1, 2, 3);
    CyMatrix s;
    s.SetUniformScale(2);
    EXPECT_EQ(r.Times(t).type, T::rigid);
    EXPECT_EQ(t.Times(s).type, T::uniform);
    EXPECT_EQ(r.Times(r).type, T::rotate);
    CyMatrix identity;
    EXPECT_EQ(identity.Times(s).type, T::scale);
    EXPECT_EQ(s.Times(identity).type, T::scale);

    CyMatrix e;
    // Writing into column 3 of an identity counts as a translation, so the matrix keeps a cheap
    // tag.
    e.SetElement(0, 3, 5);
    EXPECT_EQ(e.type, T::trans);
    e.SetIdentity();
    // The value written is the one already there, yet the tag becomes general: it follows which
    // element was set, not the resulting numbers.
    e.SetElement(1, 1, 1.0);
    EXPECT_EQ(e.type, T::general);
    CyMatrix p;
    p.PostScale(1.0);
    EXPECT_EQ(p.type, T::ident);
    p.PostScale(2.0);
    EXPECT_EQ(p.type, T::scale);

    // The shortcuts give the same points as the full product.
    CyMatrix g = r.Times(s).Times(t);
    // Writes the X axis back unchanged. The numbers stay the same but the tag turns general, which
    // forces the full product for the comparison.
    g.SetXAxis(g.m[0][0], g.m[1][0], g.m[2][0]);
    EXPECT_EQ(g.type, T::general);
    const CyVec3 point(0.3, -2, 7);
    ExpectNear(r.Times(s).Times(t).TransformPoint(point), g.TransformPoint(point));
    // In a.Times(b) the right operand acts first: the point is rotated by r and then moved by t.
    ExpectNear(t.Times(r).TransformPoint(point), t.TransformPoint(r.TransformPoint(point)));
}

TEST(KitMatrixTest, InversionByTag)
{
    CyMatrix u;
    u.SetRotationX(40);
    u.PostScale(2.0);
    u.Translate(1, -2, 3);
    ASSERT_EQ(u.type, T::uniform);
    const CyMatrix inverse = u.Inverse();
    EXPECT_EQ(inverse.type, T::uniform);
    const CyVec3 p(1, 2, 3);
    ExpectNear(inverse.TransformPoint(u.TransformPoint(p)), p);

    CyMatrix g = u;
    // One free element breaks the uniform form, so the inverse has to take the general route and
    // is tagged general too.
    g.SetElement(0, 1, 0.7);
    CyMatrix gi = g.Inverse();
    EXPECT_EQ(gi.type, T::general);
    ExpectNear(gi.TransformPoint(g.TransformPoint(p)), p, 1e-9);

    // A pivot within 0.001 of 1 counts as 1.
    CyMatrix nearOne;
    // An exact inverse would hold 1/1.0005, about 0.9995, in this place; the tolerance makes it
    // exactly 1.0.
    nearOne.SetElement(0, 0, 1.0005);
    nearOne.Invert();
    EXPECT_EQ(nearOne.m[0][0], 1.0);

    CyMatrix singular;
    // A zero X axis leaves no inverse. Invert then keeps the matrix as it was, and no error is
    // returned to the caller here.
    singular.SetXAxis(0, 0, 0);
    singular.SetTranslation(4, 5, 6);
    const CyMatrix before = singular;
    singular.Invert();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(singular.m[r][c], before.m[r][c]);
}

TEST(KitMatrixTest, RotationsAboutAnyAxis)
{
    CyMatrix z, expected;
    // A zero axis falls back to a turn about Z.
    z.RotVec(CyVec3(0, 0, 0), 30);
    expected.SetRotationZ(30);
    ExpectNear(z.TransformVector(CyXAxis), expected.TransformVector(CyXAxis));
    z.RotVec(CyVec3(0, 0, -1), 30);
    expected.SetRotationZ(-30);
    ExpectNear(z.TransformVector(CyXAxis), expected.TransformVector(CyXAxis));
    // Components of 0.0005 are dropped and the axis counts as pure Y. A turn about the true,
    // slightly tilted axis would miss the 1e-9 tolerance.
    z.RotVec(CyVec3(0.0005, 1, 0.0005), 30);
    expected.SetRotationY(30);
    ExpectNear(z.TransformVector(CyXAxis), expected.TransformVector(CyXAxis));

    for (const CyVec3& axis : {CyVec3(1, 1, 0), CyVec3(-1, 2, 3), CyVec3(0.3, -1, -0.2), CyVec3(1, 1e-12, 1)}) {
        CyMatrix m;
        m.RotVec(axis, 75);
        EXPECT_EQ(m.type, T::rotate);
        ExpectNear(m.TransformVector(axis), axis, 1e-9);
        CyVec3 unit = axis;
        unit.Normalize();
        // Builds a vector square to the axis. X is replaced by Y where the axis lies close to X,
        // because the cross product would nearly vanish there.
        const CyVec3 across = unit.Cross(std::fabs(unit.x) < 0.9 ? CyXAxis : CyYAxis).Normalize();
        EXPECT_NEAR(m.TransformVector(across).Dot(across), std::cos(75 * kCyDegToRad), 1e-9);
        EXPECT_TRUE(std::isfinite(m.m[0][0]));
    }
}

TEST(KitMatrixTest, QuaternionsAndAngleAxisAt180DegreesAndIdentity)
{
    CyMatrix x;
    x.SetRotationX(180);
    CyQuat q;
    q.FromMatrix(x);
    // At 180 degrees w is cos(90) = 0 and the matrix is symmetric, so the differences of opposite
    // elements that usually give the axis are all zero.
    EXPECT_NEAR(q.w, 0.0, 1e-9);
    ExpectNear(q.Vector(), CyXAxis);
    CyAngAxis a;
    a.FromMatrix(x);
    ExpectNear(a.Axis(), CyXAxis);
    EXPECT_NEAR(a.Angle(), 180.0, 1e-6);

    for (const CyVec3& axis : {CyYAxis, CyZAxis, CyVec3(0, 1, 1)}) {
        CyMatrix m;
        m.RotVec(axis, 180);
        CyAngAxis r;
        r.FromMatrix(m);
        EXPECT_NEAR(r.Angle(), 180.0, 1e-6);
        // A half turn about an axis equals one about its opposite, so the sign of the result is
        // left open.
        EXPECT_NEAR(std::fabs(r.Axis().Dot(CyVec3(axis).Normalize())), 1.0, 1e-6);
    }

    CyAngAxis identity;
    identity.FromQuat(CyQuat());
    // A zero angle has no axis of its own; X is reported, so callers still get a unit vector.
    EXPECT_EQ(identity.Angle(), 0.0);
    ExpectNear(identity.Axis(), CyXAxis);

    // A w a hair beyond 1 after normalising is clamped, not NaN.
    CyAngAxis hair;
    hair.FromQuat(CyQuat(1.0 + 1e-15, 1e-9, 0, 0));
    EXPECT_FALSE(std::isnan(hair.Angle()));
}

TEST(KitMatrixTest, PlanesLookAtAndTheHostMatrix)
{
    CyPlane plane(CyVec3(0, 0, 2), CyVec3(0, 0, 5));
    CyVec3 hit(9, 9, 9);
    ASSERT_EQ(plane.IntersectRay(CyVec3(1, 1, 0), CyVec3(0, 0, 3), hit), 1);
    ExpectNear(hit, CyVec3(1, 1, 2));
    hit.Set(9, 9, 9);
    // A ray parallel to the plane and a ray pointing away from it both return 0 and leave the hit
    // point untouched.
    EXPECT_EQ(plane.IntersectRay(CyVec3(1, 1, 0), CyVec3(1, 0, 0), hit), 0);
    EXPECT_EQ(plane.IntersectRay(CyVec3(1, 1, 0), CyVec3(0, 0, -1), hit), 0);
    ExpectNear(hit, CyVec3(9, 9, 9));

    CyMatrix look;
    look.LookAt(CyVec3(0, 0, 5), CyVec3(0, 0, 0), CyYAxis);
    EXPECT_EQ(look.type, T::rigid);
    // The matrix goes from camera to world with the view along -Z: five units ahead of an eye at z
    // = 5 is the target at the origin.
    ExpectNear(look.TransformPoint(CyVec3(0, 0, -5)), CyVec3(0, 0, 0));

    CyMatrix m;
    m.SetRotationZ(90);
    m.SetTranslation(1, 2, 3);
    Matrix3 host;
    ToHostMatrix(m, host);
    // The host keeps the translation in its fourth row and the axis images in the rows above,
    // where CyMatrix uses columns.
    EXPECT_EQ(host.GetRow(3), Point3(1, 2, 3));
    EXPECT_NEAR(host.GetRow(0).y, 1.0f, 1e-6);  // the image of X is +Y
}

TEST(KitBoxTest, ExtentsAndDiagonal)
{
    CyBBox box;
    // An empty box is inside out, high minus low being -2e30, so the first point sets both ends.
    // Its diagonal is a huge positive number, sqrt(3) times 2e30, and not zero.
    EXPECT_DOUBLE_EQ(box.highX - box.lowX, -2e30);
    EXPECT_NEAR(box.Diagonal(), 3.4641e30, 1e26);
    box.Extend(CyVec3(1, 2, 3));
    EXPECT_EQ(box.lowY, 2.0);
    EXPECT_EQ(box.highY, 2.0);
    EXPECT_EQ(box.largestExtent, 0.0);
    // Without the reset the earlier z of 3 would still count and the largest extent would be 6.
    box.Reset();
    box.Extend(CyVec3(0, 0, 0));
    box.Extend(CyVec3(2, 1, -3));
    EXPECT_EQ(box.lowZ, -3.0);
    EXPECT_EQ(box.highX, 2.0);
    EXPECT_EQ(box.largestExtent, 3.0);
    EXPECT_DOUBLE_EQ(box.Diagonal(), std::sqrt(14.0));
    // Points that are not finite are left out, so the measured sizes stay numbers.
    box.Extend(CyVec3(std::nan(""), 0, 0));
    box.Extend(CyVec3(0, HUGE_VAL, 0));
    EXPECT_DOUBLE_EQ(box.Diagonal(), std::sqrt(14.0));
}

TEST(KitLogTest, FirstMessageInADialogThenLoggedOnly)
{
    SetModuleInstance(GetModuleHandle(nullptr));
    BeginImportMessages(nullptr);
    // With no log attached the message goes nowhere and the count returned is 0.
    EXPECT_EQ(CyPrintf("nothing %d", 1), 0);
    standin::SystemLog log;
    BeginImportMessages(&log);
    EXPECT_EQ(CyPrintf("value %d", 42), 8);
    // The return value is the number of characters kept, and 3000 are cut to 1999.
    EXPECT_EQ(CyFprintf(stderr, "%s", std::string(3000, 'x').c_str()), 1999);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "value 42");
    EXPECT_EQ(log.Entries()[0].type, SYSLOG_WARN);
    EXPECT_TRUE(log.Entries()[0].dialogue);
    EXPECT_EQ(log.Entries()[1].type, SYSLOG_INFO);
    EXPECT_FALSE(log.Entries()[1].dialogue);

    // The rotation error goes through the same output.
    log.Clear();
    CyMatrix m;
    // The NaN makes the axis length unusable, so the matrix stays the identity and the error is
    // reported as a message.
    m.RotVec(CyVec3(NAN, 1, 1), 10);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text, "CyMatrix::RotVec(): error in temp-vector magnitude");
    EXPECT_EQ(m.type, T::ident);
    // The log is a local object, so its address is withdrawn before it goes out of scope.
    BeginImportMessages(nullptr);
}

}  // namespace
