// ShapeSnap: the perpendicular and tangent snaps on shapes. From the snap manager's reference
// point, "Perpendicular" offers the feet of perpendiculars on the segments of the shape's lines
// and "Tangent" the vertices where the line from the reference point runs along the shape.
#pragma once

#include "cstr.h"
#include "osnap.h"
#include "osnaphit.h"

inline constexpr Class_ID ShapeSnapClassID(0x1F120DE7, 0x30BC716F);

enum ShapeSnapType { SnapPerpendicular, SnapTangent, ShapeSnapTypes };

class ShapeSnap : public Osnap {
public:
    ShapeSnap();
    ~ShapeSnap() override;

    int SnapTypeCount() override { return ShapeSnapTypes; }
    Class_ID* SnapClassIdentifier(Class_ID* id) override;
    const CStr* SnapTypeName(int type) override;
    bool AcceptsObjectClass(SClass_ID superClass, Class_ID) override { return superClass == ShapeSuperClass; }
    OsnapMarker* SnapTypeMarker(int type) override;
    HBITMAP SnapImageStrip() override { return images; }
    HBITMAP SnapMaskStrip() override { return masks; }
    void SnapToObject(Object* obj, IPoint2* cursor, TimeValue t) override;
    WORD SnapTypeAccelerator(int type) override;

private:
    CStr names[ShapeSnapTypes];
    OsnapMarker markers[ShapeSnapTypes];
    HBITMAP images = nullptr;
    HBITMAP masks = nullptr;
};
