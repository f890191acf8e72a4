/*
 * Checks the memory layout of the images behind the views and the mapping from an equirectangular
 * target to a cube face. A face is prepared for one target with PrepareForTarget before it maps,
 * then tells for a target pixel whether the face sees it and at which face position u, v in
 * pixels. The mapping is tested at known angles, against its own run-at-a-time form, and by
 * sending face pixels out to the target and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "cubefaceview.h"
#include "sphericalview.h"
#include "warp/ProcessorFeatures.h"

namespace {

const double pi = 2 * std::acos(0.0);

TEST(ViewImage, NewImageIsZeroedTopDownWithPixelsAfterTheHeader) {
    EquirectView view(2048, 1024);
    ASSERT_TRUE(view.HasPixels());
    // The block is one bitmap: 40 bytes of header, 4 more bytes, then the pixels at 4 bytes each,
    // so 8388608 + 44 = 8388652 bytes.
    EXPECT_EQ(view.blockSize, 2048 * 1024 * 4 + 44);
    EXPECT_EQ(view.pixels, view.block + 44);
    EXPECT_EQ(static_cast<void*>(view.header), view.block);
    EXPECT_EQ(view.header->biSize, 40u);
    EXPECT_EQ(view.header->biWidth, 2048);
    EXPECT_EQ(view.header->biHeight, -1024);
    EXPECT_EQ(view.header->biPlanes, 1);
    EXPECT_EQ(view.header->biBitCount, 32);
    EXPECT_EQ(view.header->biCompression, uint32_t(BI_RGB));
    EXPECT_EQ(view.header->biSizeImage, 0u);
    EXPECT_EQ(view.rows[1023], view.pixels + 1023 * 2048 * 4);
    for (int64_t i = 40; i < view.blockSize; ++i) ASSERT_EQ(view.block[i], 0) << i;
}

// A panorama's block may be one an earlier image of its size left behind: it is cleared again,
// header and all.
TEST(ViewImage, ImagesMadeOneAfterAnotherStartZeroed) {
    for (const int32_t width : {4096, 4096, 2048, 4096}) {
        ViewImage image(width, 2048);
        ASSERT_TRUE(image.HasPixels()) << width;
        EXPECT_EQ(image.header->biWidth, width);
        EXPECT_EQ(image.header->biHeight, -2048);
        int64_t nonZero = 0;
        for (int64_t i = 40; i < image.blockSize; ++i) nonZero += image.block[i] != 0;
        EXPECT_EQ(nonZero, 0) << width;
        // Dirties the block, header included, so that a reused one shows if it is not cleared. It
        // comes last because the header is unusable afterwards.
        std::memset(image.block, 0x5A, size_t(image.blockSize));
    }
}

TEST(ViewImage, RefusesSizesTheWarpEngineWouldRefuse) {
    const int32_t sizes[][2] = {{0, 4}, {4, 0}, {-4, 4}, {4, -4}, {(1 << 24) + 1, 1}, {1, (1 << 24) + 1}};
    for (const auto& size : sizes) {
        // Starts from a good image, so the refusal must also give up the old pixels and zero the
        // sizes.
        ViewImage image(8, 8);
        EXPECT_FALSE(image.AllocateImage(size[0], size[1])) << size[0] << " x " << size[1];
        EXPECT_FALSE(image.HasPixels());
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.blockSize, 0);
    }
}

TEST(ViewImage, FlipRowsReversesRowsAndHeightSign) {
    ViewImage image(2, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) image.Row(y)[x] = uint32_t(10 * y + x);
    // The flip moves pixel data and leaves the row pointers alone, so pointers taken earlier stay
    // valid but see other rows.
    uint8_t* const* table = image.rows;
    uint8_t* firstRow = image.rows[0];
    image.FlipRows();
    EXPECT_EQ(image.header->biHeight, 3);
    EXPECT_EQ(image.rows, table);
    EXPECT_EQ(image.rows[0], firstRow);
    const uint32_t flipped[3][2] = {{20, 21}, {10, 11}, {0, 1}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(image.Row(y)[x], flipped[y][x]);
    image.FlipRows();
    EXPECT_EQ(image.header->biHeight, -3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(image.Row(y)[x], uint32_t(10 * y + x));
    ViewImage empty;
    empty.FlipRows();
    EXPECT_FALSE(empty.HasPixels());
}

TEST(SphericalView, AngleOriginOfTheWholeSphereIsTheCentre) {
    const int32_t sizes[][2] = {{2048, 1024}, {1001, 501}, {1, 1}, {7, 3}};
    for (const auto& size : sizes) {
        EquirectView view(size[0], size[1]);
        int32_t x = -1;
        int32_t y = -1;
        view.PixelOfAngleOrigin(x, y);
        EXPECT_EQ(x, size[0] / 2);
        EXPECT_EQ(y, size[1] / 2);
    }
}

TEST(CubeFaceView, SetCubeFaceTurnsToEachFaceAndKeepsUnknownFaces) {
    struct Row {
        int32_t face;
        double pan, tilt, roll;
    };
    const Row rows[] = {{0, 0, 0, 0},       {1, pi / 2, 0, 0},       {2, pi, 0, 0},
                        {3, -pi / 2, 0, 0}, {4, 0, pi / 2, -pi / 2}, {5, 0, -pi / 2, -pi / 2}};
    for (const Row& row : rows) {
        CubeFaceView view(4, 4, row.face);
        EXPECT_EQ(view.face, row.face);
        EXPECT_DOUBLE_EQ(view.pan, row.pan);
        EXPECT_DOUBLE_EQ(view.tilt, row.tilt);
        EXPECT_DOUBLE_EQ(view.roll, row.roll);
    }
    // Face 7 does not exist. Its number is stored and the zoom goes back to 1, but the angles stay
    // those of face 4.
    CubeFaceView view(4, 4, 4);
    view.zoom = 2.0;
    view.SetCubeFace(7);
    EXPECT_EQ(view.face, 7);
    EXPECT_EQ(view.zoom, 1.0);
    EXPECT_DOUBLE_EQ(view.tilt, pi / 2);
    EXPECT_DOUBLE_EQ(view.roll, -pi / 2);
}

TEST(CubeFaceView, OriginOfTheTargetLandsAboveTheFrontCentre) {
    EquirectView target(2048, 1024);
    CubeFaceView front(256, 256, CubeFaceView::Front);
    front.PrepareForTarget(target);
    double u = 0;
    double v = 0;
    ASSERT_TRUE(front.MapTargetPixel(front.originX, front.originY, u, v));
    EXPECT_NEAR(u, 127.5, 1e-9);
    // The row of a latitude also shifts with x * inverseTargetWidth, as the round trip below takes
    // into account, so the origin pixel lies slightly off latitude zero and v ends less than a
    // pixel above the centre.
    EXPECT_LT(v, 127.5);
    EXPECT_GT(v, 127.5 - 1);
}

TEST(CubeFaceView, FrontSeesNotBehindItAndTheBackDoes) {
    // One degree per column, so column 0 is straight behind the front face and at the centre of
    // the back one, (64 - 1) / 2 = 31.5.
    EquirectView target(360, 180);
    CubeFaceView front(64, 64, CubeFaceView::Front);
    CubeFaceView back(64, 64, CubeFaceView::Back);
    front.PrepareForTarget(target);
    back.PrepareForTarget(target);
    double u;
    double v;
    // Column 0 is longitude -pi.
    EXPECT_FALSE(front.MapTargetPixel(0, 90, u, v));
    EXPECT_TRUE(back.MapTargetPixel(0, 90, u, v));
    EXPECT_NEAR(u, 31.5, 1e-6);
}

// Rows mapped a run at a time, by the vector projection and by the portable one, give every
// pixel's answer and point to the bit, across faces, odd face sizes and runs of any length.
TEST(CubeFaceView, RunsMapAsPixelByPixel) {
    // A null test leaves the choice to the default processor check, and one that says false forces
    // the portable code. The setting is global, so it goes back to null after the loops.
    for (warp::Avx2Test wide : {warp::Avx2Test{nullptr}, warp::Avx2Test{[] { return false; }}}) {
        warp::SetAvx2Test(wide);
        for (int32_t face = 0; face < 6; ++face) {
            for (const int32_t size : {64, 37}) {
                EquirectView target(203, 101);
                CubeFaceView view(size, size, face);
                view.PrepareForTarget(target);
                for (int32_t y = 0; y < target.height; ++y) {
                    // Starts vary from 0 to 6 and lengths from 195 to 203, so runs begin and end
                    // at many offsets within a vector. Row 20, for one, starts at 6 and has 203 -
                    // 6 - 2 = 195 pixels.
                    const int32_t begin = y % 7, count = target.width - begin - y % 3;
                    std::vector<double> u(size_t(count), -7), v(size_t(count), -7);
                    // A plain array, because a vector of bool packs its bits and has no bool
                    // pointer to hand out.
                    std::unique_ptr<bool[]> seen(new bool[size_t(count)]);
                    view.MapTargetRun(begin, y, count, u.data(), v.data(), seen.get());
                    for (int32_t i = 0; i < count; ++i) {
                        double pu = -7, pv = -7;
                        const bool expected = view.MapTargetPixel(begin + i, y, pu, pv);
                        ASSERT_EQ(seen[size_t(i)], expected) << face << " " << begin + i << ", " << y;
                        if (expected) {
                            ASSERT_EQ(u[size_t(i)], pu) << face << " " << begin + i << ", " << y;
                            ASSERT_EQ(v[size_t(i)], pv) << face << " " << begin + i << ", " << y;
                        }
                    }
                }
            }
        }
    }
    warp::SetAvx2Test(nullptr);
}

TEST(CubeFaceView, FortyFiveDegreesAsideLandsOnTheEdgeColumn) {
    EquirectView target(360, 180);
    CubeFaceView front(64, 64, CubeFaceView::Front);
    front.PrepareForTarget(target);
    double u;
    double v;
    // The focal length is half the face, 32, and the tangent of 45 degrees is 1, so the point is
    // 31.5 + 32 = 63.5, past the last column, and is held at 63. On the other side -0.5 is held at
    // 0.
    ASSERT_TRUE(front.MapTargetPixel(180 + 45, 90, u, v));
    EXPECT_EQ(u, 63);
    ASSERT_TRUE(front.MapTargetPixel(180 - 45, 90, u, v));
    EXPECT_EQ(u, 0);
}

// The direction of every face pixel, found again in a fine target, maps back to that pixel.
TEST(CubeFaceView, EveryFacePixelsDirectionMapsBackWithinHalfAPixel) {
    const int32_t size = 24;
    // A column is about 0.00077 radians here, near 0.01 of a face pixel at focal length 12, so
    // rounding to a target pixel uses up little of the half pixel allowed.
    EquirectView target(8192, 4096);
    for (int32_t face = 0; face < 6; ++face) {
        CubeFaceView view(size, size, face);
        view.PrepareForTarget(target);
        const double focal = size * 0.5;
        for (int32_t pv = 0; pv < size; ++pv)
            for (int32_t pu = 0; pu < size; ++pu) {
                double d[3] = {pu - (size - 1) / 2.0, pv - (size - 1) / 2.0, focal};
                const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                double world[3] = {0, 0, 0};
                // Turns the face's direction into world axes: each row of basis is one face axis
                // in world coordinates.
                for (int axis = 0; axis < 3; ++axis)
                    for (int i = 0; i < 3; ++i) world[i] += view.basis[axis][i] * d[axis] / length;
                const double lat = std::asin(world[1]);
                const double lon = std::atan2(world[0], world[2]);
                // A longitude close to pi can round to column 8192, which is column 0 again, hence
                // the remainder. The row depends on x, so the column is settled first.
                const int32_t x = int32_t(std::lround(lon / view.lonStep + view.originX)) % target.width;
                const int32_t y = int32_t(std::lround(lat / view.latStep + view.originY + x * view.inverseTargetWidth));
                double u;
                double v;
                ASSERT_TRUE(view.MapTargetPixel(x, y, u, v)) << face << ": " << pu << ", " << pv;
                EXPECT_NEAR(u, pu, 0.5) << face << ": " << pu << ", " << pv;
                EXPECT_NEAR(v, pv, 0.5) << face << ": " << pu << ", " << pv;
            }
    }
}

}  // namespace
