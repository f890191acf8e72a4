// Pictures seen through a pinhole camera turned by pan, tilt and roll: the sources of the seam.
// View coordinates have x to the right, y downward and z forward.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "viewimage.h"

class PixelSampler;
class SphericalView;

class PerspectiveView : public ViewImage {
public:
    // zoom is 1 / tan(half the horizontal field of view).
    PerspectiveView(int32_t width, int32_t height, double zoom, double pan, double tilt, double roll)
        : ViewImage(width, height), zoom(zoom), pan(pan), tilt(tilt), roll(roll) {}

    virtual void PrepareForTarget(SphericalView& target);
    // The source point (u, v) that sees the target pixel (x, y); false when this view does not.
    virtual bool MapTargetPixel(int32_t x, int32_t y, double& u, double& v) = 0;
    // MapTargetPixel for count pixels of row y from x rightward; seen[i] is its answer for the
    // pixel x + i, u[i] and v[i] its point where it answers true.
    virtual void MapTargetRun(int32_t x, int32_t y, int32_t count, double* u, double* v, bool* seen);
    // Fills the target with this view through the sampler, mapping only tile corners exactly.
    void RemapInto(SphericalView& target, PixelSampler& sampler);
    // The unit direction of a target pixel, latitude growing downward, rows sheared by x / width.
    void TargetDirection(int32_t x, int32_t y, double direction[3]) const;

    int32_t targetWidth = 0;
    int32_t targetHeight = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    double lonStep = 0;
    double latStep = 0;
    double inverseTargetWidth = 0;
    double zoom;
    double pan;
    double tilt;
    double roll;
    SphericalView* target = nullptr;

private:
    // Sines and cosines of the angles of every column (longitude and shear, one past the last
    // column for the corner beyond it) and of every row, so that a pixel costs no trigonometry.
    struct Angles {
        double sine;
        double cosine;
    };
    std::vector<Angles> columnLongitudes;
    std::vector<Angles> columnShears;
    std::vector<Angles> rowLatitudes;

    // Applies the sampler to the pixels from begin to end of row y that this view sees.
    void MapPixels(PixelSampler& sampler, int32_t begin, int32_t end, int32_t y);
};

// A perspective view that keeps its rotation as the three turned axes.
class RotatedView : public PerspectiveView {
public:
    using PerspectiveView::PerspectiveView;

    void PrepareForTarget(SphericalView& target) override;

    // The vector turned by roll, then tilt, then pan.
    void RotateByAngles(double vector[3]) const;

    // R e1, R e2, R e3; made on the first preparation.
    std::unique_ptr<double[][3]> basis;
};

// Inline: the seam asks for it once per mapped pixel.
inline void PerspectiveView::TargetDirection(int32_t x, int32_t y, double direction[3]) const {
    double sinLat;
    double cosLat;
    double sinLon;
    double cosLon;
    if (x >= 0 && size_t(x) < columnLongitudes.size() && y >= 0 && size_t(y) < rowLatitudes.size()) {
        // lat = row angle - shear angle.
        const Angles& row = rowLatitudes[size_t(y)];
        const Angles& shear = columnShears[size_t(x)];
        sinLat = row.sine * shear.cosine - row.cosine * shear.sine;
        cosLat = row.cosine * shear.cosine + row.sine * shear.sine;
        sinLon = columnLongitudes[size_t(x)].sine;
        cosLon = columnLongitudes[size_t(x)].cosine;
    } else {
        const double lat = (y - originY - x * inverseTargetWidth) * latStep;
        const double lon = (x - originX) * lonStep;
        sinLat = std::sin(lat);
        cosLat = std::cos(lat);
        sinLon = std::sin(lon);
        cosLon = std::cos(lon);
    }
    direction[0] = cosLat * sinLon;
    direction[1] = sinLat;
    direction[2] = cosLat * cosLon;
}
