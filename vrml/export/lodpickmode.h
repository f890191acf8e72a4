// Picking the members of a level-of-detail helper in the viewports. Any node may join but a
// trigger, another level-of-detail helper, and the helper's own node or its ancestors; a node
// already listed is passed over. The mode stays on for further picks until it is ended, and it
// forgets its helper then, so that it never acts for a helper that is gone.
#pragma once

#include "interface.h"

class LODObject;

class LODPickMode : public HostPickModeCallback {
public:
    // The one pick mode of the class.
    static LODPickMode& Instance();

    // The helper picked into, null while the mode is off.
    LODObject* Target() const { return target; }
    // Ends any other pick mode first.
    void Start(IObjParam* ip, LODObject* lod);
    void End(IObjParam* ip);

    int HitTest(IObjParam* ip, HWND hwnd, ViewExp* vpt, IPoint2 m, int flags) override;
    int Pick(IObjParam* ip, ViewExp* vpt) override;
    void EnterMode(IObjParam* ip) override;
    void ExitMode(IObjParam* ip) override;

private:
    LODObject* target = nullptr;
};
