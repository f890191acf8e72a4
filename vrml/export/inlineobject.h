// The inline helper: stands in the scene for a VRML world kept in another file, drawn as an icon
// of the size the user sets. It refers to no other scene object.
#pragma once

#include <string>

#include "helperobject.h"
#include "mesh.h"

class InlineObject : public HelperObjectBase {
public:
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override { name = "VRML Inline"; }
    const TCHAR* GetObjectDisplayName() override { return "VRML Inline"; }
    void DeleteThis() override { delete this; }

    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    ParamDimension* GetParameterDim(int i) override;
    // Around the icon, in the node's object space or in the world.
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;

    float IconSize() const { return iconSize; }
    const std::string& Url() const { return url; }
    // Each tells the dependents.
    void SetIconSize(float value);
    void SetUrl(const std::string& value);
    // The icon of the present size, built anew when the size changed since the last time.
    const Mesh& Icon();

private:
    void Changed();
    float iconSize = 0.0f;
    std::string url;
    Mesh icon;
    float iconBuiltFor = -1.0f;
};
