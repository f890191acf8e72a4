// The level-of-detail helper: an ordered list of member nodes, each with the distance from which
// it shows, drawn as an icon of the size the user sets. Reference i is member i's node, so the
// indices after a member move down when it goes.
#pragma once

#include <string>
#include <vector>

#include "iconhelper.h"
#include "inode.h"
#include "scriptcommand.h"

class LODObject : public IconHelper, public ScriptCommandTarget {
public:
    struct Member {
        INode* node = nullptr;
        float distance = 0.0f;
        std::string label;
    };

    LODObject();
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
    // helperscript.h
    std::string RunScriptCommand(const std::vector<std::string>& words, std::string& out) override;

    // Editing starts and ends with no member's range shown; the page is lodrollup.h's.
    void BeginEditParams(IObjParam* ip, ULONG, Animatable*) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable*) override;

    float CurrentDistance() const { return currentDistance; }
    const std::vector<Member>& Members() const { return members; }

    // Tells the dependents.
    void SetCurrentDistance(float value);
    // A new last member at distance 0, through the host's references; refused for the helper's
    // own node and its ancestors.
    bool AddMember(INode* node);
    void SetMemberDistance(int i, float distance);
    void DeleteMember(int i);

private:
    static std::string Label(INode* node, float distance);
    // The range circles while a member's distance is shown: drawn in blue while the node is
    // selected, in the bounds always.
    void DrawAround(GraphicsWindow* gw, INode* node, const Matrix3& tm) override;
    void AddBoundPoints(Box3& box, const Matrix3& tm) override;
    void SizeDragged() override;

    float currentDistance = -1.0f;
    std::vector<Member> members;
};
