/*
 * Stretches an object along one axis while narrowing or widening it across that axis.
 * ProvideDeformer reads the parameters, turns the chosen axis onto z and works out the range, then
 * fills the one shared deformer, whose MapPoint does the work for each point. The remaining code
 * serves the edit page, the parameter queries and cloning, and a dialog handler keeps the two
 * limits in order. The page pointer is shared by all instances.
 */
#include "stretchmod.h"

#include "assert1.h"
#include "custcont.h"
#include "interface.h"
#include "resource.h"
#include "stretch.h"

namespace {
// The third field marks what can be animated: the two integers, the axis and the limit switch,
// cannot be.
ParamBlockDescID stretchDesc[] = {
    {TYPE_FLOAT, nullptr, 1, 0}, {TYPE_FLOAT, nullptr, 1, 1}, {TYPE_INT, nullptr, 0, 2},
    {TYPE_INT, nullptr, 0, 3},   {TYPE_FLOAT, nullptr, 1, 4}, {TYPE_FLOAT, nullptr, 1, 5},
};

const int axisIds[] = {IDC_AXIS_X, IDC_AXIS_Y, IDC_AXIS_Z};

ParamUIDesc pageTable[] = {
    ParamUIDesc(kStretch, EDITTYPE_FLOAT, IDC_STRETCH_EDIT, IDC_STRETCH_SPIN, -999999.0f, 999999.0f, 0.1f),
    ParamUIDesc(kAmplify, EDITTYPE_FLOAT, IDC_AMPLIFY_EDIT, IDC_AMPLIFY_SPIN, -999999.0f, 999999.0f, 0.1f),
    ParamUIDesc(kAxis, TYPE_RADIO, axisIds, 3),
    ParamUIDesc(kLimitEffect, TYPE_SINGLECHEKBOX, IDC_LIMIT_EFFECT),
    ParamUIDesc(kLowerLimit, EDITTYPE_UNIVERSE, IDC_LOWER_EDIT, IDC_LOWER_SPIN, -999999.0f, 0.0f, -1.0f),
    ParamUIDesc(kUpperLimit, EDITTYPE_UNIVERSE, IDC_UPPER_EDIT, IDC_UPPER_SPIN, 0.0f, 999999.0f, -1.0f),
};

StretchLimitDlgProc limitDlgProc;
IParamMap* openPage = nullptr;

constexpr float kQuarterTurn = 1.5707964f;
}  // namespace

StretchDeformer& TheStretchDeformer() {
    static StretchDeformer deformer;
    return deformer;
}

Point3 StretchDeformer::MapPoint(int, Point3 p) {
    // An empty range would divide by zero below, and zero stretch changes nothing.
    if (stretch == 0 || to - from == 0) return p;
    Point3 q = p * transform;
    float z = q.z;
    float zc = z;
    // Beyond a limit the cross-section scale stays what it is at that limit.
    if (limitOn) zc = z > upper ? upper : z < lower ? lower : z;
    float t = (zc - from) / (to - from);
    // With stretch 1 and factor 1, m is 1, o is 0.5 and r is 2: z doubles and the middle narrows
    // to half. With stretch -0.5, r is 2/3 and o is 1.5, so the object gets shorter and its middle
    // wider. Neither divisor can reach zero, as the factor is positive.
    float m = amplifyFactor * stretch;
    float o, r;
    if (stretch < 0) {
        o = 1 - m;
        r = -1 / (stretch - 1);
    } else {
        o = 1 / (m + 1);
        r = stretch + 1;
    }
    // A parabola over the range: k is 1 at t = 0 and t = 1, and equals o at t = 0.5.
    float k = 4 * (1 - o) * t * (t - 1) + 1;
    q.x *= k;
    q.y *= k;
    // Outside the limits points are shifted, not scaled, by the amount the limit itself moved, so
    // the pieces meet. With upper 10 and r 2, z = 10 goes to 20 and z = 12 to 22.
    if (limitOn && z < lower)
        q.z = z + lower * (r - 1);
    else if (limitOn && z > upper)
        q.z = z + upper * (r - 1);
    else
        q.z = r * z;
    return q * inverseTransform;
}

StretchMod::StretchMod() {
    // The block is reference 2, the index Clone has to use as well.
    MakeRefByID(ForeverInterval, 2, CreateParameterBlock(stretchDesc, 6, 0));
    if (pblock) static_cast<IParamArray*>(pblock)->SetIntValue(kAxis, 0, 2);
}

void StretchMod::GetClassName(CStr& name) {
    name = LoadResTextOnce(writtenClassNameText);
}

const TCHAR* StretchMod::GetObjectName() {
    return LoadResTextOnce(modObjectNameText);
}

void StretchMod::BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) {
    SimpleMod::BeginEditParams(ip, flags, prev);
    openPage = CreateCPParamMap(pageTable, 6, pblock, ip, hModule, MAKEINTRESOURCE(IDD_STRETCH_PARAMS),
                                LoadResTextOnce(pageTitleText), 0);
    if (openPage) openPage->SetUserDlgProc(&limitDlgProc);
}

void StretchMod::EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) {
    SimpleMod::EndEditParams(ip, flags, next);
    if (openPage) DestroyCPParamMap(openPage);
    openPage = nullptr;
}

IParamMap* StretchOpenPage() {
    return openPage;
}

RefTargetHandle StretchMod::Clone(RemapDir& remap) {
    auto* copy = new StretchMod();
    copy->ReplaceReference(2, remap.CloneRef(pblock), 1);
    // The block is replaced above; what the base class holds is carried over here.
    copy->SimpleModClone(this);
    return copy;
}

Deformer& StretchMod::ProvideDeformer(TimeValue t, ModContext& mc, Matrix3& mat, Matrix3& invmat) {
    StretchDeformer d;
    float s = 0, a = 0, lower = 0, upper = 0;
    int axis = 2, limit = 0;
    Interval ignored = ForeverInterval;
    pblock->GetValue(kStretch, t, s, ignored);
    pblock->GetValue(kAmplify, t, a, ignored);
    pblock->GetValue(kAxis, t, axis, ignored);
    pblock->GetValue(kLowerLimit, t, lower, ignored);
    pblock->GetValue(kUpperLimit, t, upper, ignored);
    pblock->GetValue(kLimitEffect, t, limit, ignored);
    // The axis also indexes the box's corners below, so it must lie within 0 to 2.
    if (axis < 0 || axis > 2) axis = 2;

    // Equal limits would leave a range of no length, so limiting is switched off and the box gives
    // the range.
    d.limitOn = lower != upper ? limit : 0;
    d.time = t;
    d.lower = lower;
    d.upper = upper;
    Matrix3 rotation;
    if (axis == 0)
        rotation = RotateYMatrix(-kQuarterTurn);
    else if (axis == 1)
        rotation = RotateXMatrix(kQuarterTurn);
    d.transform = mat * rotation;
    // The inverse of a product takes the factors in reverse order: the rotation is undone first,
    // then mat.
    d.inverseTransform = Inverse(rotation) * invmat;
    d.stretch = s;
    d.axis = axis;
    // The factor stays positive: 0 gives 1, 1 gives 2 and -1 gives 0.5.
    d.amplifyFactor = a >= 0 ? a + 1 : 1 / (1 - a);
    if (mc.box) {
        d.box = *mc.box;
    } else {
        // No box to take the range from: the deformer leaves every point where it is.
        assert1(575, "stretch");
        d.stretch = 0;
    }
    if (d.limitOn) {
        d.from = lower;
        d.to = upper;
    } else if (mc.box) {
        // The box is not rotated, but the rotation maps the chosen axis onto positive z, so its
        // extents along that axis serve as the z range.
        d.from = d.box.pmin[axis];
        d.to = d.box.pmax[axis];
    }
    // Callers get the shared deformer, so its contents last only until the next call.
    StretchDeformer& shared = TheStretchDeformer();
    shared = d;
    return shared;
}

void StretchMod::RefreshParamUI() {
    if (openPage) openPage->RefreshControls();
}

// The values read are thrown away; each read narrows the interval to the time its parameter holds
// still.
Interval StretchMod::ValidityAt(TimeValue t) {
    Interval valid = ForeverInterval;
    float f = 0;
    int i = 0;
    pblock->GetValue(kStretch, t, f, valid);
    pblock->GetValue(kAmplify, t, f, valid);
    pblock->GetValue(kAxis, t, i, valid);
    pblock->GetValue(kLowerLimit, t, f, valid);
    pblock->GetValue(kUpperLimit, t, f, valid);
    return valid;
}

ParamDimension* StretchMod::ParamDimensionOf(int index) {
    // The limits are distances and are shown in world units, the other parameters as plain
    // numbers.
    return index == kLowerLimit || index == kUpperLimit ? stdWorldDim : defaultDim;
}

CStr StretchMod::ParamNameOf(int index) {
    switch (index) {
    case kStretch:
        return CStr(LoadParamName(IDS_STRETCH));
    case kAmplify:
        return CStr(LoadParamName(IDS_AMPLIFY));
    case kAxis:
        return CStr(LoadParamName(IDS_AXIS));
    case kLowerLimit:
        return CStr(LoadParamName(IDS_FROM));
    case kUpperLimit:
        return CStr(LoadParamName(IDS_TO));
    default:
        return CStr("");
    }
}

// The limits and axis are filled in even when the result is 0.
BOOL StretchMod::EffectLimits(TimeValue t, float& lower, float& upper, int& axis) {
    Interval ignored = ForeverInterval;
    int limit = 0;
    pblock->GetValue(kLowerLimit, t, lower, ignored);
    pblock->GetValue(kUpperLimit, t, upper, ignored);
    pblock->GetValue(kAxis, t, axis, ignored);
    pblock->GetValue(kLimitEffect, t, limit, ignored);
    return limit ? 1 : 0;
}

BOOL StretchLimitDlgProc::DlgProc(TimeValue t, IParamMap* map, HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg != CC_SPINNER_CHANGE || !map) return 0;
    int id = LOWORD(wParam);
    if (id != IDC_LOWER_SPIN && id != IDC_UPPER_SPIN) return 0;
    IParamArray* params = map->GetParamBlock();
    if (!params) return 0;
    float lower = 0, upper = 0;
    Interval ignored = ForeverInterval;
    params->GetFloatValue(kLowerLimit, t, lower, ignored);
    params->GetFloatValue(kUpperLimit, t, upper, ignored);
    if (lower <= upper) return 0;
    // The spinner being moved wins and pushes the other limit: if lower goes to -2 while upper
    // holds -5, upper becomes -2.
    if (id == IDC_LOWER_SPIN)
        params->SetFloatValue(kUpperLimit, t, lower);
    else
        params->SetFloatValue(kLowerLimit, t, upper);
    // The pushed limit was changed in the block alone, so the page must be told to show it.
    map->RefreshControls();
    return 0;
}
