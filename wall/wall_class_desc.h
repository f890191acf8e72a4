// The wall's class descriptor, the module's only one; it offers the wall's script commands
// (wallcommands.cpp).
#pragma once

#include "classdesc.h"
#include "scriptcommand.h"

// Declares no data of its own: what ResetClassDefaults puts back lives in wallCreationDefaults and
// wallEditing. Extra commands and script commands are counted apart.
class WallClassDescriptor : public PluginClassDescriptor, public ScriptCommandSource {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL loading) override;
    const TCHAR* GetClassNameText() override;
    SClass_ID GetSuperClassCode() override;
    Class_ID GetClassIdentifier() override;
    const TCHAR* GetCategoryText() override;
    void ResetClassDefaults(BOOL fileReset) override;
    // RunExtraCommand ignores its index, so a higher count here needs a choice by index there.
    int ExtraCommandCount() override { return 1; }
    int RunExtraCommand(int index) override;
    int ScriptCommandCount() override;
    ScriptCommandSpec GetScriptCommand(int index) override;
    std::string RunScriptCommand(const std::vector<std::string>& words, std::string& out) override;
};

extern WallClassDescriptor WallClassDesc;
