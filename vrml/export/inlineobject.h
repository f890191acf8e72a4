// The inline helper: stands in the scene for a VRML world kept in another file, drawn as an icon
// of the size the user sets. It refers to no other scene object.
#pragma once

#include <string>

#include "iconhelper.h"
#include "scriptcommand.h"

class InlineObject : public IconHelper, public ScriptCommandTarget {
public:
    InlineObject();
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override { name = "VRML Inline"; }
    const TCHAR* GetObjectDisplayName() override { return "VRML Inline"; }
    void DeleteThis() override { delete this; }
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;
    void SizeDragged() override;

    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    // helperscript.h
    std::string RunScriptCommand(const std::vector<std::string>& words, std::string& out) override;
    ParamDimension* GetParameterDim(int i) override;

    const std::string& Url() const { return url; }
    // Tells the dependents.
    void SetUrl(const std::string& value);

private:
    std::string url;
};
