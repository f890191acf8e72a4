/*
 * Renders one cube face at a time by aiming the job's camera, letting the host draw into a shared
 * bitmap and copying the pixels into the face view. RenderFace checks the bitmap's size,
 * RenderTurned then changes the camera under a guard object whose destructor undoes the change,
 * and CopyBitmap runs once the camera is back. Each face overwrites the same bitmap, so its pixels
 * must be copied before the next one is rendered.
 */
#include "hostfaces.h"

#include <cstring>

#include <windows.h>

#include "animate.h"
#include "bitmap.h"
#include "cameraobject.h"
#include "cubefaceview.h"
#include "gamma.h"
#include "gvoxrenderjob.h"
#include "gvoxrenderprogress.h"
#include "gvrpequirect.h"
#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "matrix3.h"

namespace {

// View coordinates (x right, y down, z forward) as the camera's own (x right, y up, looking
// down -z).
Point3 CameraAxis(const double view[3], double sign) {
    return Point3(float(sign * view[0]), float(-sign * view[1]), float(-sign * view[2]));
}

CameraObject* CameraOf(INode* node) {
    Object* object = node ? node->GetObjectRef() : nullptr;
    return object && object->SuperClassID() == CameraSuperClass ? static_cast<CameraObject*>(object) : nullptr;
}

// Everything a face render changes on the camera, put back when it goes.
class TurnedCamera {
public:
    // The transform is copied in the initialiser list, before the caller can change anything on
    // the node.
    TurnedCamera(INode* node, CameraObject* camera)
        : node(node), camera(camera), transform(node->GetTransformController()) {
        SuspendAnimate();
        AnimateOff();
        theHold.Suspend();
        if (auto* track = dynamic_cast<FloatTrack*>(camera->GetFOVController())) fov = *track;
    }
    // The old values go back while animate mode and the hold are still suspended, so restoring
    // records nothing either. Both are resumed last, in reverse order.
    ~TurnedCamera() {
        node->GetTransformController() = transform;
        node->NotifyTransformChanged();
        if (auto* track = dynamic_cast<FloatTrack*>(camera->GetFOVController())) *track = fov;
        theHold.Resume();
        ResumeAnimate();
    }
    // A copy would restore the camera and resume the two suspended states a second time.
    TurnedCamera(const TurnedCamera&) = delete;
    TurnedCamera& operator=(const TurnedCamera&) = delete;

private:
    INode* node;
    CameraObject* camera;
    PRSController transform;
    FloatTrack fov{FloatTrackClassID};
};

}  // namespace

int32_t FaceSide(int32_t renderWidth, int32_t renderHeight) {
    return GvRpEquiRect::FaceSize(renderWidth, renderHeight);
}

HostFaces::HostFaces(GvOxRenderJob& job, int32_t time, Bitmap* bitmap) : job(job), time(time), bitmap(bitmap) {}

Quat HostFaces::FaceTurn(int32_t face) {
    if (face < 0 || face > 5) return Quat();
    // A view without pixels only for its turn.
    CubeFaceView view(0, 0, face);
    Matrix3 turn;
    // The camera's y and z axes are the view's negated ones, and the sign makes up for that. With
    // no turn the z row starts as (0, 0, 1), becomes (0, 0, -1) by the axis change and (0, 0, 1)
    // again by its sign.
    const double sign[3] = {1.0, -1.0, -1.0};
    for (int axis = 0; axis < 3; ++axis) {
        double vector[3] = {0.0, 0.0, 0.0};
        vector[axis] = 1.0;
        view.RotateByAngles(vector);
        turn.SetRow(axis, CameraAxis(vector, sign[axis]));
    }
    Quat q(turn);
    q.Normalize();
    return q;
}

bool HostFaces::RenderFace(CubeFaceView& face) {
    if (!bitmap || bitmap->Width() != face.width || bitmap->Height() != face.height) return false;
    if (!RenderTurned(face.face)) {
        job.ip->CloseCurrentRenderer();
        return false;
    }
    if (!CopyBitmap(face)) return false;
    if (job.progress) job.progress->StepDone();
    return true;
}

bool HostFaces::RenderTurned(int32_t face) {
    INode* node = job.camera;
    CameraObject* camera = CameraOf(node);
    if (!camera || !job.ip) return false;
    // The guard lives until the return, so the render runs with the turned camera and the restore
    // follows it.
    TurnedCamera turned(node, camera);
    node->SetNodeRotation(time, FaceTurn(face) * node->GetNodeRotation(time));
    // Half pi in radians: four such views side by side close the full circle.
    camera->SetFOV(time, 1.5707964f);
    return job.ip->RenderFrame(time, bitmap, job.progress, 1.0f) != 0;
}

bool HostFaces::CopyBitmap(CubeFaceView& face) {
    PBITMAPINFO dib = bitmap->ToDib(32, nullptr, gammaMgr.DitherTrue());
    if (!dib) return false;
    const BITMAPINFOHEADER& header = dib->bmiHeader;
    // A copy of another size would run past the face's rows.
    const bool fits = header.biWidth == face.width && header.biHeight == face.height && header.biBitCount == 32;
    if (fits) {
        const uint8_t* rows = reinterpret_cast<const uint8_t*>(dib) + sizeof(BITMAPINFOHEADER);
        // Rows of 4-byte pixels need no padding, so a row is exactly width times 4 bytes.
        const size_t rowBytes = size_t(face.width) * 4;
        // A bitmap of positive height is stored bottom row first: at height 512, row 0 goes to
        // face row 511. A top-down one has a negative height and has already failed the size test.
        for (int32_t r = 0; r < face.height; ++r)
            std::memcpy(face.Row(face.height - 1 - r), rows + size_t(r) * rowBytes, rowBytes);
    }
    LocalFree(dib);
    return fits;
}
