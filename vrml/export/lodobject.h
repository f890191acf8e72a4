// The level-of-detail helper: an ordered list of member nodes, each with the distance from which
// it shows, drawn as an icon of the size the user sets. Reference i is member i's node, so the
// indices after a member move down when it goes.
#pragma once

#include <string>
#include <vector>

#include "helperobject.h"
#include "inode.h"

class LODObject : public HelperObjectBase {
public:
    struct Member {
        INode* node = nullptr;
        float distance = 0.0f;
        std::string label;
    };

    LODObject() = default;
    ~LODObject() override;

    Class_ID ClassID() override;
    void GetClassName(CStr& name) override { name = "LOD"; }
    const TCHAR* GetObjectDisplayName() override { return "LOD"; }
    void DeleteThis() override { delete this; }

    int NumRefs() override { return static_cast<int>(members.size()); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    float IconSize() const { return iconSize; }
    float CurrentDistance() const { return currentDistance; }
    const std::vector<Member>& Members() const { return members; }

    // Each tells the dependents.
    void SetIconSize(float value);
    void SetCurrentDistance(float value);
    // A new last member at distance 0, through the host's references; refused for the helper's
    // own node and its ancestors.
    bool AddMember(INode* node);
    void SetMemberDistance(int i, float distance);
    void DeleteMember(int i);

private:
    static std::string Label(INode* node, float distance);
    void Changed();

    float iconSize = 0.0f;
    float currentDistance = -1.0f;
    std::vector<Member> members;
};
