// The dialog handler every stair rollup gets: the stair being edited and the rollup's message
// procedure, which answers 1 when it handled a spinner change or a pin button.
#pragma once

#include "iparamm.h"

template <class Stair>
class ParamMapDlgHandler : public ParamMapUserDlgProc {
public:
    using Proc = BOOL (*)(Stair* stair, TimeValue t, IParamMap* map, HWND page, UINT msg, WPARAM wParam,
                          LPARAM lParam);
    ParamMapDlgHandler(Stair* stair, Proc proc) : stair(stair), proc(proc) {}
    BOOL DlgProc(TimeValue t, IParamMap* map, HWND page, UINT msg, WPARAM wParam, LPARAM lParam) override {
        return proc(stair, t, map, page, msg, wParam, lParam);
    }
    void DeleteThis() override { delete this; }

private:
    Stair* stair;
    Proc proc;
};
