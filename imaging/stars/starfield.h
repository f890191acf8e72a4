// The stars of one render and where a camera sees them. Stars lie on a sphere of radius 1000
// around the camera: a star is in front of the camera when its depth in camera space is beyond
// 100, so only the camera's turn matters. Database stars come at any length and are put on the
// sphere, so that their depth means the same as that of random ones.
#pragma once

#include <cstdint>
#include <vector>

#include "matrix3.h"
#include "stardatabase.h"
#include "starsconfig.h"
#include "timevalue.h"

class INode;

constexpr float SkyRadius = 1000.0f;

// Where one star falls in the image for one camera pose.
struct ProjectedStar {
    float x = 0.0f, y = 0.0f;
    int32_t visibility = -1;  // -1 behind the camera, 0 in front but off the image, 1 on it
};

// A camera's turn (world directions into camera space) and its field of view.
struct CameraView {
    Matrix3 view;
    float fov = 0.7853982f;
};

// The same seed always gives the same stars.
std::vector<StarRecord> RandomStars(uint32_t seed, int count);
// Puts every star on the sky sphere, keeping its direction.
void PlaceOnSky(std::vector<StarRecord>& stars);
// The brightness byte of a star of that magnitude under the settings.
uint8_t StarBrightness(float magnitude, const StarsConfig& config);
// The camera node's view at t; false when the node holds no camera. A field of view outside
// 0.1 to 179.9 degrees is brought to the nearer end.
bool EvalCameraView(INode* camera, TimeValue t, CameraView& view);
// Every star through the view into an image of width by height pixels of that pixel aspect.
void ProjectStars(const std::vector<StarRecord>& stars, const CameraView& view, int width,
                  int height, float aspect, std::vector<ProjectedStar>& projected);
