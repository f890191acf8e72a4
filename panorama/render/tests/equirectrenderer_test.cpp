/*
 * Drives the panorama renderer with faces of one flat colour each, so that the colour of a target
 * pixel tells which cube face it was taken from. UniformFaces supplies the faces and can fail on
 * one; RecordingProgress logs the calls and can ask for a stop. FaceOfPixel works out
 * independently which face a pixel should show. Together they check the seam's geometry, the order
 * of faces and reports, and the state of the image after success, abort and failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cubefaceview.h"
#include "facesource.h"
#include "gvrpcube.h"
#include "gvrpequirect.h"

namespace {

// Indexed by face number. The colours all differ and are opaque, so an exact match proves both the
// face and that nothing was mixed in.
const uint32_t faceColours[6] = {0xFF1020F0u, 0xFF30F040u, 0xFFF05060u, 0xFF7080F0u, 0xFF90A0B0u, 0xFFC0D0E0u};

// Paints every face its own opaque colour and counts what it was asked.
class UniformFaces : public FaceSource {
public:
    bool RenderFace(CubeFaceView& face) override {
        // Logged before the failure check, so a face that fails still appears in the list.
        rendered.push_back(face.face);
        if (face.face == failOn) return false;
        for (int32_t y = 0; y < face.height; ++y)
            std::fill(face.Row(y), face.Row(y) + face.width, faceColours[face.face]);
        return true;
    }
    std::vector<int32_t> rendered;
    // No face has the number -1, so by default none fails.
    int32_t failOn = -1;
};

class RecordingProgress : public RenderProgress {
public:
    void SetStatusText(uint32_t stringId) override { statusTexts.push_back(stringId); }
    void ShowPhase(int32_t face) override { phases.push_back(face); }
    // The false return is the request to stop; with stopAt at -1 it never comes, since the counts
    // start at 0.
    bool ReportProgress(int32_t done, int32_t total) override {
        reports.push_back(done);
        EXPECT_EQ(total, 6);
        return done != stopAt;
    }
    std::vector<uint32_t> statusTexts;
    std::vector<int32_t> phases;
    std::vector<int32_t> reports;
    int32_t stopAt = -1;
};

// The face that sees the target pixel, or -1 within `margin` of a cube edge.
int32_t FaceOfPixel(const EquirectView& view, int32_t x, int32_t y, double margin) {
    const double pi = 2 * std::acos(0.0);
    // The term x / width tilts each row by just under one row's height from left to right, so the
    // expected latitude depends on x as well as y.
    const double lat = (y - view.height / 2 - double(x) / view.width) * pi / view.height;
    const double lon = (x - view.width / 2) * 2 * pi / view.width;
    // Axis 0 points to longitude 90 degrees, axis 1 along positive latitude and axis 2 to the
    // middle of the picture. In 512 by 256, pixel (384, 128) has longitude 128 * 2 * pi / 512 = pi
    // / 2, so axis 0 is greatest and positive: face 1.
    const double d[3] = {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(d[i]) > std::abs(d[axis])) axis = i;
    // A second component close to the greatest means a cube edge is near. With margin 0.05,
    // components 0.70 and 0.71 give -1, because 0.70 exceeds 0.71 * 0.95 = 0.6745.
    for (int i = 0; i < 3; ++i)
        if (i != axis && std::abs(d[i]) > std::abs(d[axis]) * (1 - margin)) return -1;
    // Per axis, the face on the positive side and then the one on the negative side. Row 0 has
    // latitude -pi / 2 and so belongs to face 4, the top.
    const int32_t faces[3][2] = {{1, 3}, {5, 4}, {0, 2}};
    return faces[axis][d[axis] > 0 ? 0 : 1];
}

TEST(GvRpEquiRect, FaceSizeFollowsWidthOrHeight) {
    // The size is the greater of a quarter of the width and half the height, in whole pixels: 1000
    // by 400 gives max(250, 200) = 250, and 8 by 3 gives max(2, 1) = 2.
    const int32_t cases[][3] = {{1024, 512, 256}, {1000, 400, 250}, {400, 600, 300}, {4096, 2048, 1024}, {8, 3, 2}};
    for (const auto& c : cases) EXPECT_EQ(GvRpEquiRect::FaceSize(c[0], c[1]), c[2]) << c[0] << " x " << c[1];
}

TEST(GvRpEquiRect, UniformFacesGiveTheirColourAwayFromTheSeams) {
    const int32_t sizes[][2] = {{512, 256}, {1000, 400}, {256, 128}};
    for (const auto& size : sizes) {
        GvRpEquiRect panorama(size[0], size[1]);
        UniformFaces faces;
        RecordingProgress progress;
        ASSERT_TRUE(panorama.Render(faces, progress));
        EquirectView& image = panorama.Image();
        // A positive height marks a bottom-up bitmap: a finished render has flipped its rows.
        EXPECT_EQ(image.header->biHeight, size[1]);
        int64_t checked = 0;
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x) {
                const int32_t face = FaceOfPixel(image, x, y, 0.05);
                if (face < 0) continue;
                ++checked;
                // Row y of the flipped image holds the target's row height - 1 - y.
                ASSERT_EQ(image.Row(image.height - 1 - y)[x], faceColours[face])
                    << size[0] << " x " << size[1] << " at " << x << ", " << y;
            }
        // Guards the test itself: were the margin to skip too many pixels, the loop would pass
        // while checking little.
        EXPECT_GT(checked, int64_t(image.width) * image.height * 3 / 4);
    }
}

TEST(GvRpEquiRect, FacesAreRenderedAndSeamedInOrderWithProgressOfSix) {
    GvRpEquiRect panorama(64, 32);
    UniformFaces faces;
    RecordingProgress progress;
    ASSERT_TRUE(panorama.Render(faces, progress));
    const std::vector<int32_t> order = {0, 2, 4, 5, 3, 1};
    EXPECT_EQ(faces.rendered, order);
    // Every face is announced twice, once while it is rendered and once while it is seamed, in the
    // same order both times.
    std::vector<int32_t> phases = order;
    phases.insert(phases.end(), order.begin(), order.end());
    EXPECT_EQ(progress.phases, phases);
    // Count n follows n seamed faces, with 0 before the first, so six faces give seven reports.
    EXPECT_EQ(progress.reports, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(progress.statusTexts, std::vector<uint32_t>{SeamStatusString});
}

TEST(GvRpEquiRect, AnAbortDuringTheThirdFaceFailsAndFlipsThePartImage) {
    GvRpEquiRect panorama(64, 32);
    UniformFaces faces;
    RecordingProgress progress;
    progress.stopAt = 3;
    EXPECT_FALSE(panorama.Render(faces, progress));
    EXPECT_EQ(progress.reports, (std::vector<int32_t>{0, 1, 2, 3}));
    EquirectView& image = panorama.Image();
    // The flip happens after an abort too, so the caller gets a part image laid out like a
    // finished one.
    EXPECT_EQ(image.header->biHeight, 32);
    // Front, back and top are in; left and right are not.
    bool seenTop = false;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t pixel = image.Row(y)[x];
            EXPECT_NE(pixel, faceColours[1]);
            EXPECT_NE(pixel, faceColours[3]);
            EXPECT_NE(pixel, faceColours[5]);
            seenTop = seenTop || pixel == faceColours[4];
        }
    EXPECT_TRUE(seenTop);
}

TEST(GvRpEquiRect, AFailedFaceEndsTheRenderBeforeTheSeam) {
    GvRpEquiRect panorama(64, 32);
    UniformFaces faces;
    faces.failOn = 5;
    RecordingProgress progress;
    EXPECT_FALSE(panorama.Render(faces, progress));
    EXPECT_EQ(faces.rendered, (std::vector<int32_t>{0, 2, 4, 5}));
    // Progress counts the seams only, so a failure while rendering faces leaves no report. The
    // height stays negative, since the image was never flipped.
    EXPECT_TRUE(progress.reports.empty());
    EXPECT_EQ(panorama.Image().header->biHeight, -32);
}

TEST(GvRpEquiRect, PanoramasAndFacesWithoutPixelsFail) {
    UniformFaces faces;
    RecordingProgress progress;
    GvRpEquiRect empty(0, 0);
    EXPECT_FALSE(empty.Render(faces, progress));
    // Faces of 0 pixels: a panorama narrower than four pixels.
    GvRpEquiRect narrow(3, 1);
    EXPECT_FALSE(narrow.Render(faces, progress));
    // Faces of 32768 pixels: beyond what the seam's 16.16 source points address.
    GvRpCube huge(32768, 32768);
    EXPECT_FALSE(huge.Render(faces, progress));
    // The sizes are refused before the source is asked for a first face.
    EXPECT_TRUE(faces.rendered.empty());
}

TEST(GvRpCube, FaceViewsByNumber) {
    GvRpCube cube(8, 8);
    UniformFaces faces;
    RecordingProgress progress;
    // No view exists until a render has made the faces.
    EXPECT_EQ(cube.FaceView(0), nullptr);
    ASSERT_TRUE(cube.Render(faces, progress));
    for (int32_t face = 0; face < 6; ++face) {
        ASSERT_NE(cube.FaceView(face), nullptr);
        EXPECT_EQ(cube.FaceView(face)->face, face);
        EXPECT_EQ(cube.FaceView(face)->Row(7)[7], faceColours[face]);
    }
    EXPECT_EQ(cube.FaceView(6), nullptr);
    EXPECT_EQ(cube.FaceView(-1), nullptr);
}

}  // namespace
