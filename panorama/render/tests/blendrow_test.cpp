#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "blendrow.h"
#include "warp/ProcessorFeatures.h"

namespace {

#if defined(__x86_64__) || defined(__i386__)

// Random faces, source points on and off the face, steps of either sign and targets of painted
// and unpainted pixels: the AVX2 row followed by the scalar row for the rest gives the scalar
// row's pixels bit for bit.
TEST(BlendRow, Avx2RowEqualsTheScalarRow) {
    if (!warp::Avx2Available()) GTEST_SKIP() << "no AVX2";
    std::mt19937 random(23);
    auto between = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    for (int trial = 0; trial < 4000; ++trial) {
        const int32_t width = between(1, 40);
        const int32_t height = between(1, 40);
        std::vector<uint32_t> pixels(size_t(width) * height);
        for (uint32_t& pixel : pixels) pixel = uint32_t(random());
        // Opaque and transparent faces as well as mixed alpha.
        if (trial % 3 == 0)
            for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
        const FacePixels face{pixels.data(), width, height};
        const int32_t count = between(0, 45);
        std::vector<uint32_t> reference(static_cast<size_t>(count));
        for (uint32_t& pixel : reference)
            pixel = between(0, 2) == 0 ? uint32_t(random()) & 0x00FFFFFFu : uint32_t(random());
        std::vector<uint32_t> fast = reference;
        const int32_t u = between(-3 << 16, (width + 3) << 16);
        const int32_t v = between(-3 << 16, (height + 3) << 16);
        const int32_t du = between(-2 << 16, 2 << 16);
        const int32_t dv = between(-2 << 16, 2 << 16);

        BlendRow(reference.data(), face, count, u, v, du, dv);
        const int32_t done = BlendRowAvx2(fast.data(), face, count, u, v, du, dv);
        ASSERT_EQ(done, width < 2 ? 0 : count / 8 * 8);
        BlendRow(fast.data() + done, face, count - done, u + done * du, v + done * dv, du, dv);
        ASSERT_EQ(fast, reference) << "trial " << trial << " face " << width << "x" << height << " u " << u << " v "
                                   << v << " du " << du << " dv " << dv;
    }
}

// Each pixel its own point, on or off the face, some pixels not seen: the AVX2 points followed by
// the scalar points give the scalar points' pixels, and unseen pixels keep theirs.
TEST(BlendRow, Avx2PointsEqualTheScalarPoints) {
    if (!warp::Avx2Available()) GTEST_SKIP() << "no AVX2";
    std::mt19937 random(29);
    auto between = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    for (int trial = 0; trial < 4000; ++trial) {
        const int32_t width = between(1, 40);
        const int32_t height = between(1, 40);
        std::vector<uint32_t> pixels(size_t(width) * height);
        for (uint32_t& pixel : pixels) pixel = uint32_t(random());
        if (trial % 3 == 0)
            for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
        const FacePixels face{pixels.data(), width, height};
        const int32_t count = between(0, 45);
        // None, some or all of the pixels seen.
        const int32_t seenOneIn = between(0, 3);
        std::vector<uint32_t> reference(static_cast<size_t>(count));
        std::vector<int32_t> u(reference.size());
        std::vector<int32_t> v(reference.size());
        std::unique_ptr<bool[]> seen(new bool[reference.size() + 1]);
        for (int32_t i = 0; i < count; ++i) {
            reference[size_t(i)] = between(0, 2) == 0 ? uint32_t(random()) & 0x00FFFFFFu : uint32_t(random());
            u[size_t(i)] = between(-3 << 16, (width + 3) << 16);
            v[size_t(i)] = between(-3 << 16, (height + 3) << 16);
            seen[size_t(i)] = seenOneIn != 0 && between(1, seenOneIn) == 1;
        }
        const std::vector<uint32_t> before = reference;
        std::vector<uint32_t> fast = reference;

        BlendPoints(reference.data(), face, count, u.data(), v.data(), seen.get());
        const int32_t done = BlendPointsAvx2(fast.data(), face, count, u.data(), v.data(), seen.get());
        ASSERT_EQ(done, width < 2 ? 0 : count / 8 * 8);
        BlendPoints(fast.data() + done, face, count - done, u.data() + done, v.data() + done, seen.get() + done);
        ASSERT_EQ(fast, reference) << "trial " << trial << " face " << width << "x" << height;
        for (int32_t i = 0; i < count; ++i) {
            if (!seen[size_t(i)]) {
                ASSERT_EQ(reference[size_t(i)], before[size_t(i)]) << "trial " << trial;
            }
        }
    }
}

#endif

TEST(BlendRow, SamplesAndBlendsAsWorkedOut) {
    // Two by two: the middle of the four weighs each a quarter; an edge point keeps to the face.
    const uint32_t pixels[4] = {0x80000000u, 0x80000400u, 0x80080000u, 0x80000010u};
    const FacePixels face{pixels, 2, 2};
    EXPECT_EQ(SampleFace(face, 1 << 15, 1 << 15), 0x80020104u);
    EXPECT_EQ(SampleFace(face, 5 << 16, -(3 << 16)), 0x80000400u);
    EXPECT_EQ(BlendOver(0x00123456u, 0x80020104u), 0xFF020104u);
    EXPECT_EQ(BlendOver(0xFF000000u | 0x00FF00FFu, 0x80000000u), 0xFF7F007Fu);
}

}  // namespace
