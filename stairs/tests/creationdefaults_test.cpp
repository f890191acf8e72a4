/*
 * Checks that creation defaults given in inches are divided by the master scale exactly once,
 * whichever way a stair or a reset first needs them. One test works on a separate CreationDefaults
 * object, the others go through the class descriptors. The master scale and the class states are
 * shared by the whole process, so each test sets the scale it relies on.
 */
#include <gtest/gtest.h>

#include "creationdefaults.h"
#include "ltypestair.h"
#include "masterscale.h"
#include "spiralstair.h"
#include "straightstair.h"
#include "utypestair.h"

TEST(CreationDefaults, FirstStairBeforeAnyResetScalesOnce) {
    // As if no other test had made a stair of the class before.
    StraightStair::state.defaults.Restart();
    ASSERT_FALSE(StraightStair::state.defaults.Scaled());
    EXPECT_EQ(StraightStair::state.defaults.GetFloat(StraightStairStepWidth), 39.0f);
    SetMasterScale(2.0);
    // The second stair would bring 19.5 down to 9.75 if scaling were repeated.
    for (int i = 0; i < 2; ++i)
        static_cast<Animatable*>(straightStairDesc.CreateInstanceForHost(FALSE))->DeleteThis();
    EXPECT_EQ(StraightStair::state.defaults.GetFloat(StraightStairStepWidth), 19.5f);
    // A reset starts again from the inch values.
    straightStairDesc.ResetClassDefaults(FALSE);
    EXPECT_EQ(StraightStair::state.defaults.GetFloat(StraightStairStepWidth), 19.5f);
}

TEST(CreationDefaults, OnlyDistancesAreScaledAndOnlyOnce) {
    SetMasterScale(2.0);
    CreationDefaults d({{0, DefaultKind::Integer, 12}, {1, DefaultKind::Float, 3}, {2, DefaultKind::Distance, 39}});
    EXPECT_FALSE(d.Scaled());
    EXPECT_EQ(d.GetFloat(2), 39.0f);
    d.ScaleOnce();
    d.ScaleOnce();
    EXPECT_TRUE(d.Scaled());
    EXPECT_EQ(d.GetFloat(2), 19.5f);
    EXPECT_EQ(d.GetInt(0), 12);
    EXPECT_EQ(d.GetFloat(1), 3.0f);

    // Values stored after editing are system units already.
    d.SetFloat(2, 10.0f);
    d.ScaleOnce();
    EXPECT_EQ(d.GetFloat(2), 10.0f);

    // A reset starts again from the inch values.
    SetMasterScale(4.0);
    d.Reset();
    // Reset applies the current scale by itself: 39 / 4 = 9.75, with no call to ScaleOnce.
    EXPECT_EQ(d.GetFloat(2), 9.75f);
    // An index without an entry reads as zero.
    EXPECT_EQ(d.GetFloat(7), 0.0f);
}

namespace {
// One row per stair class; the step width has its own index in each class's block.
struct StairClass {
    const char* name;
    PluginClassDescriptor* descriptor;
    StairClassState* state;
    int stepWidth;
};
}

TEST(CreationDefaults, ResetThenNewStairGivesTheStepWidthInSystemUnits) {
    const StairClass classes[] = {
        {"spiral", &spiralStairDesc, &SpiralStair::state, SpiralStairStepWidth},
        {"straight", &straightStairDesc, &StraightStair::state, StraightStairStepWidth},
        {"L-type", &lTypeStairDesc, &LTypeStair::state, LTypeStairStepWidth},
        {"U-type", &uTypeStairDesc, &UTypeStair::state, UTypeStairStepWidth},
    };
    SetMasterScale(2.54);
    for (const StairClass& c : classes) {
        // Pretends that a creation is under way, so the test can see the reset end it.
        c.state->creationPhase = 2;
        c.descriptor->ResetClassDefaults(FALSE);
        // A second reset must start from inches again, not divide the scaled value.
        c.descriptor->ResetClassDefaults(FALSE);
        EXPECT_EQ(c.state->creationPhase, 0) << c.name;
        static_cast<Animatable*>(c.descriptor->CreateInstanceForHost(FALSE))->DeleteThis();
        // Divided in double and then narrowed, because the comparison is exact.
        EXPECT_EQ(c.state->defaults.GetFloat(c.stepWidth), static_cast<float>(39.0 / 2.54)) << c.name;
    }
}
