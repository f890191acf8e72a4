// The descriptor of the panorama utility, the module's one plug-in class.
#pragma once

#include "classdesc.h"

constexpr Class_ID PanUtilityClassId(0x4E8B33EE, 0x44C078C9);

class GvOxPanClassDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL loading) override;
    const TCHAR* GetClassNameText() override;
    SClass_ID GetSuperClassCode() override;
    Class_ID GetClassIdentifier() override { return PanUtilityClassId; }
    const TCHAR* GetCategoryText() override;
};

extern GvOxPanClassDesc thePanClassDesc;
