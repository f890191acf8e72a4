// Animation keys in the DUDU dialect: the keys of TCB position and scale controllers as they
// are, every other animated track sampled once per frame and reduced, hide keys where the
// visibility changes, and the file's AnimationFrames node. Sampled rotations are the turn from
// one sample to the next in the host's track convention (clockwise, as AngAxisFromQ gives angles),
// the form a rotation key carries back into a track.
#include <cmath>
#include <vector>

#include "control.h"
#include "decomp.h"
#include "duduexport.h"
#include "dudunodes.h"
#include "keyreduction.h"
#include "lightobject.h"

namespace {

// The kinds are bits, so one int holds a set of them: SampleKeys takes the set to write and
// returns the set it wrote.
constexpr int kPosition = 2;
constexpr int kRotation = 4;
constexpr int kScale = 8;
constexpr int kColour = 16;
constexpr float kEpsilon = 0.00001f;
constexpr float kFullTurn = 6.283185307f;
const char* const kSampledStyle = "fields [ SFVec3f pivotOffset ]\n";

// A null controller has no keys. A count of -1 is taken as animated, so a track without countable
// keys is still considered for sampling.
bool HasKeys(Control* c) {
    const int n = c ? c->KeyCount() : 0;
    return n > 0 || n == -1;
}

AffineParts Parts(const Matrix3& m) {
    AffineParts parts;
    decomp_affine(m, &parts);
    return parts;
}

// A negative f marks a mirrored transform, and the mirroring is carried by the scale: k of (1, 1,
// 1) with f of -1 gives (-1, -1, -1).
Point3 SignedScale(const AffineParts& parts) {
    return parts.f < 0.0f ? -parts.k : parts.k;
}

// The spline parameters with their AnimationStyle field names, in the order they are written.
struct SplineField {
    // The member pointer lets WriteTCBStyle test and write the five parameters in one loop.
    const char* use;
    const char* field;
    float TCBParams::*value;
};
const SplineField kSplineFields[] = {
    {"TENSION", "tension", &TCBParams::tension},
    {"CONTINUITY", "continuity", &TCBParams::continuity},
    {"BIAS", "bias", &TCBParams::bias},
    {"EASE_TO", "easeTo", &TCBParams::easeTo},
    {"EASE_FROM", "easeFrom", &TCBParams::easeFrom},
};

}  // namespace

// Gives 0 without a host interface. WriteNodeKeys and WriteAnimationFrames stop on that, which
// keeps the divisions in FrameOf and LastFrame from dividing by zero.
int DUDUExport::TicksPerFrame() {
    return hostInterface ? hostInterface->GetTicksPerFrame() : 0;
}

int DUDUExport::FrameOf(TimeValue t) {
    // Frames count from the start of the range, and a time between frames is cut down: with 160
    // ticks per frame and a start of 320, both 800 and 850 give frame 3.
    return (t - startTime) / TicksPerFrame();
}

int DUDUExport::LastFrame() {
    // The index of the last frame, not a count: a range from 0 to 1600 at 160 ticks gives 10, and
    // loops that include it take 11 samples.
    return (hostInterface->GetAnimRange().End() - startTime) / TicksPerFrame();
}

Point3 DUDUExport::PivotOffset(INode* node) {
    Matrix3 offset;
    node->GetObjOffsetRot().MakeMatrix(offset);
    // The object offset is negated and then turned back by the offset rotation. With no rotation,
    // an offset of (0, 0, 5) gives (0, 0, -5).
    return VectorTransform(Inverse(offset), -node->GetObjOffsetPos());
}

// Writes a node's tracks in a fixed order: light colour, then transform, then visibility. The
// transform part first finds out which kinds are animated, lets SampleKeys write them, and fills
// in the rest from the start of the range.
void DUDUExport::WriteNodeKeys(INode* node, int level) {
    // Without whole frames there is nothing to count keys in.
    if (vrml10Only || TicksPerFrame() <= 0) return;
    Object* object = node->EvalWorldState(startTime).obj;
    if (object && object->SuperClassID() == LightSuperClass) {
        Control* colour = static_cast<LightObject*>(object)->GetColorController();
        if (HasKeys(colour)) SampleKeys(node, kColour, level, colour);
    }
    PRSController& transform = node->GetTransformController();
    // A transform controller of another class has no separate position, rotation and scale
    // controllers to ask, so all three kinds are sampled.
    int kinds = kPosition | kRotation | kScale;
    if (transform.ClassID() == PRSControlClassID) {
        kinds = 0;
        if (HasKeys(transform.GetPositionController())) kinds |= kPosition | kRotation;
        if (HasKeys(transform.GetRotationController())) kinds |= kRotation;
        if (HasKeys(transform.GetScaleController())) kinds |= kScale;
    }
    if (kinds) {
        const int written = SampleKeys(node, kinds, level, nullptr);
        // Once part of the transform is animated, a kind that got no track is given its starting
        // value as a key on the first frame. Force is 0, so a zero translation, no turn or a unit
        // scale is left out.
        if (!(written & kPosition)) WritePositionKey(node, startTime, level, 0);
        if (!(written & kRotation)) WriteRotationKey(node, startTime, level, 0);
        if (!(written & kScale)) WriteScaleKey(node, startTime, level, 0);
    }
    if (HasKeys(node->GetVisController())) WriteHideKeys(node, level);
}

// Works in two passes: TCB position and scale controllers write their own keys, then what is left
// in kinds is sampled on each frame, reduced and written. Samples are gathered for all kinds in
// one loop, so the node's transform is evaluated once per frame.
int DUDUExport::SampleKeys(INode* node, int kinds, int level, Control* colourController) {
    int written = 0;
    PRSController& transform = node->GetTransformController();
    for (int kind : {kPosition, kScale}) {
        Control* c = kind == kPosition ? transform.GetPositionController() : transform.GetScaleController();
        if (!(kinds & kind) || !c || !IsTCBController(c->ClassID())) continue;
        if (WriteControllerKeys(node, c, kind, level)) written |= kind;
        // Taken out of the set so that the track is not sampled as well. If no keys were written,
        // the kind is missing from the result and WriteNodeKeys adds the starting value.
        kinds &= ~kind;
    }

    std::vector<TimeValue> times;
    std::vector<Sample3> positions, scales, colours;
    std::vector<Sample4> rotations;
    Quat previous;
    const int frames = LastFrame();
    for (int i = 0; i <= frames; ++i) {
        const TimeValue t = startTime + i * TicksPerFrame();
        times.push_back(t);
        const AffineParts parts = Parts(LocalTransform(node, t));
        if (kinds & kPosition) positions.push_back({parts.t.x, parts.t.y, parts.t.z});
        if (kinds & kRotation) {
            // The track convention's rotation is the inverse of the matrix's.
            const Quat now = parts.q.Conjugate();
            float angle = 0.0f;
            Point3 axis;
            QangAxis(previous, now, angle, axis);
            rotations.push_back({axis.x, axis.y, axis.z, angle});
            // Moves on with every frame, so a steady turn of 0.1 radians per frame gives 0.1 in
            // each later sample, not a growing angle.
            previous = now;
        }
        if (kinds & kScale) {
            const Point3 k = SignedScale(parts);
            scales.push_back({k.x, k.y, k.z});
        }
        if ((kinds & kColour) && colourController) {
            Color c;
            colourController->GetControllerValue(t, &c);
            colours.push_back({c.r, c.g, c.b});
        }
    }

    const auto reduced3 = [&](std::vector<Sample3>& values, int kind) {
        // Reduction shortens the time list along with the values, so each track works on its own
        // copy and the next one still starts from all frames.
        std::vector<TimeValue> kept = times;
        // A kind that was not asked for has no samples, and a track that reduces to nothing writes
        // neither style nor keys.
        if (!(kinds & kind) || ReduceKeys(kept, values, kEpsilon) == 0) return;
        WriteSampledStyle(node, level);
        for (size_t i = 0; i < kept.size(); ++i) WriteSampledKey(kind, kept[i], values[i].data(), level);
        written |= kind;
    };
    reduced3(positions, kPosition);
    if (kinds & kRotation) {
        std::vector<TimeValue> kept = times;
        if (ReduceRotationKeys(kept, rotations, kEpsilon) > 0) {
            WriteSampledStyle(node, level);
            for (size_t i = 0; i < kept.size(); ++i) WriteSampledKey(kRotation, kept[i], rotations[i].data(), level);
            written |= kRotation;
        }
    }
    reduced3(scales, kScale);
    reduced3(colours, kColour);
    return written;
}

// Written once ahead of a sampled track's keys. The style declares and sets just the pivot offset,
// since sampled keys carry no spline parameters.
void DUDUExport::WriteSampledStyle(INode* node, int level) {
    Line(level, "%s {\n", DuduTypeName(*FindDuduNodeType("AnimationStyle")).c_str());
    if (writeFieldDecls) Line(level + 1, "%s", kSampledStyle);
    Line(level + 1, "pivotOffset %s\n", numbers.Position(PivotOffset(node)));
    Line(level, "}\n");
}

// Reads three floats from v, and for a rotation a fourth, the angle.
void DUDUExport::WriteSampledKey(int kind, TimeValue t, const float* v, int level) {
    switch (kind) {
    case kPosition:
        WriteKeyNode("PositionKey", "translation", t, numbers.Position(Point3(v[0], v[1], v[2])), level);
        break;
    case kRotation:
        // An angle within epsilon of a full turn is no visible movement, but the reduction counts
        // it as a change, so it is dropped here along with an angle of exactly 0.
        if (v[3] != 0.0f && std::fabs(v[3] - kFullTurn) >= kEpsilon)
            WriteKeyNode("RotationKey", "rotation", t, numbers.AxisAngle(Point3(v[0], v[1], v[2]), v[3]), level);
        break;
    case kScale:
        WriteKeyNode("ScaleKey", "scale", t, numbers.Scale(Point3(v[0], v[1], v[2])), level);
        break;
    default:
        WriteKeyNode("ColorKey", "color", t, numbers.Triple(Point3(v[0], v[1], v[2])), level);
        break;
    }
}

void DUDUExport::WriteKeyNode(const char* type, const char* field, TimeValue t, const char* value, int level) {
    const DuduNodeType& row = *FindDuduNodeType(type);
    // Lets WriteAnimationFrames know that the file has keys, so that call has to come after the
    // nodes are written.
    keysWritten = 1;
    Line(level, "%s {\n", DuduTypeName(row).c_str());
    if (writeFieldDecls) Line(level + 1, "%s", row.declaration);
    Line(level + 1, "frame %d\n", FrameOf(t));
    Line(level + 1, "%s %s\n", field, value);
    Line(level, "}\n");
}

// Parameters equal to 0 are left out of both the list and the fields: with just tension and bias
// set, the node says splineUse (TENSION | BIAS), followed by a tension and a bias line. The pivot
// offset is added for scale tracks alone.
void DUDUExport::WriteTCBStyle(INode* node, const TCBParams& tcb, int scale, int level) {
    const DuduNodeType& row = *FindDuduNodeType("AnimationStyle");
    Line(level, "%s {\n", DuduTypeName(row).c_str());
    if (writeFieldDecls) Line(level + 1, "%s", row.declaration);
    WriteIndent(level + 1);
    std::fputs("splineUse (", outFile);
    bool first = true;
    for (const SplineField& f : kSplineFields) {
        if (tcb.*f.value == 0.0f) continue;
        std::fprintf(outFile, "%s%s", first ? "" : " | ", f.use);
        first = false;
    }
    std::fputs(")\n", outFile);
    for (const SplineField& f : kSplineFields)
        if (tcb.*f.value != 0.0f) Line(level + 1, "%s %s\n", f.field, numbers.Number(tcb.*f.value));
    if (scale) Line(level + 1, "pivotOffset %s\n", numbers.Position(PivotOffset(node)));
    Line(level, "}\n");
}

int DUDUExport::WriteControllerKeys(INode* node, Control* controller, int kind, int level) {
    const int count = controller->KeyCount();
    auto* keys = static_cast<IKeyControl*>(controller->GetInterface(I_KEYCONTROL));
    // Returning 0 tells SampleKeys that this controller gave no keys to write.
    if (count == 0 || count == -1 || !keys) return 0;
    const bool scale = kind == kScale;
    const AffineParts start = Parts(LocalTransform(node, startTime));
    TCBParams lastParams;
    Point3 lastValue;
    bool first = true;
    for (int i = 0; i < keys->KeyInterfaceCount(); ++i) {
        TimeValue time = 0;
        TCBParams tcb;
        Point3 value;
        // The key struct has to match the controller's value type. Of a scale value, just the s
        // part is used.
        if (scale) {
            TCBKey<ScaleValue> k;
            if (!keys->KeyInterfaceGetKey(i, &k)) continue;
            time = k.time, tcb = k.tcb, value = k.value.s;
        } else {
            TCBKey<Point3> k;
            if (!keys->KeyInterfaceGetKey(i, &k)) continue;
            time = k.time, tcb = k.tcb, value = k.value;
        }
        // Keys before the range are left out; the first one written opens the track.
        if (time < startTime) continue;
        // A new style is written when the parameters differ from those of the last key written, so
        // keys that share parameters share one style node.
        if (first || !(tcb == lastParams)) WriteTCBStyle(node, tcb, scale, level);
        // When the first key comes after the start, two forced keys hold the starting value up to
        // one frame before it. With a start of 0, 160 ticks per frame and a first key at 800, they
        // fall on frames 0 and 4, ahead of the key on frame 5.
        if (first && time != startTime) {
            const TimeValue before = time - TicksPerFrame();
            if (scale) {
                WriteScaleKey(node, startTime, level, 1);
                WriteScaleKey(node, before, level, 1);
            } else {
                WritePositionKey(node, startTime, level, 1);
                WritePositionKey(node, before, level, 1);
            }
        }
        if (scale && start.f < 0.0f) value = SignedScale(start);
        // Compares with the last key written, not the last one read, so a whole run of repeats is
        // skipped.
        if (!first && tcb == lastParams && value == lastValue) continue;
        if (scale)
            WriteKeyNode("ScaleKey", "scale", time, numbers.Scale(value), level);
        else
            WriteKeyNode("PositionKey", "translation", time, numbers.Position(value), level);
        lastParams = tcb;
        lastValue = value;
        first = false;
    }
    return 1;
}

// The value is taken at startTime whatever t is; t sets just the frame number. That is what lets
// WriteControllerKeys repeat the starting value at a later frame. With force set, a zero
// translation is written too.
void DUDUExport::WritePositionKey(INode* node, TimeValue t, int level, int force) {
    const Point3 p = Parts(LocalTransform(node, startTime)).t;
    if (!force && p == Point3()) return;
    WriteKeyNode("PositionKey", "translation", t, numbers.Position(p), level);
}

void DUDUExport::WriteRotationKey(INode* node, TimeValue t, int level, int force) {
    float angle = 0.0f;
    Point3 axis;
    // The quaternion goes in without the conjugate used for samples, because AngAxisFromQ already
    // gives angles in the track convention.
    AngAxisFromQ(Parts(LocalTransform(node, startTime)).q, &angle, axis);
    if (!force && angle == 0.0f) return;
    WriteKeyNode("RotationKey", "rotation", t, numbers.AxisAngle(axis, angle), level);
}

void DUDUExport::WriteScaleKey(INode* node, TimeValue t, int level, int force) {
    const Point3 k = SignedScale(Parts(LocalTransform(node, startTime)));
    // A unit scale is what a reader assumes without a key, so it is written just when forced.
    if (!force && k == Point3(1, 1, 1)) return;
    WriteKeyNode("ScaleKey", "scale", t, numbers.Scale(k), level);
}

void DUDUExport::WriteHideKeys(INode* node, int level) {
    const DuduNodeType& row = *FindDuduNodeType("HideKey");
    // Starting from visible means that a node hidden at the start gets a key on frame 0. A key
    // holds no state, just the frame of a switch: visibility 1, 1, 0, 0, 1 gives keys on frames 2
    // and 4.
    bool visible = true;
    const int frames = LastFrame();
    for (int i = 0; i <= frames; ++i) {
        // Partly transparent counts as visible, so a fade from 1 to 0.3 writes no key.
        const bool now = node->GetVisibility(startTime + i * TicksPerFrame()) > 0.0f;
        if (now == visible) continue;
        // Set here as well because hide keys do not pass through WriteKeyNode.
        keysWritten = 1;
        Line(level, "%s {\n", DuduTypeName(row).c_str());
        if (writeFieldDecls) Line(level + 1, "%s", row.declaration);
        Line(level + 1, "frame %d\n", i);
        Line(level, "}\n");
        visible = now;
    }
}

void DUDUExport::WriteAnimationFrames() {
    if (vrml10Only || !keysWritten || TicksPerFrame() <= 0) return;
    const DuduNodeType& row = *FindDuduNodeType("AnimationFrames");
    Line(1, "%s {\n", DuduTypeName(row).c_str());
    if (writeFieldDecls) Line(2, "%s", row.declaration);
    // LastFrame is an index counted from 0, so a last frame of 10 gives a length of 11.
    Line(2, "length %d\n", LastFrame() + 1);
    Line(2, "rate %d\n", hostInterface->GetFrameRate());
    Line(1, "}\n");
}
