// The wall's class descriptor, the module's only one.
#pragma once

#include "classdesc.h"

class WallClassDescriptor : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL loading) override;
    const TCHAR* GetClassNameText() override;
    SClass_ID GetSuperClassCode() override;
    Class_ID GetClassIdentifier() override;
    const TCHAR* GetCategoryText() override;
    void ResetClassDefaults(BOOL fileReset) override;
    int ExtraCommandCount() override { return 1; }
    int RunExtraCommand(int index) override;
};

extern WallClassDescriptor WallClassDesc;
