// What the stairs of two flights (L-type and U-type) build alike, run on each class through its
// own parameter indices.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "ltypestair.h"
#include "meshcheck.h"
#include "straightstair.h"
#include "utypestair.h"

namespace {
template <class Stair>
struct Legs;
template <>
struct Legs<LTypeStair> {
    static constexpr int length = LT_LENGTH, length2 = LT_LENGTH2;
};
template <>
struct Legs<UTypeStair> {
    static constexpr int length = UT_LENGTH, length2 = UT_LENGTH2;
};

template <class Stair>
class TwoFlights : public testing::Test {
protected:
    // A stair owned by the test, without a scene, with legs of 100 and 60.
    struct Owned {
        Stair* s = new Stair;
        Owned() {
            s->pblock->SetValue(Legs<Stair>::length, 0, 100.0f);
            s->pblock->SetValue(Legs<Stair>::length2, 0, 60.0f);
        }
        ~Owned() { s->DeleteMe(); }
        void Set(int i, int v) { s->pblock->SetValue(i, 0, v); }
        void Set(int i, float v) { s->pblock->SetValue(i, 0, v); }
        std::string Faults() {
            s->BuildMesh(0);
            std::ostringstream out;
            for (const std::string& f : CheckMeshParts(s->mesh, s->partTable, false)) out << f << "; ";
            return out.str();
        }
    };
};

using TwoFlightClasses = testing::Types<LTypeStair, UTypeStair>;
TYPED_TEST_SUITE(TwoFlights, TwoFlightClasses);

// Counts are bounded, so huge stored values (a damaged scene) cannot overflow the mesh sizes: the
// risers stop at 99,999, the railing sides at 32, the carriages at 100, and the mesh stays whole.
TYPED_TEST(TwoFlights, HugeCountsAreBounded) {
    const StairParamIndices& x = TypeParam::indices;
    typename TestFixture::Owned st;
    st.Set(x.genCarriage, 0);
    st.Set(x.stepCount, 2000000000);
    st.Set(x.railingSegments, 2000000000);
    st.Set(x.genInsideRail, 1);
    st.Set(x.stepHeightType, 1);
    st.Set(x.stepHeight, std::nanf(""));
    EXPECT_EQ(st.Faults(), "");
    EXPECT_EQ(st.s->railCache.lowerRisers + st.s->railCache.upperRisers, MaxRiserCount);
    EXPECT_EQ(st.s->mesh.CountBadIndices(), 0);

    typename TestFixture::Owned beams;
    beams.Set(x.spacing.count, 2000000000);
    beams.Set(x.railingSegments, -7);
    beams.Set(x.genOutsideRail, 1);
    EXPECT_EQ(beams.Faults(), "");
    EXPECT_EQ(beams.s->partTable.at(1).counts.faces % MaxCarriageCount, 0);
}
}  // namespace
