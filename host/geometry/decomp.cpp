/*
 * Splits an affine matrix into a translation, a sign, a rotation and a stretch along its own axes.
 * The 3x3 part is given a positive determinant, brought to unit size and iterated to its rotation.
 * Multiplying by that rotation's transpose leaves a symmetric stretch, whose eigenvectors and
 * eigenvalues become the stretch axes and factors. Points are row vectors, so the stretch acts
 * before the rotation.
 */
#include "decomp.h"

#include <cmath>
#include <utility>

namespace {

struct M3 {
    double m[3][3];
};

M3 Transpose(const M3& a) {
    M3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[j][i];
    return r;
}

M3 Mul(const M3& a, const M3& b) {
    M3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

double Det(const M3& a) {
    const auto& m = a.m;
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The transposed inverse (the cofactor matrix over the determinant).
M3 InverseTranspose(const M3& a, double det) {
    const auto& m = a.m;
    M3 c;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Taking the indices cyclically builds the cofactor's sign into the order of the
            // products, so no alternating sign is needed.
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            c.m[i][j] = (m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1]) / det;
        }
    return c;
}

// The orthogonal factor of a matrix with a positive determinant, by Newton's iteration.
M3 PolarRotation(M3 q) {
    for (int iter = 0; iter < 100; ++iter) {
        double det = Det(q);
        M3 it = InverseTranspose(q, det);
        double change = 0.0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // The average pulls each stretch factor s towards 1 as (s + 1/s) / 2, so 2 becomes
                // 1.25 and then 1.025, while the rotation is kept.
                double v = 0.5 * (q.m[i][j] + it.m[i][j]);
                change = std::fmax(change, std::fabs(v - q.m[i][j]));
                q.m[i][j] = v;
            }
        if (change < 1e-14) break;
    }
    return q;
}

// Eigenvectors (the columns of v) and eigenvalues of a symmetric matrix, by Jacobi rotations.
void SymmetricEigen(M3 s, M3& v, double k[3]) {
    v = M3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (int sweep = 0; sweep < 50; ++sweep) {
        // Off-diagonal values at the float input's rounding count as zero, so that a plain scale
        // keeps its own axes.
        auto negligible = [&s](int p, int r) {
            return std::fabs(s.m[p][r]) <= 1e-6 * (std::fabs(s.m[p][p]) + std::fabs(s.m[r][r])) ||
                   std::fabs(s.m[p][r]) < 1e-300;
        };
        if (negligible(0, 1) && negligible(0, 2) && negligible(1, 2)) break;
        for (int p = 0; p < 2; ++p)
            for (int r = p + 1; r < 3; ++r) {
                if (negligible(p, r)) continue;
                // Finds the rotation that makes s[p][r] zero; t is the smaller of the two possible
                // tangents, which keeps the turn within 45 degrees. For diagonal values 2 and 2
                // with 1 beside them, theta is 0 and t is 1, and the diagonal becomes 1 and 3.
                double theta = (s.m[r][r] - s.m[p][p]) / (2.0 * s.m[p][r]);
                double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                double c = 1.0 / std::sqrt(t * t + 1.0), sn = t * c;
                // Columns are turned first and rows next, which keeps s symmetric. v gets only the
                // column step and so gathers the eigenvectors.
                for (int i = 0; i < 3; ++i) {
                    double a = s.m[i][p], b = s.m[i][r];
                    s.m[i][p] = c * a - sn * b;
                    s.m[i][r] = sn * a + c * b;
                }
                for (int i = 0; i < 3; ++i) {
                    double a = s.m[p][i], b = s.m[r][i];
                    s.m[p][i] = c * a - sn * b;
                    s.m[r][i] = sn * a + c * b;
                }
                for (int i = 0; i < 3; ++i) {
                    double a = v.m[i][p], b = v.m[i][r];
                    v.m[i][p] = c * a - sn * b;
                    v.m[i][r] = sn * a + c * b;
                }
            }
    }
    // The eigenvalues stay in the order of v's columns and are not sorted, so the two must be used
    // together.
    for (int i = 0; i < 3; ++i) k[i] = s.m[i][i];
}

Matrix3 ToMatrix(const M3& a) {
    auto row = [&a](int i) {
        return Point3(static_cast<float>(a.m[i][0]), static_cast<float>(a.m[i][1]), static_cast<float>(a.m[i][2]));
    };
    return Matrix3(row(0), row(1), row(2), Point3());
}

}  // namespace

void decomp_affine(const Matrix3& A, AffineParts* parts) {
    M3 m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m.m[i][j] = A[i][j];
    parts->t = A.GetTrans();
    parts->u = Quat();
    double det = Det(m);
    // A flat or non-finite matrix has no usable inverse for the iteration. The row lengths then
    // serve as scale factors, with default rotations and a positive sign.
    if (!std::isfinite(det) || std::fabs(det) < 1e-30) {
        parts->q = Quat();
        parts->f = 1.0f;
        for (int i = 0; i < 3; ++i) parts->k[i] = Length(A.GetRow(i));
        return;
    }
    // Negating all nine entries flips the sign of a 3x3 determinant, so a mirrored matrix becomes
    // one that PolarRotation can take; f records the flip.
    double f = det < 0 ? -1.0 : 1.0;
    for (auto& row : m.m)
        for (double& v : row) v *= f;
    // The rotation does not change with the size; Newton's iteration starting at size 1 needs
    // no more steps for 1e30 than for 1.
    const double size = std::cbrt(std::fabs(det));
    M3 unit = m;
    for (auto& row : unit.m)
        for (double& v : row) v /= size;
    M3 r = PolarRotation(unit);
    // Uses m and not unit, so that the stretch factors keep the real size.
    M3 s = Mul(m, Transpose(r));
    M3 v;
    double k[3];
    SymmetricEigen(s, v, k);
    // A quaternion cannot express a left-handed set of axes. Negating one column changes the
    // handedness, and the column is still an eigenvector.
    if (Det(v) < 0)
        for (int i = 0; i < 3; ++i) v.m[i][2] = -v.m[i][2];
    parts->q = Quat(ToMatrix(r));
    // Transposed so that the eigenvectors become rows, as row vectors need: the stretch is the
    // inverse of u, then the scale k, then u.
    parts->u = Quat(ToMatrix(Transpose(v)));
    parts->k = Point3(static_cast<float>(k[0]), static_cast<float>(k[1]), static_cast<float>(k[2]));
    parts->f = static_cast<float>(f);
}

// Gives the axis as AngAxis has it but the angle with the opposite sign, so results of the two
// must not be mixed. angle must not be null.
void AngAxisFromQ(const Quat& q, float* angle, Point3& axis) {
    AngAxis aa(q);
    *angle = -aa.angle;
    axis = aa.axis;
}
