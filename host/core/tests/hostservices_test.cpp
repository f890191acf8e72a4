/*
 * Checks three small host services: a master scale that ignores zero, a count of custom control
 * initialisations, and the mesh cache of SimpleObject.
 */
#include <gtest/gtest.h>

#include "controldrivers.h"
#include "customcontrols.h"
#include "masterscale.h"
#include "simpleobject.h"

TEST(MasterScale, SettableAndNeverZero) {
    EXPECT_EQ(GetMasterScale(UnitsInches), 1.0);
    SetMasterScale(2.54);
    EXPECT_EQ(GetMasterScale(UnitsInches), 2.54);
    SetMasterScale(0.0);
    EXPECT_EQ(GetMasterScale(UnitsInches), 2.54);
}

TEST(CustomControls, InitialisationIsCounted) {
    // Compared with a starting value because earlier calls in the same process may have raised the
    // count.
    int before = CustomControlsInitCount();
    InitCustomControls(nullptr);
    EXPECT_EQ(CustomControlsInitCount(), before + 1);
}

namespace {
class CountingObject : public SimpleObject {
public:
    int builds = 0;
    void BuildMesh(TimeValue) override {
        ++builds;
        // Narrows the interval that UpdateMesh has just set to forever, so 4800 still uses the
        // first mesh and 4801 does not.
        ivalid &= Interval(0, 4800);
    }
};
}  // namespace

TEST(SimpleObject, BuildsOnlyWhenTheMeshIsOutOfDate) {
    CountingObject o;
    o.UpdateMesh(100);
    o.UpdateMesh(4800);
    EXPECT_EQ(o.builds, 1);
    o.UpdateMesh(4801);
    EXPECT_EQ(o.builds, 2);
    o.ivalid = NeverInterval;
    o.UpdateMesh(4801);
    EXPECT_EQ(o.builds, 3);
}
