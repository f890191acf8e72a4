// The stair template every stair class derives from, over the class itself: a procedural object
// that is also its own carriage spacing callback and the source of its rail paths. What is the
// same in every class lives here, told by the class's parameter indices (Stair::indices); each
// class keeps its own statics (Stair::rollups, Stair::editIp, Stair::state), which this reaches
// through the class.
#pragma once

#include "carriagespacing.h"
#include "creationdefaults.h"
#include "hold.h"
#include "interface.h"
#include "iparamm.h"
#include "railpathsource.h"
#include "resource.h"
#include "simpleobject.h"
#include "spacing.h"
#include "stairui.h"

template <class Stair>
class StairTemplate : public SimpleObject, public SpacingCallback, public RailPathSource {
public:
    void SetGenUVs(int flag) override {
        const int mapping = Stair::indices.genMapping;
        if (pblock->GetInt(mapping, 0) != flag) pblock->SetValue(mapping, 0, flag);
    }
    int HasUVW() override { return pblock->GetInt(Stair::indices.genMapping, 0); }
    void InvalidateUI() override {
        for (IParamMap* map : Stair::rollups)
            if (map) map->RefreshControls();
    }

    // SpacingCallback.
    const char* GetTitleText() override { return KeptResText(IDS_SPACING_TITLE); }
    const char* GetStartMessage() override { return KeptResText(IDS_SPACING_START); }
    const char* GetButtonText() override { return KeptResText(IDS_SPACING_BUTTON); }
    int IsSilent() override { return silentRun; }
    int ShowsPreview() override { return 0; }
    // A spacing run is an undo step of its own unless it belongs to a larger one.
    void ApplySpacing() override {
        const CarriageSpacingParams& p = Stair::indices.spacing;
        const TimeValue t = spacingTime;
        const bool own = !theHold.Holding();
        if (own) theHold.Begin();
        pblock->SetValue(p.internalOffset, t, record.startOffset);
        pblock->SetValue(p.externalOffset, t, record.endOffset);
        pblock->SetValue(p.spacing, t, record.spacing);
        pblock->SetValue(p.count, t, record.count);
        pblock->SetValue(p.lockOffsets, t, record.lockMode);
        pblock->SetValue(p.spacingMode, t, record.spacingMode);
        if (own) theHold.Accept("Parameter Change");
        NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
        GetCOREInterface()->RedrawViewports(t, 2);
    }

    // The open rollup's page, or null.
    static HWND Page(int rollup) {
        IParamMap* map = Stair::rollups[rollup];
        return map ? map->GetHWnd() : nullptr;
    }
    static void RefreshParamsRollup() {
        if (IParamMap* map = Stair::rollups[Stair::ParamsRollup]) map->RefreshControls();
    }

    // Spinner limits that follow the riser height and the step width.
    void LimitStepThickness() { ::LimitStepThickness(Page(Stair::ParamsRollup)); }
    void LimitStringerOffset() { ::LimitStringerOffset(Page(Stair::ParamsRollup), Page(Stair::StringersRollup)); }
    void LimitRailingOffset() { ::LimitRailingOffset(Page(Stair::ParamsRollup), Page(Stair::RailingsRollup)); }

    // Respaces the carriages silently over the step and carriage widths the spinners show.
    void RefreshCarriageSpacing() {
        const StairParamIndices& x = Stair::indices;
        Interface* ip = Stair::editIp ? Stair::editIp : GetCOREInterface();
        spacingTime = ip->CurrentTime();
        const float stepWidth =
            SpinnerValue(Page(Stair::ParamsRollup), IDC_WIDTH_SPIN, pblock->GetFloat(x.stepWidth, spacingTime));
        const float carriageWidth = SpinnerValue(Page(Stair::CarriageRollup), IDC_CARRIAGE_WIDTH_SPIN,
                                                 pblock->GetFloat(x.carriageWidth, spacingTime));
        FillCarriageSpacing(record, pblock, x.spacing, spacingTime, stepWidth, carriageWidth);
        RunCarriageSpacingTool(this, silentRun, true, false);
    }
    // The spacing button runs the tool with its dialog; a carriage-width change while the spacing
    // is kept runs it silently in spacing mode 1.
    void RunCarriageSpacing(TimeValue t, int widthChanged) {
        const StairParamIndices& x = Stair::indices;
        FillCarriageSpacing(record, pblock, x.spacing, t, pblock->GetFloat(x.stepWidth, t),
                            pblock->GetFloat(x.carriageWidth, t));
        RunCarriageSpacingTool(this, silentRun, widthChanged != 0, widthChanged != 0);
    }

    // EndEditParams: the values at t become the class's creation defaults; parameters that have
    // none (set by creation or derived) are not held by the record and ignore the write.
    void KeepEditedDefaults(TimeValue t) {
        CreationDefaults& d = Stair::state.defaults;
        for (int i = 0; i < pblock->NumParams(); ++i) {
            if (pblock->GetParameterType(i) == TYPE_INT)
                d.SetInt(i, pblock->GetInt(i, t));
            else
                d.SetFloat(i, pblock->GetFloat(i, t));
        }
    }

    int silentRun = 0;
    TimeValue spacingTime = 0;
};
