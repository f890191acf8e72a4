// MeshsnapSnap: the class of the mesh object snaps, as the module's frame publishes it; its
// behaviour comes with the class itself.
#pragma once

#include "osnap.h"
#include "classdesc.h"

inline constexpr Class_ID MeshsnapSnapClassID(0x52256183, 0x106B5FDA);

class MeshsnapSnap : public Osnap {};

class MeshsnapSnapClassDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 0; }
    void* CreateInstanceForHost(BOOL) override { return static_cast<Osnap*>(new MeshsnapSnap()); }
    const TCHAR* GetClassNameText() override;
    SClass_ID GetSuperClassCode() override { return SnapSuperClass; }
    Class_ID GetClassIdentifier() override { return MeshsnapSnapClassID; }
    const TCHAR* GetCategoryText() override;
};

extern MeshsnapSnapClassDesc meshsnapSnapDesc;
