// Every parameter of every stair class at the extremes a scene or a script can store, alone and
// with every other length tiny: the mesh holds finite vertices and texture coordinates only.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ltypestair.h"
#include "ownedstair.h"
#include "spiralstair.h"
#include "straightstair.h"
#include "utypestair.h"

namespace {

// The first vertex or texture vertex that is not finite, with the part that holds it.
bool AllFinite(const Mesh& mesh, const std::vector<PartRange>& parts, std::string& where) {
    auto partOf = [&](int index, bool texture) {
        for (size_t k = 0; k < parts.size(); ++k) {
            const int first = texture ? parts[k].start.tvert : parts[k].start.vert;
            const int count = texture ? parts[k].counts.tverts : parts[k].counts.verts;
            if (index >= first && index < first + count) return " of part " + std::to_string(k);
        }
        return std::string();
    };
    for (size_t i = 0; i < mesh.verts.size(); ++i) {
        const Point3& p = mesh.verts[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            where = "vertex " + std::to_string(i) + partOf(static_cast<int>(i), false);
            return false;
        }
    }
    for (size_t i = 0; i < mesh.tVerts.size(); ++i) {
        const UVVert& p = mesh.tVerts[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            where = "texture vertex " + std::to_string(i) + partOf(static_cast<int>(i), true);
            return false;
        }
    }
    return true;
}

const float extremes[] = {3e38f, 1e30f, 1e-38f, -3e38f, std::numeric_limits<float>::quiet_NaN()};

// Every part on (and the class's own, extra), with mapping, for each step type and both
// directions where there are two (direction, when not -1).
template <class Stair>
void EveryFloatAtTheExtremes(int direction, int extra) {
    const StairParamIndices& x = Stair::indices;
    const OwnedStair<Stair> probe;
    const int count = probe.s->pblock->NumParams();
    for (int turn = 0; turn < (direction >= 0 ? 2 : 1); ++turn)
        for (int tiny = 0; tiny < 2; ++tiny)
            for (int stepType = 0; stepType < 3; ++stepType)
                for (int i = 0; i < count; ++i) {
                    if (probe.s->pblock->GetParameterType(i) != TYPE_FLOAT) continue;
                    for (float value : extremes) {
                        OwnedStair<Stair> st;
                        for (int on :
                             {x.genMapping, x.genStringers, x.genCarriage, x.genInsideRail, x.genOutsideRail, extra})
                            if (on >= 0) st.Set(on, 1);
                        st.Set(x.stepType, stepType);
                        if (direction >= 0) st.Set(direction, turn);
                        if (tiny)
                            for (int j = 0; j < count; ++j)
                                if (st.s->pblock->GetParameterType(j) == TYPE_FLOAT) st.Set(j, 1e-38f);
                        st.Set(i, value);
                        Mesh& mesh = st.Build();
                        std::string where;
                        EXPECT_TRUE(AllFinite(mesh, st.s->partTable, where))
                            << "parameter " << i << " = " << value << ", step type " << stepType << ", turn " << turn
                            << (tiny ? ", the rest tiny: " : ": ") << where;
                        EXPECT_EQ(mesh.CountBadIndices(), 0) << "parameter " << i << " = " << value;
                    }
                }
}

TEST(StairExtremeValues, StraightStair) {
    EveryFloatAtTheExtremes<StraightStair>(-1, -1);
}
TEST(StairExtremeValues, LTypeStair) {
    EveryFloatAtTheExtremes<LTypeStair>(-1, -1);
}
TEST(StairExtremeValues, UTypeStair) {
    EveryFloatAtTheExtremes<UTypeStair>(UT_DIRECTION, -1);
}
TEST(StairExtremeValues, SpiralStair) {
    EveryFloatAtTheExtremes<SpiralStair>(SP_DIRECTION, SP_GENCENTERPOLE);
}

}  // namespace
