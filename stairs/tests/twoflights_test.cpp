// What the stairs of two flights (L-type and U-type) build alike, run on each class through its
// own parameter indices.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "ltypestair.h"
#include "meshcheck.h"
#include "ownedstair.h"
#include "straightstair.h"
#include "utypestair.h"

namespace {
// Where each class keeps its layout, and the layouts its mesh grid runs through: the second leg,
// the turns of the second flight, the offsets and the sides of a pair of handrails.
template <class Stair>
struct Layout;
template <>
struct Layout<LTypeStair> {
    static constexpr int length = LT_LENGTH, length2 = LT_LENGTH2, upperOffset = LT_UPPEROFFSET;
    static constexpr float gridLength2 = 60.0f;
    static constexpr int turns = 5;
    static void SetTurn(OwnedStair<LTypeStair>& st, int k) {
        const float angles[turns] = {90.0f, 45.0f, 10.0f, -30.0f, -90.0f};
        st.Set(LT_ANGLE, angles[k]);
    }
    static constexpr float offsets[] = {0.0f, 15.0f};
    static constexpr int pairSides = 6;
};
template <>
struct Layout<UTypeStair> {
    static constexpr int length = UT_LENGTH, length2 = UT_LENGTH2, upperOffset = UT_UPPEROFFSET;
    static constexpr float gridLength2 = 100.0f;
    // The direction: 0 left, 1 right.
    static constexpr int turns = 2;
    static void SetTurn(OwnedStair<UTypeStair>& st, int k) { st.Set(UT_DIRECTION, k); }
    static constexpr float offsets[] = {0.0f, 20.0f};
    static constexpr int pairSides = 5;
};

template <class Stair>
class TwoFlights : public testing::Test {
protected:
    // A stair owned by the test, without a scene, with legs of 100 and 60.
    struct Owned : OwnedStair<Stair> {
        Owned() : OwnedStair<Stair>(Layout<Stair>::length, 100.0f, Layout<Stair>::length2, 60.0f) {}
        std::string Faults() {
            this->s->BuildMesh(0);
            std::ostringstream out;
            for (const std::string& f : CheckMeshParts(this->s->mesh, this->s->partTable, false)) out << f << "; ";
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
// Every combination of step type, turn of the second flight, offset, carriage, stringers,
// handrails and mapping gives parts counted as written, closed, oriented and finite.
TYPED_TEST(TwoFlights, EveryPartOfTheGridIsClosedAndCountedAsWritten) {
    using L = Layout<TypeParam>;
    const StairParamIndices& x = TypeParam::indices;
    int built = 0;
    for (int stepType = 0; stepType < 3; ++stepType)
        for (int turn = 0; turn < L::turns; ++turn)
            for (float offset : L::offsets)
                for (int carriage = 0; carriage < 3; ++carriage)
                    for (int stringers = 0; stringers < 2; ++stringers)
                        for (int rails = 0; rails < 4; ++rails)
                            for (int mapping = 0; mapping < 2; ++mapping)
                                for (int risers : {4, 13}) {
                                    OwnedStair<TypeParam> st(L::length, 100.0f, L::length2, L::gridLength2);
                                    st.Set(x.stepType, stepType);
                                    L::SetTurn(st, turn);
                                    st.Set(L::upperOffset, offset);
                                    st.Set(x.genCarriage, carriage > 0 ? 1 : 0);
                                    st.Set(x.spacing.count, carriage == 2 ? 3 : 1);
                                    st.Set(x.spacing.spacing, 12.0f);
                                    st.Set(x.genStringers, stringers);
                                    st.Set(x.genInsideRail, rails & 1);
                                    st.Set(x.genOutsideRail, rails >> 1);
                                    st.Set(x.railingSegments, rails == 3 ? L::pairSides : 3);
                                    st.Set(x.genMapping, mapping);
                                    st.Set(x.stepCount, risers);
                                    Mesh& mesh = st.Build();
                                    const std::vector<std::string> faults =
                                        CheckMeshParts(mesh, st.s->partTable, mapping != 0);
                                    EXPECT_TRUE(faults.empty())
                                        << "type " << stepType << " turn " << turn << " offset " << offset
                                        << " carriage " << carriage << " stringers " << stringers << " rails "
                                        << rails << " mapping " << mapping << " risers " << risers << ": "
                                        << Faults(faults);
                                    ++built;
                                }
    EXPECT_EQ(built, 3 * L::turns * 2 * 3 * 2 * 4 * 2 * 2);
}
}  // namespace
