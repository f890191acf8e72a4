/*
 * These tests check how a view set-up is turned into kernel calls, for three source depths. They
 * render small views from a reproducible noise panorama and compare the pixels with a direct
 * kernel call, a hand-computed source pixel, or a second render. The last test replaces the
 * process-wide processor test, so it must restore the default before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DibBuffer.h"
#include "warp/ProcessorFeatures.h"
#include "warp/QuadKernels.h"
#include "warp/ViewWarpState.h"

namespace warp::test {
namespace {

// The recurrence starts at 1 and wraps modulo 2^32, so every call with the same arguments gives
// the same noise and failures can be reproduced.
DibBuffer Noise(int format, int32_t w, int32_t h) {
    DibBuffer b(format, w, h);
    uint32_t x = 1;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) b.Set(c, r, x = x * 1664525u + 1013904223u);
    return b;
}

TEST(QuadSubdivision, SmallFieldOfViewIsOneKernelCall) {
    DibBuffer pano = Noise(32, 720, 360);
    DibBuffer warped(32, 40, 30), direct(32, 40, 30);
    const PixelImage32 source(pano.Pixels(), 720, 360);
    const PixelImage32 viaSetUp(warped.Pixels(), 40, 30), viaKernel(direct.Pixels(), 40, 30);
    const AffineMatrix view = AffineMatrix::Rotation(0.3, 0.1, 0);
    const double focal = 400;
    SetUpViewWarp32(viaSetUp, focal, source, view, QualityBilinear | QualityNoRowShift);

    const ViewWarpState<PixelFormat32> state{&viaKernel, &source, view, 40, 30, focal, 0, 0, 2};
    const double pi = std::acos(-1.0);
    double u[4], v[4];
    // Offsets are measured from the view centre, half of 40 by 30, in the order top left, top
    // right, bottom left, bottom right that the kernel call below relies on.
    const double xs[4] = {-20, 20, -20, 20}, ys[4] = {-15, -15, 15, 15};
    for (int k = 0; k < 4; ++k) {
        const CornerAngles a = ViewPointAngles(state, xs[k], ys[k]);
        // Longitude -pi maps to column 0, 0 to 360 and pi to 720. No row shear is added to v
        // because the set-up above ran with QualityNoRowShift.
        u[k] = 720 * (a.longitude + pi) / (2 * pi);
        v[k] = 360 * (a.latitude + pi / 2) / pi;
    }
    BilinearQuad32(viaKernel, 0, 0, 40, 30, source, {u[0], v[0], u[1], v[1], u[2], v[2], u[3], v[3]});
    // Equality is exact, so splitting the view into several quads, or rounding the corners
    // differently, can fail this test.
    EXPECT_EQ(warped.Bytes(), direct.Bytes());
}

TEST(QuadSubdivision, SinglePixelIsDrawnWhateverItsCorners) {
    DibBuffer pano = Noise(8, 64, 32), view(8, 1, 1);
    const PixelImage8 source(pano.Pixels(), 64, 32), destination(view.Pixels(), 1, 1);
    const ViewWarpState<PixelFormat8> state{&destination, &source, AffineMatrix::Identity(), 1, 1, 10, 0, 0, 0};
    SubdivideQuad(state, 0, 0, 1, 1, {-3, -1.5}, {3, 1.5}, {-3, 1.5}, {3, -1.5});
    // Corner 0 at longitude -3, latitude -1.5.
    const double pi = std::acos(-1.0);
    // Here c = 64 * 0.1416 / 6.2832 = 1.44, cut to 1, and r = 32 * 0.0708 / 3.1416 = 0.72, cut to
    // 0.
    const int c = static_cast<int>(64 * (-3 + pi) / (2 * pi)), r = static_cast<int>(32 * (-1.5 + pi / 2) / pi);
    EXPECT_EQ(view.Get(0, 0), pano.Get(c, r));
}

int processorTests = 0;

TEST(QuadSubdivision, ProcessorTestRunsAtEverySetUpAndCanBeOverridden) {
    // Either answer gives a view; the MMX-style kernel follows the plain positions up to the last
    // fixed-point bits.
    DibBuffer pano = Noise(16, 512, 256);
    const PixelImage16 source(pano.Pixels(), 512, 256);
    DibBuffer a(16, 128, 64), b(16, 128, 64);
    const PixelImage16 withMmx(a.Pixels(), 128, 64), without(b.Pixels(), 128, 64);
    const AffineMatrix view = AffineMatrix::Rotation(1.0, 0.2, 0);
    processorTests = 0;
    // The count is positive after the increment, so this answers true while recording each call;
    // the counter is a global because the lambda captures nothing.
    SetMmxTest([] { return ++processorTests > 0; });
    SetUpViewWarp16(withMmx, 100, source, view, 0);
    SetUpViewWarp16(withMmx, 100, source, view, 0);
    // Two set-ups must give two calls: the answer may not be cached between them.
    EXPECT_EQ(processorTests, 2);
    SetMmxTest([] { return false; });
    SetUpViewWarp16(without, 100, source, view, 0);
    SetMmxTest(nullptr);
    EXPECT_EQ(MmxAvailable(), ProcessorReportsMmx());
    int differing = 0;
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 128; ++c) differing += a.Get(c, r) != b.Get(c, r);
    // The limit is 8192 / 50 = 163, so at most 162 pixels, just under 2%, may differ.
    EXPECT_LT(differing, 128 * 64 / 50);
}

}  // namespace
}  // namespace warp::test
