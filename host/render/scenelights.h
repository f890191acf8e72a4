// The lights of a render: the scene's omni, directional and spot lights that are on, at the time
// of the frame, and the scene's ambient light. A scene without lights gets one omni light at the
// eye, fixed in world space for the frame (it does not turn with the camera), so every face the
// camera sees from that point is lit alike and views turned about it meet without seams.
#pragma once

#include <vector>

#include "color.h"
#include "point3.h"
#include "timevalue.h"

class INode;

// What a surface reflects: flat Lambert shading from these.
struct Surface {
    Color ambient;
    Color diffuse;
    float selfIllumination = 0.0f;
};

class SceneLights {
public:
    // Lights of the nodes under root at t; with lit false every surface shows its diffuse colour.
    SceneLights(INode* root, TimeValue t, const Point3& eye, bool lit);

    // The colour of a flat face at centre with the unit normal (turned towards the eye when it
    // faces away: faces are two-sided).
    Color Shade(const Surface& surface, const Point3& centre, Point3 normal) const;
    int Count() const { return static_cast<int>(lights.size()); }

private:
    enum class Kind { Omni, Directional, Spot };
    struct Light {
        Kind kind;
        Point3 position;
        Point3 direction;  // where it shines, unit
        Color colour;      // times the intensity
        float cosHotspot = 1.0f;
        float cosFalloff = 0.0f;
    };
    void Gather(INode* node, TimeValue t);

    std::vector<Light> lights;
    Color ambient;
    Point3 eye;
    bool lit;
};
