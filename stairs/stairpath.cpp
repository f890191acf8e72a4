/*
 * Implements a spline shape that follows one rail of a stair. The stair is held as reference 0,
 * and all other references belong to SimpleSpline. On each build the stair fills in the line for
 * the stored side, after which the interpolation settings are applied and dependents are told. The
 * side is saved in a chunk of its own.
 */
#include "stairpath.h"

#include "assert1.h"
#include "railpathsource.h"
#include "resource.h"
#include "stairs.h"

namespace {
const char SourceName[] = "Stpath";
constexpr uint16_t SideChunk = 1;
}  // namespace

kit::RowDescriptor stairPathDesc({kit::TableText<IDS_PATH_CLASS_NAME>, kit::TableText<IDS_CATEGORY_SPLINES>,
                                  ShapeSuperClass, StairPathClassId, 1, kit::Create<StairPath, Animatable>});

StairPath::StairPath() {
    ReadyInterpParameterBlock();
}

StairPath::StairPath(ReferenceTarget* target, int railSide) : side(railSide) {
    ReadyInterpParameterBlock();
    if (!target) assert1(109, SourceName);
    // This reaches SetReference, which sets stair; the check below relies on that.
    MakeRefByID(ForeverInterval, 0, target);
    if (!stair) assert1(112, SourceName);
}

StairPath::~StairPath() {
    // References must be dropped here, while the overrides that know reference 0 still apply; in a
    // base destructor, virtual calls would no longer reach them.
    DeleteAllRefsFromMe();
    pblock = nullptr;
}

void StairPath::GetClassName(CStr& name) {
    name = LoadResText(IDS_PATH_CLASS_NAME);
}

const TCHAR* StairPath::GetObjectName() {
    return LoadResText(IDS_PATH_OBJECT_NAME);
}

RefTargetHandle StairPath::GetReference(int i) {
    return i == 0 ? stair : SimpleSpline::GetReference(i);
}

void StairPath::SetReference(int i, RefTargetHandle target) {
    if (i == 0)
        stair = target;
    else
        SimpleSpline::SetReference(i, target);
}

RefResult StairPath::NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& part, RefMessage message) {
    if (message == REFMSG_TARGET_DELETED && target == stair && stair) {
        // The path may be gone after this call, so the return touches no member.
        DeleteMe();
        return REF_STOP;
    }
    return SimpleSpline::NotifyRefChanged(changeInt, target, part, message);
}

RefTargetHandle StairPath::Clone(RemapDir& remap) {
    auto* copy = new StairPath;
    SimpleSplineClone(copy, remap);
    copy->side = side;
    // The copy follows the same stair as the original; remap is not consulted for it.
    copy->MakeRefByID(ForeverInterval, 0, stair);
    copy->ivalid.SetEmpty();
    return copy;
}

IOResult StairPath::Save(ISave* isave) {
    SimpleSpline::Save(isave);
    isave->BeginChunk(SideChunk);
    int32_t value = side;
    uint32_t written = 0;
    isave->Write(&value, sizeof value, &written);
    isave->EndChunk();
    return IO_OK;
}

// A side other than 0 or 1 is bad input: the path would ask its stair for a rail it has not.
IOResult StairPath::Load(ILoad* iload) {
    if (IOResult r = SimpleSpline::Load(iload); r != IO_OK) return r;
    while (iload->OpenChunk() == IO_OK) {
        IOResult result = IO_OK;
        if (iload->CurChunkID() == SideChunk) {
            int32_t value = 0;
            uint32_t read = 0;
            result = iload->Read(&value, sizeof value, &read);
            if (result == IO_OK && read != sizeof value) result = IO_ERROR;
            if (result == IO_OK && value != 0 && value != 1) result = IO_ERROR;
            // The side changes only after a full four-byte read of 0 or 1; otherwise it keeps its
            // earlier value.
            if (result == IO_OK) side = value;
        }
        iload->CloseChunk();
        if (result != IO_OK) return result;
    }
    return IO_OK;
}

void StairPath::BuildSplineShape(TimeValue t, BezierShape& ashape) {
    // Validity starts unlimited, and each GetValue below can narrow it.
    ivalid = ForeverInterval;
    // With no stair, or one that is no RailPathSource, the cast gives null and ashape keeps its
    // line.
    if (auto* source = dynamic_cast<RailPathSource*>(stair)) source->BuildRailPath(t, ashape, side);
    int steps = 0, optimize = 0, adaptive = 0;
    if (ipblock) {
        ipblock->GetValue(0, t, steps, ivalid);
        ipblock->GetValue(1, t, optimize, ivalid);
        ipblock->GetValue(2, t, adaptive, ivalid);
    }
    // Adaptive overrides the step count: steps 6 with adaptive on stores -1.
    ashape.steps = adaptive ? -1 : steps;
    ashape.optimize = optimize;
    ashape.UpdateSels();
    ashape.InvalidateGeomCache();
    NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1, nullptr);
}
