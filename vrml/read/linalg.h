// The scene kit's double-precision linear algebra: vectors, affine matrices tagged with the kind
// of transform they hold (the tag lets products, inversion and transforms take shortcuts, and
// every operation keeps it true), quaternions, angle-axis rotations, a plane with a ray test,
// and the hand-over to the host's Matrix3. Angles are in degrees.
#pragma once

class Matrix3;

constexpr double kCyDegToRad = 0.017453292519943295;
constexpr double kCyRadToDeg = 57.29577951308232;

class CyVec3 {
public:
    CyVec3() = default;
    CyVec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    void Set(double x_, double y_, double z_) { x = x_; y = y_; z = z_; }
    CyVec3& ScaleBy(double s);
    void Add(const CyVec3& v);
    void Subtract(const CyVec3& v);
    CyVec3 Plus(const CyVec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    CyVec3 Sum(const CyVec3& v) const { return Plus(v); }
    CyVec3 Minus(const CyVec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    CyVec3 Negated() const { return {-x, -y, -z}; }
    double Dot(const CyVec3& v) const { return x * v.x + y * v.y + z * v.z; }
    CyVec3 Cross(const CyVec3& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    double Length() const;
    // Vectors shorter than 1e-6 stay as they are.
    CyVec3& Normalize();
    double NormalizeLength();

    double x = 0.0, y = 0.0, z = 0.0;
};

CyVec3 ScaledVec(double s, const CyVec3& v);
CyVec3 ScaledVec(const CyVec3& v, double s);

extern const CyVec3 CyXAxis;
extern const CyVec3 CyYAxis;
extern const CyVec3 CyZAxis;

enum class CyMatrixType : int { ident = 0, trans = 1, rotate = 2, scale = 3, rigid = 4, uniform = 5, general = 6 };

// The tag of A·B from the tags of A (row) and B (column).
extern const int CyMatrixTypeProduct[7][7];
CyMatrixType Product(CyMatrixType a, CyMatrixType b);
const char* CyMatrixTypeName(CyMatrixType type);

class CyAngAxis;

// Three rows of four: columns 0 to 2 the images of the axes, column 3 the translation; points
// are column vectors.
class CyMatrix {
public:
    CyMatrix() { SetIdentity(); }

    void SetIdentity();
    void SetRotationX(double degrees);
    void SetRotationY(double degrees);
    void SetRotationZ(double degrees);
    void RotVec(const CyVec3& axis, double degrees);
    void SetRotation(const CyAngAxis& rotation);
    void SetUniformScale(double s);
    void LookAt(const CyVec3& eye, const CyVec3& target, const CyVec3& up);

    void SetElement(int row, int column, double value);
    void SetXAxis(double x, double y, double z);
    void SetYAxis(double x, double y, double z);
    void SetZAxis(double x, double y, double z);
    void SetTranslation(double x, double y, double z);
    void SetTranslationVec(const CyVec3& v) { SetTranslation(v.x, v.y, v.z); }
    void Translate(double dx, double dy, double dz);
    void PreRotateX(double degrees);
    void PreRotateZ(double degrees);
    void PostScale(double s);
    void Compose(const CyMatrix& b) { *this = Times(b); }
    // A singular matrix is left as it is.
    void Invert();

    CyMatrix Times(const CyMatrix& b) const;
    CyMatrix Inverse() const;
    CyVec3 TransformPoint(const CyVec3& p) const;
    CyVec3 TransformVector(const CyVec3& v) const;
    void Print() const;

    CyMatrixType type = CyMatrixType::ident;
    double m[3][4];

private:
    void SetColumn(int column, double x, double y, double z);
    void InvertRigid();
    void InvertGeneral();
};

class CyQuat {
public:
    CyQuat() = default;
    CyQuat(double w_, double x, double y, double z) : w(w_), v(x, y, z) {}

    void Set(double w_, double x, double y, double z) { w = w_; v.Set(x, y, z); }
    void Set(double w_, const CyVec3& vector) { w = w_; v = vector; }
    void Normalize();
    void FromMatrix(const CyMatrix& m);
    CyVec3 Vector() const { return v; }

    double w = 1.0;
    CyVec3 v;
};

class CyAngAxis {
public:
    CyAngAxis() = default;
    CyAngAxis(const CyVec3& axis_, double angle_) : axis(axis_), angle(angle_) {}

    void Set(const CyVec3& axis_, double angle_) { axis = axis_; angle = angle_; }
    CyVec3 Axis() const { return axis; }
    double Angle() const { return angle; }
    void FromQuat(const CyQuat& q);
    void FromMatrix(const CyMatrix& m);

    CyVec3 axis;
    double angle = 0.0;
};

class CyPlane {
public:
    CyPlane(const CyVec3& point, const CyVec3& normal) { Set(point, normal); }

    void Set(const CyVec3& point, const CyVec3& normal);
    // 1 with the hit point written; 0 for a parallel ray or a hit behind the origin.
    int IntersectRay(const CyVec3& origin, const CyVec3& direction, CyVec3& hit) const;

    CyVec3 point, n, u, v;
    double d = 0.0;
};

// Column i of the kit's matrix becomes row i of the host's, the translation row 3.
void ToHostMatrix(const CyMatrix& m, Matrix3& out);
