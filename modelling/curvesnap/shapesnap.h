// ShapeSnap: the class of the perpendicular and tangent snaps on shapes, as the module's frame publishes it; its
// behaviour comes with the class itself.
#pragma once

#include "osnap.h"
#include "classdesc.h"

inline constexpr Class_ID ShapeSnapClassID(0x1F120DE7, 0x30BC716F);

class ShapeSnap : public Osnap {};

class ShapeSnapClassDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 0; }
    void* CreateInstanceForHost(BOOL) override { return static_cast<Osnap*>(new ShapeSnap()); }
    const TCHAR* GetClassNameText() override;
    SClass_ID GetSuperClassCode() override { return SnapSuperClass; }
    Class_ID GetClassIdentifier() override { return ShapeSnapClassID; }
    const TCHAR* GetCategoryText() override;
};

extern ShapeSnapClassDesc shapeSnapDesc;
