// Cameras as PerspectiveCamera: the static form with world values, written once for the initial
// view, and the animated form that the node's separator places.
#include <cmath>

#include "classids.h"
#include "decomp.h"
#include "duduexport.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// The vertical angle of the camera's view for the aspect ratio 1.3333.
float HeightAngle(Object* object) {
    CameraState state;
    Interval valid = ForeverInterval;
    if (object && (object->ClassID() == FreeCameraClassID || object->ClassID() == TargetCameraClassID))
        static_cast<CameraObject*>(object)->EvalCameraState(0, valid, &state);
    return static_cast<float>(2.0 * std::atan(std::tan(state.fov / 2.0) * 0.7500187504687618));
}

}  // namespace

void DUDUExport::WriteStaticCamera(int level, INode* node, int forced) {
    if (!forced && node == initialViewCamera) return;
    AffineParts parts;
    decomp_affine(node->GetNodeTM(startTime), &parts);
    // The host's camera looks down its own -Z, VRML's down -Z of the Y-up file: a camera turned
    // up about X by a right angle is VRML's unturned one.
    const Quat upright(RotateXMatrix(static_cast<float>(kHalfPi)));
    Point3 axis(0, 1, 0);
    float angle = 0.0f;
    if (!(parts.q == upright)) AngAxisFromQ(parts.q / upright, &angle, axis);
    Line(level, "DEF %s PerspectiveCamera {\n", NodeName(node));
    Line(level + 1, "position %s\n", numbers.Position(parts.t));
    Line(level + 1, "orientation %s\n", numbers.AxisAngle(axis, -angle));
    Line(level + 1, "heightAngle %s\n", numbers.Number(HeightAngle(node->EvalWorldState(0).obj)));
    Line(level, "}\n");
}

void DUDUExport::WriteAnimatedCamera(INode* node, Object* object, int level) {
    Line(level, "DEF %s_Animated PerspectiveCamera {\n", NodeName(node));
    Line(level + 1, "position 0 0 0\n");
    Line(level + 1, "heightAngle %s\n", numbers.Number(HeightAngle(object)));
    Line(level + 1, "orientation 1 0 0 %s\n", numbers.Number(static_cast<float>(-kHalfPi)));
    Line(level, "}\n");
}
