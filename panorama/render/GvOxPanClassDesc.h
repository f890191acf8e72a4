// The descriptor of the panorama utility, the module's one plug-in class; it offers the script
// commands for panorama files (PanoramaFileCommands.cpp).
#pragma once

#include "classdesc.h"
#include "scriptcommand.h"

constexpr Class_ID PanUtilityClassId(0x4E8B33EE, 0x44C078C9);

class GvOxPanClassDesc : public PluginClassDescriptor, public ScriptCommandSource {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL loading) override;
    const TCHAR* GetClassNameText() override;
    SClass_ID GetSuperClassCode() override;
    Class_ID GetClassIdentifier() override { return PanUtilityClassId; }
    const TCHAR* GetCategoryText() override;
    int ScriptCommandCount() override;
    ScriptCommandSpec GetScriptCommand(int index) override;
    std::string RunScriptCommand(const std::vector<std::string>& words, std::string& out) override;
};

extern GvOxPanClassDesc thePanClassDesc;
