/*
 * Checks how a camera's field of view answers at different times, depending on whether animate
 * mode was on when it was set.
 */
#include "cameraobject.h"

#include <gtest/gtest.h>

#include "animate.h"

namespace {

class CameraFieldOfView : public testing::Test {
protected:
    // The mode is global, so it is switched off on both sides of each test.
    void SetUp() override { AnimateOff(); }
    void TearDown() override { AnimateOff(); }
    CameraObject camera;
};

TEST_F(CameraFieldOfView, WithoutAnimationOneValueHoldsAtEveryTime) {
    camera.SetFOV(300, 1.0f);
    EXPECT_EQ(camera.NumFOVKeys(), 0);
    for (TimeValue t : {-100, 0, 300, 10000}) EXPECT_FLOAT_EQ(camera.GetFOV(t), 1.0f);
}

TEST_F(CameraFieldOfView, AnimatingMakesKeysInterpolatedBetweenAndHeldOutside) {
    camera.SetFOV(0, 0.5f);
    AnimateOn();
    camera.SetFOV(0, 0.6f);  // at 0 the value moves, no key
    EXPECT_EQ(camera.NumFOVKeys(), 0);
    camera.SetFOV(1000, 1.6f);
    // The first key away from 0 also makes one at 0, which keeps the old 0.6.
    EXPECT_EQ(camera.NumFOVKeys(), 2);
    struct Case {
        TimeValue t;
        float fov;
    };
    for (const Case& c : {Case{-50, 0.6f}, Case{0, 0.6f}, Case{500, 1.1f}, Case{1000, 1.6f}, Case{2000, 1.6f}})
        EXPECT_FLOAT_EQ(camera.GetFOV(c.t), c.fov) << c.t;
    camera.SetFOV(1000, 1.2f);  // replaces the key
    EXPECT_EQ(camera.NumFOVKeys(), 2);
    EXPECT_FLOAT_EQ(camera.GetFOV(1000), 1.2f);
}

TEST_F(CameraFieldOfView, SettingWithAnimationOffMovesEveryKey) {
    AnimateOn();
    camera.SetFOV(1000, 1.0f);
    AnimateOff();
    camera.SetFOV(1000, 1.5f);
    EXPECT_FLOAT_EQ(camera.GetFOV(1000), 1.5f);
    // Going from 1.0 to 1.5 shifts both keys by 0.5, so the key at 0 leaves its default too.
    EXPECT_FLOAT_EQ(camera.GetFOV(0), 0.7853982f + 0.5f);
}

}  // namespace
