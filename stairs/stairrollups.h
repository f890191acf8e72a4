// The rollups every stair class has, over the class: the Parameters rollup's common controls
// (step type, generated parts, rail-path check boxes, pins and rise reconciliation, step width),
// the Stringers, Carriage and Railings rollups, and opening and closing them for editing. A class
// with controls of its own handles them in its own procedure before handing the message here.
#pragma once

#include <array>

#include "custcont.h"
#include "paramdlghandler.h"
#include "stairs.h"
#include "stairtemplate.h"
#include "stairui.h"

template <class Stair>
struct StairRollups {
    using Handler = ParamMapDlgHandler<Stair>;
    using Proc = typename Handler::Proc;

    static HWND Page(int rollup) { return Stair::Page(rollup); }

    // Set-up of the Parameters rollup that every class does: enabling rules and pins.
    static void InitParams(Stair* stair, TimeValue t, HWND page) {
        const StairParamIndices& x = Stair::indices;
        IParamBlock* pb = stair->pblock;
        EnableStepType(page, pb->GetInt(x.stepType, t), pb->GetInt(x.stepDepthX, t));
        EnableHeightType(page, pb->GetInt(x.stepHeightType, t));
        SetUpPins(page, pb->GetInt(x.stepHeightType, t));
    }

    // The Parameters rollup's commands; answers 1 for a pin, 0 for everything else.
    static BOOL Command(Stair* stair, TimeValue t, IParamMap* map, HWND page, int id) {
        const StairParamIndices& x = Stair::indices;
        IParamBlock* pb = stair->pblock;
        switch (id) {
        case IDC_TYPE_OPEN:
            EnableStepType(page, 0, pb->GetInt(x.stepDepthX, t));
            EnableCarriageRollup(Page(Stair::CarriageRollup), pb->GetInt(x.genCarriage, t));
            return FALSE;
        case IDC_TYPE_CLOSED:
        case IDC_TYPE_BOX:
            EnableStepType(page, 1, 0);
            EnableCarriageRollup(Page(Stair::CarriageRollup), 0);
            return FALSE;
        case IDC_DEPTH_CHECK:
            EnableEditSpinner(page, pb->GetInt(x.stepDepthX, t), IDC_DEPTH_EDIT, IDC_DEPTH_SPIN);
            return FALSE;
        case IDC_GEN_STRINGERS:
            EnableStringersRollup(Page(Stair::StringersRollup), pb->GetInt(x.genStringers, t));
            return FALSE;
        case IDC_GEN_CARRIAGE:
            EnableCarriageRollup(Page(Stair::CarriageRollup), pb->GetInt(x.genCarriage, t));
            return FALSE;
        case IDC_GEN_LEFT_PATH:
        case IDC_GEN_RIGHT_PATH:
            RailPathCheckChanged(Stair::editIp ? Stair::editIp : GetCOREInterface(), stair, stair, pb, x, t,
                                 id == IDC_GEN_LEFT_PATH ? 0 : 1);
            [[fallthrough]];
        case IDC_GEN_LEFT_RAIL:
        case IDC_GEN_RIGHT_RAIL:
            EnableRailingsRollup(Page(Stair::RailingsRollup), RailingsMask(pb, t, x));
            return FALSE;
        default:
            return PinType(id) >= 0 ? PinPressed(stair, t, map, page, PinType(id)) : FALSE;
        }
    }

    static BOOL PinPressed(Stair* stair, TimeValue t, IParamMap* map, HWND page, int type) {
        const StairParamIndices& x = Stair::indices;
        const StairRiseRules& rules = Stair::riseRules;
        IParamBlock* pb = stair->pblock;
        ParameterHold hold;
        const int previous = pb->GetInt(x.stepHeightType, t);
        pb->SetValue(x.stepHeightType, t, type);
        EnableHeightType(page, type);
        ShowPins(page, type);
        const RiseChange c = ReconcilePin(previous, type, ReadRise(pb, t, x), rules.minRisers, rules.pinAbsoluteHeight);
        ApplyRise(pb, t, page, c, x);
        if (rules.pinLimitsUnlessRiserPinned ? type != 1 : type == 0 && c.setR) {
            stair->LimitStepThickness();
            stair->LimitStringerOffset();
        }
        if (c.setH || c.setR || c.setN || previous != type) map->RefreshControls();
        return TRUE;
    }

    // Spinner changes of the Parameters rollup: the rise and the step width. Answers -1 for
    // another spinner.
    static int Spinner(Stair* stair, TimeValue t, IParamMap* map, HWND page, int id) {
        const StairParamIndices& x = Stair::indices;
        IParamBlock* pb = stair->pblock;
        if (id == IDC_OVERALL_SPIN || id == IDC_RISERHT_SPIN || id == IDC_RISERCT_SPIN) {
            ParameterHold hold;
            const int type = pb->GetInt(x.stepHeightType, t);
            const RiseEdit edited = id == IDC_OVERALL_SPIN   ? RiseEdit::Overall
                                    : id == IDC_RISERHT_SPIN ? RiseEdit::RiserHeight
                                                             : RiseEdit::RiserCount;
            ApplyRise(pb, t, page, ReconcileRise(type, edited, ReadRise(pb, t, x), Stair::riseRules.minRisers), x);
            if (type != 1) {
                stair->LimitStepThickness();
                stair->LimitStringerOffset();
            }
            map->RefreshControls();
            return TRUE;
        }
        if (id == IDC_WIDTH_SPIN) {
            stair->RefreshCarriageSpacing();
            stair->LimitRailingOffset();
            map->RefreshControls();
            return TRUE;
        }
        return -1;
    }

    // The Parameters rollup of a class with nothing of its own there.
    static BOOL ParamsDlgProc(Stair* stair, TimeValue t, IParamMap* map, HWND page, UINT msg, WPARAM wParam, LPARAM) {
        const int id = LOWORD(wParam);
        if (msg == WM_INITDIALOG) {
            InitParams(stair, t, page);
            stair->LimitRailingOffset();
            stair->LimitStepThickness();
            stair->LimitStringerOffset();
            return FALSE;
        }
        if (msg == WM_COMMAND) return Command(stair, t, map, page, id);
        if (msg == CC_SPINNER_CHANGE) return Spinner(stair, t, map, page, id) == TRUE;
        return FALSE;
    }

    static BOOL StringersDlgProc(Stair* stair, TimeValue t, IParamMap*, HWND page, UINT msg, WPARAM, LPARAM) {
        if (msg == WM_INITDIALOG) EnableStringersRollup(page, stair->pblock->GetInt(Stair::indices.genStringers, t));
        return FALSE;
    }

    static BOOL CarriageDlgProc(Stair* stair, TimeValue t, IParamMap*, HWND page, UINT msg, WPARAM wParam, LPARAM) {
        const StairParamIndices& x = Stair::indices;
        IParamBlock* pb = stair->pblock;
        stair->spacingTime = t;
        if (msg == WM_INITDIALOG) {
            SetUpSpacingButton(page);
            EnableCarriageRollup(page, pb->GetInt(x.stepType, t) == 0 ? pb->GetInt(x.genCarriage, t) : 0);
            return FALSE;
        }
        if (msg == WM_COMMAND && LOWORD(wParam) == IDC_CARRIAGE_SPACING) {
            stair->RunCarriageSpacing(t, 0);
            return FALSE;
        }
        if (msg == CC_SPINNER_CHANGE && LOWORD(wParam) == IDC_CARRIAGE_WIDTH_SPIN &&
            pb->GetInt(x.spacing.spacingMode, t) == 1) {
            stair->RunCarriageSpacing(t, 1);
            return TRUE;
        }
        return FALSE;
    }

    static BOOL RailingsDlgProc(Stair* stair, TimeValue t, IParamMap* map, HWND page, UINT msg, WPARAM wParam, LPARAM) {
        if (msg == WM_INITDIALOG) {
            EnableRailingsRollup(page, RailingsMask(stair->pblock, t, Stair::indices));
            stair->LimitRailingOffset();
            return FALSE;
        }
        if (msg == CC_SPINNER_CHANGE && LOWORD(wParam) == IDC_RAIL_RADIUS_SPIN) {
            stair->LimitRailingOffset();
            map->RefreshControls();
            return TRUE;
        }
        return FALSE;
    }

    // The procedures of the four rollups of a stair of flights, with the given Parameters one.
    static std::array<Proc, 4> FlightProcs(Proc params) {
        return {params, StringersDlgProc, CarriageDlgProc, RailingsDlgProc};
    }

    // BeginEditParams: the class's rollups, kept open from the previous object of the class and
    // rebound to this one, or created in order; each then gets a handler for this object.
    static void Open(Stair* stair, IObjParam* ip, const StairRollupSpec* specs, const Proc* procs) {
        // Opening is no undo step: what the pages' set-up fits (the carriages to the widths) is
        // not recorded, and the redo stack stays.
        theHold.Suspend();
        Stair::editIp = ip;
        bool allOpen = true;
        for (IParamMap* map : Stair::rollups) allOpen = allOpen && map;
        if (allOpen) {
            for (IParamMap* map : Stair::rollups) map->BindBlock(stair->pblock);
        } else {
            for (int r = 0; r < Stair::RollupCount; ++r) {
                const StairRollupSpec& s = specs[r];
                CStr title = LoadResText(s.title);
                if (!Stair::rollups[r])
                    Stair::rollups[r] = CreateCPParamMap(const_cast<ParamUIDesc*>(s.rows.data()),
                                                         static_cast<int>(s.rows.size()), stair->pblock, ip, hInstance,
                                                         MAKEINTRESOURCE(s.dialog), title.data(), s.flags);
            }
        }
        // Set last, when every page exists: each handler's set-up reaches across the rollups.
        for (int r = 0; r < Stair::RollupCount; ++r)
            if (Stair::rollups[r]) Stair::rollups[r]->SetUserDlgProc(new Handler(stair, procs[r]));
        theHold.Resume();
    }

    // EndEditParams: the rollups go when the panel is removed.
    static void Close(ULONG flags) {
        Stair::editIp = nullptr;
        if (flags & END_EDIT_REMOVEUI)
            for (IParamMap*& map : Stair::rollups) {
                DestroyCPParamMap(map);
                map = nullptr;
            }
    }

    // The editing of a class whose rollups need nothing more: the host's part first, then the
    // rollups; at the end a creation under way ends and the edited values become the defaults.
    static void BeginEdit(Stair* stair, IObjParam* ip, ULONG flags, Animatable* prev, const StairRollupSpec* specs,
                          const Proc* procs) {
        stair->SimpleObject::BeginEditParams(ip, flags, prev);
        Open(stair, ip, specs, procs);
    }
    // BeginEdit for a stair of flights: the class's rollups with its Parameters procedure and the
    // three others.
    static void BeginFlightEdit(Stair* stair, IObjParam* ip, ULONG flags, Animatable* prev, Proc params) {
        BeginEdit(stair, ip, flags, prev, Stair::RollupSpecs(), FlightProcs(params).data());
    }
    static void EndEdit(Stair* stair, IObjParam* ip, ULONG flags, Animatable* next, void (*endCreation)(Stair*)) {
        stair->SimpleObject::EndEditParams(ip, flags, next);
        endCreation(stair);
        Close(flags);
        stair->KeepEditedDefaults(ip ? ip->CurrentTime() : 0);
    }
};
