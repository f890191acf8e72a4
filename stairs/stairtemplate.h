// The stair template every stair class derives from, over the class itself: a procedural object
// that is also its own carriage spacing callback and the source of its rail paths. What is the
// same in every class lives here, told by the class's parameter indices (Stair::indices); each
// class keeps its own statics (Stair::rollups, Stair::editIp, Stair::state), which this reaches
// through the class, and its own identity, block layout and mesh.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

#include "carriagespacing.h"
#include "creationdefaults.h"
#include "hold.h"
#include "interface.h"
#include "iparamm.h"
#include "lineargen.h"
#include "railpathnodes.h"
#include "railpathsource.h"
#include "resource.h"
#include "simpleobject.h"
#include "spacing.h"
#include "stairui.h"

template <class Stair>
class StairTemplate : public SimpleObject, public SpacingCallback, public RailPathSource {
    // The host's conversion by parameter id, then the class's defaults for what it left at 0.
    class BlockConversion : public PostLoadCallback {
    public:
        BlockConversion(ParamVersionDesc* old, int oldCount, ParamVersionDesc* current, StairTemplate* s)
            : convert(old, oldCount, current, s, 0), current(current), stair(s), alive(s->AliveToken()) {}
        int Priority() override { return convert.Priority(); }
        void proc(ILoad* iload) override {
            if (!*alive) return;
            IParamBlock* saved = stair->pblock;
            std::vector<int> missing;
            for (int i = 0; i < current->count; ++i)
                if (!saved || saved->IndexOfId(current->desc[i].id) < 0) missing.push_back(i);
            convert.proc(iload);
            if (missing.empty() || !stair->pblock || stair->pblock == saved) return;
            auto* fresh = new Stair;
            for (int i : missing) stair->pblock->CopyParam(i, fresh->pblock, i);
            fresh->DeleteMe();
        }

    private:
        ParamBlockPLCB convert;
        ParamVersionDesc* current;
        StairTemplate* stair;
        std::shared_ptr<bool> alive;
    };

public:
    void GetClassName(CStr& name) override { name = GetObjectName(); }
    SClass_ID SuperClassID() override { return GeomObjectSuperClass; }
    void DeleteThis() override { delete this; }
    // The copy's block is a clone of this one and its mesh is out of date; the spacing record and
    // the rail cache are not copied.
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new Stair;
        copy->ReplaceReference(0, remap.CloneRef(pblock));
        copy->ivalid.SetEmpty();
        return copy;
    }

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
    // A spacing run is an undo step of its own unless it belongs to a larger one; only the values
    // it changes are written, so a run that changes nothing (opening the rollups) is no step.
    void ApplySpacing() override {
        const CarriageSpacingParams& p = Stair::indices.spacing;
        const TimeValue t = spacingTime;
        const bool own = !theHold.Holding();
        if (own) theHold.Begin();
        auto change = [&](int i, auto value) {
            if (pblock->GetFloat(i, t) != static_cast<float>(value)) pblock->SetValue(i, t, value);
        };
        change(p.internalOffset, record.startOffset);
        change(p.externalOffset, record.endOffset);
        change(p.spacing, record.spacing);
        change(p.count, record.count);
        change(p.lockOffsets, record.lockMode);
        change(p.spacingMode, record.spacingMode);
        if (own) theHold.Accept("Parameter Change");
        NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
        GetCOREInterface()->RedrawViewports(t, 2);
    }

    // Parameter i at t into ivalid, within its spinner's range.
    float ReadFloat(int i, TimeValue t) {
        float v = 0;
        pblock->GetValue(i, t, v, ivalid);
        return WithinSpinner(Stair::RollupSpecs(), Stair::RollupCount, i, v);
    }
    int ReadInt(int i, TimeValue t) {
        int v = 0;
        pblock->GetValue(i, t, v, ivalid);
        return WithinSpinner(Stair::RollupSpecs(), Stair::RollupCount, i, v);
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
    // The parts of the last mesh build in mesh order.
    std::vector<PartRange> partTable;
    // 1 after this stair's final creation click until its next BuildMesh makes the rail paths.
    int railPathsPending = 0;
    // The node transform at the final click, which the rail-path nodes take.
    Matrix3 savedCreationTM;

protected:
    // The constructor's block in the class's current layout; the class's defaults are scaled on
    // its first object.
    void CreateBlock(const ParamVersionDesc& current) {
        record.count = 1;
        ReplaceReference(0, CreateParameterBlock(current.desc, current.count, current.version));
        Stair::state.defaults.ScaleOnce();
    }
    // Then every parameter at time 0 from the class's creation defaults, in index order, but those
    // that creation sets (setByCreation) and those that derive(defaults, i) computes.
    template <class Derive>
    void SetFromDefaults(std::initializer_list<int> setByCreation, Derive derive) {
        const CreationDefaults& d = Stair::state.defaults;
        for (int i = 0; i < pblock->NumParams(); ++i) {
            if (std::find(setByCreation.begin(), setByCreation.end(), i) != setByCreation.end()) continue;
            if (const std::optional<float> v = derive(d, i))
                pblock->SetValue(i, 0, *v);
            else if (pblock->GetParameterType(i) == TYPE_INT)
                pblock->SetValue(i, 0, d.GetInt(i));
            else
                pblock->SetValue(i, 0, d.GetFloat(i));
        }
    }
    // The rise of a new stair of flights: the riser height is the larger of the default riser
    // height and step thickness, the overall height the riser count times it.
    static std::optional<float> FlightRise(const CreationDefaults& d, int i) {
        const StairParamIndices& x = Stair::indices;
        if (i != x.totalHeight && i != x.stepHeight) return std::nullopt;
        const float riser = std::max(d.GetFloat(x.stepHeight), d.GetFloat(x.stepThickness));
        return i == x.totalHeight ? d.GetInt(x.stepCount) * riser : riser;
    }
    // Load: the saved block is converted from the version it was saved with to the current one;
    // the parameters the old version lacked take the values a new stair of the class starts with.
    IOResult LoadBlock(ILoad* iload, ParamVersionDesc* old, int oldCount, ParamVersionDesc* current) {
        iload->RegisterPostLoadCallback(new BlockConversion(old, oldCount, current, this));
        return IO_OK;
    }
    void MakePendingRailPaths(TimeValue t) {
        MakePendingRailPathNodes(this, this, railPathsPending, Stair::indices.genInsidePath,
                                 Stair::indices.genOutsidePath, t, savedCreationTM);
    }
};
