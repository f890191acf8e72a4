/*
 * Moves an object's points part of the way to a sphere set by the context's bounding box. Each
 * evaluation reads and clamps the percentage, fills a local deformer, copies it over the module's
 * shared one and hands that to the object, which has its points mapped through it. The edit page
 * is kept in file-wide variables that all instances share, so code that refreshes it must first
 * check whose block it shows.
 */
#include "spherifymod.h"

#include <cmath>

#include "assert1.h"
#include "interface.h"
#include "object.h"
#include "resource.h"
#include "spherify.h"

namespace {
enum { kPercent };

constexpr float kLeast = 0.0f, kMost = 100.0f;

ParamBlockDescID percentDesc[] = {{TYPE_FLOAT, nullptr, 1, 0}};

ParamUIDesc pageTable[] = {
    ParamUIDesc(kPercent, EDITTYPE_FLOAT, IDC_PERCENT_EDIT, IDC_PERCENT_SPIN, kLeast, kMost, 1.0f, defaultDim),
};

IParamMap* openPage = nullptr;
IObjParam* editInterface = nullptr;

// Zero counts as positive, which does no harm in MapPoint because a zero coordinate also gets a
// zero change.
float Sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}
}  // namespace

SpherifyDeformer& TheSpherifyDeformer() {
    static SpherifyDeformer deformer;
    return deformer;
}

// A point at the exact centre has no direction to move in: it stays where it is, so that
// percent 0 leaves every point in place.
Point3 SpherifyDeformer::MapPoint(int, Point3 p) {
    Point3 q = p * transform;
    float d[3] = {q.x - centre[0], q.y - centre[1], q.z - centre[2]};
    if (d[0] == 0 && d[1] == 0 && d[2] == 0) return p;
    float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // The centre was returned above, so length is not zero here. With radius 5 and a point 10 from
    // the centre, k is 0.5; at fraction 0.5 the coordinate becomes 10 + (5 - 10) * 0.5 = 7.5.
    float k = radius / length;
    for (float& v : d) v = v + Sign(v) * (std::fabs(k * v) - std::fabs(v)) * fraction;
    return Point3(d[0] + centre[0], d[1] + centre[1], d[2] + centre[2]) * inverseTransform;
}

SpherifyMod::SpherifyMod() {
    // Reference 0 is the block, and Clone replaces the same index.
    MakeRefByID(ForeverInterval, 0, CreateParameterBlock(percentDesc, 1, 0));
    if (pblock) static_cast<IParamArray*>(pblock)->SetFloatValue(kPercent, 0, 100.0f);
}

SpherifyMod::~SpherifyMod() {
    DeleteAllRefsFromMe();
}

void SpherifyMod::GetClassName(CStr& name) {
    name = LoadResText(IDS_WRITTEN_CLASS_NAME);
}

const TCHAR* SpherifyMod::GetObjectName() {
    return LoadResText(IDS_CLASS_NAME);
}

CStr SpherifyMod::SubAnimName(int) {
    return CStr(LoadResText(IDS_PARAMETERS));
}

void SpherifyMod::SetReference(int, RefTargetHandle target) {
    // A target of another type becomes null, which ModifyObject checks for.
    pblock = dynamic_cast<IParamBlock*>(target);
}

void SpherifyMod::BeginEditParams(IObjParam* ip, ULONG, Animatable*) {
    editInterface = ip;
    openPage = CreateCPParamMap(pageTable, 1, pblock, ip, hInstance, MAKEINTRESOURCE(IDD_SPHERIFY_PARAMS),
                                LoadResText(IDS_PARAMETERS), 0);
}

void SpherifyMod::EndEditParams(IObjParam*, ULONG, Animatable*) {
    // The pointer must be cleared after the page is destroyed, since NotifyRefChanged and
    // SpherifyOpenPage go on reading it.
    if (openPage) DestroyCPParamMap(openPage);
    openPage = nullptr;
    editInterface = nullptr;
}

IParamMap* SpherifyOpenPage() {
    return openPage;
}

RefResult SpherifyMod::NotifyRefChanged(Interval, RefTargetHandle, PartID& part, RefMessage message) {
    switch (message) {
    case REFMSG_CHANGE:
        // Another spherify modifier may own the open page, so only a change to the block on show
        // refreshes it.
        if (openPage && openPage->GetParamBlock() == static_cast<IParamArray*>(pblock)) openPage->RefreshControls();
        return REF_SUCCEED;
    case REFMSG_GET_PARAM_NAME: {
        auto* query = static_cast<GetParamName*>(RefMessagePayload(part));
        // Another index leaves the query as the caller filled it, yet the message is still
        // stopped.
        if (query && query->index == kPercent) query->name = LoadResText(IDS_PERCENT);
        return REF_STOP;
    }
    case REFMSG_GET_PARAM_DIM: {
        auto* query = static_cast<GetParamDim*>(RefMessagePayload(part));
        if (query && query->index == kPercent) query->dim = defaultDim;
        return REF_STOP;
    }
    default:
        return REF_SUCCEED;
    }
}

RefTargetHandle SpherifyMod::Clone(RemapDir& remap) {
    auto* copy = new SpherifyMod();
    // The constructor gave the copy a fresh block at 100 percent; the cloned block takes its place
    // and brings the value along.
    copy->ReplaceReference(0, remap.CloneRef(pblock), 1);
    return copy;
}

void SpherifyMod::ModifyObject(TimeValue t, ModContext& mc, ObjectState* os, INode*) {
    if (!pblock || !os->obj) return;
    Matrix3 tm = mc.tm ? *mc.tm : Matrix3();
    Matrix3 inverse = Inverse(tm);
    SpherifyDeformer deformer;
    Interval ignored = ForeverInterval;
    float percent = 0;
    // A NaN fails the >= comparison below and so becomes 0 percent.
    pblock->GetValue(kPercent, t, percent, ignored);
    // A value from a scene or a script may lie outside the spinner's range.
    percent = percent >= kLeast ? std::fmin(percent, kMost) : kLeast;
    deformer.transform = tm;
    deformer.inverseTransform = inverse;
    if (!mc.box) {
        // No box to take a centre and radius from: the object stays as it is.
        assert1(282, "SPHERIFY");
        return;
    }
    deformer.box = *mc.box;
    for (int a = 0; a < 3; ++a) {
        deformer.extents[a] = mc.box->pmax[a] - mc.box->pmin[a];
        deformer.centre[a] = (mc.box->pmin[a] + mc.box->pmax[a]) * 0.5f;
    }
    float largest = std::fmax(deformer.extents[0], std::fmax(deformer.extents[1], deformer.extents[2]));
    deformer.radius = 0.5f * largest;
    deformer.fraction = percent * 0.01f;
    SpherifyDeformer& shared = TheSpherifyDeformer();
    // The whole deformer is overwritten, so nothing from an earlier evaluation stays behind.
    shared = deformer;
    os->obj->Deform(&shared, 1);
    Interval valid = ForeverInterval;
    float unused = 0;
    // The second read is for its interval: an animated percentage narrows how long the deformed
    // points stay valid.
    pblock->GetValue(kPercent, t, unused, valid);
    os->obj->UpdateValidity(GEOM_CHAN_NUM, valid);
}
