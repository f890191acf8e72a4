// Picking the animated objects of the trigger's Animate page in a viewport: every node picked
// joins the trigger's entries once and the mode goes on until it is ended. Trigger helpers are
// refused, and so are the trigger's own node and its ancestors.
#pragma once

#include "interface.h"

class TriggerObject;

class AnimPickMode : public HostPickModeCallback {
public:
    // Starts picking for the trigger; the Animate page's button shows it pressed.
    void Start(IObjParam* ip, TriggerObject* trigger);
    // Ends picking, when it runs.
    void Stop();
    bool Picking() const { return ip != nullptr; }
    TriggerObject* Trigger() const { return trigger; }

    int HitTest(IObjParam* ip, HWND hwnd, ViewExp* vpt, IPoint2 m, int flags) override;
    int Pick(IObjParam* ip, ViewExp* vpt) override;
    void EnterMode(IObjParam* ip) override;
    void ExitMode(IObjParam* ip) override;
    // The module's own picking cursor.
    HCURSOR PickModeCursor(IObjParam* ip) override;

private:
    IObjParam* ip = nullptr;  // while the mode runs
    TriggerObject* trigger = nullptr;
};
