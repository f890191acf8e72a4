// The wall's insertion manager: it references the wall's scene node (reference 0) and every node
// linked below it (references 1 to n, in the order they became known), hears their changes and
// keeps the wall's openings in step with the doors and windows among them. An inserted node's
// openings carry its list position as their id.
#pragma once

#include <vector>

#include "reference.h"
#include "superclass.h"

class INode;
class WallObject;

inline constexpr Class_ID InsertibleManagerClassID(0x20424F87, 0x22DC2266);
// Sent by the wall (through its node) when every opening must be placed again.
inline constexpr RefMessage WallMsgPlaceOpenings = REFMSG_USER + 0x10;

class InsertibleManager : public ReferenceMaker {
public:
    ~InsertibleManager() override;

    void GetClassName(CStr& name) override { name = "Insertible Manager"; }
    Class_ID ClassID() override { return InsertibleManagerClassID; }
    SClass_ID SuperClassID() override { return ReferenceRecordSuperClass; }
    int NumRefs() override { return static_cast<int>(inserted.size()) + 1; }
    // Outside the list: the host's assertion handler, and no node.
    RefTargetHandle GetReference(int i) override;
    // Reference 0 is the wall's node; an index beyond the list is refused (the manager grows
    // the list itself).
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& part, RefMessage message) override;

    INode* WallNode() const { return wallNode; }
    const std::vector<INode*>& Inserted() const { return inserted; }
    // The wall's node becomes reference 0; with children, every child of it follows in child
    // order (after loading, where the links are already there).
    void BindNode(INode* node, bool withChildren);
    // Places the opening of every inserted node again, then tells the wall's dependents once.
    void FullUpdate();
    // Clears the flag that keeps the managers deaf while one of them updates or a batch runs.
    static void ResetBusy();

private:
    WallObject* wall() const;
    int position(INode* node) const;
    // The node becomes the last reference; false when the host refuses the reference.
    bool append(INode* node);
    // Sends the opening of the node at the position: its box for a door or window, a zero box
    // for any other node; false (nothing sent) for an inverted box.
    bool place(WallObject& wall, int pos, int line);
    // Forgets the inserted node at the position, removes its opening and rebuilds the wall.
    void drop(WallObject& wall, int pos);
    void linksChanged(WallObject& wall);
    void changed(WallObject& wall, INode* target, PartID part);

    INode* wallNode = nullptr;
    std::vector<INode*> inserted;
};
