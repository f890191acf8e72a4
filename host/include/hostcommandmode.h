// A transform mode of the host's kind: a command mode whose mouse procedure is a selection
// processor (two points a cycle), that presses its tool's button while it is current.
#pragma once

#include "hostapi.h"
#include "interface.h"

class HOST_API HostCommandMode : public CommandMode {
public:
    HostCommandMode(int modeClass, int id, int button, IObjParam* ip, MouseCallBack* proc)
        : modeClass(modeClass), id(id), button(button), ip(ip), proc(proc) {}
    int Class() override { return modeClass; }
    int ID() override { return id; }
    MouseCallBack* MouseProc(int* numPoints) override;
    void EnterMode() override;
    void ExitMode() override;

private:
    int modeClass;
    int id;
    int button;
    IObjParam* ip;
    MouseCallBack* proc;
};
