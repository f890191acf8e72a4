// BuildMesh of the spiral, L-type and U-type stairs: at their defaults, at 100 and 10,000 risers,
// and with every part on; the spiral's full case has 16 segments per tread and 32-sided railings.
// The spiral also over growing counts of risers, whose time grows linearly.
#include <benchmark/benchmark.h>

#include "ltypestair.h"
#include "spiralstair.h"
#include "utypestair.h"

namespace {
template <class Stair>
void Run(benchmark::State& state, Stair* stair) {
    // Built once first: the times are those of rebuilding, not of the first touch of the mesh's memory.
    stair->BuildMesh(0);
    for (auto _ : state) {
        stair->BuildMesh(0);
        benchmark::DoNotOptimize(stair->mesh.faces.data());
    }
    state.counters["faces"] = stair->mesh.getNumFaces();
    stair->DeleteMe();
}

void Spiral(benchmark::State& state) {
    const int risers = static_cast<int>(state.range(0));
    auto* stair = new SpiralStair;
    if (risers != 12) {
        stair->pblock->SetValue(SP_STEPCOUNT, 0, risers);
        stair->pblock->SetValue(SP_REVOLUTIONS, 0, risers / 16.0f);
    }
    if (state.range(1)) {
        for (int p : {SP_GENSTRINGERS, SP_GENINSIDERAIL, SP_GENOUTSIDERAIL, SP_GENCENTERPOLE, SP_GENMAPPING,
                      SP_STEPSEGMENTS_X})
            stair->pblock->SetValue(p, 0, 1);
        stair->pblock->SetValue(SP_STEPSEGMENTS, 0, 16);
        stair->pblock->SetValue(SP_RAILINGSEGMENTS, 0, 32);
    }
    state.SetComplexityN(risers);
    Run(state, stair);
}

// The L- and U-type blocks share these indices' meaning, each in its own enum.
template <class Stair, int Length, int Length2, int Count, int Stringers, int Left, int Right, int Mapping, int Segments>
void TwoFlights(benchmark::State& state) {
    const int risers = static_cast<int>(state.range(0));
    auto* stair = new Stair;
    stair->pblock->SetValue(Length, 0, 5.0f * risers);
    stair->pblock->SetValue(Length2, 0, 5.0f * risers);
    if (risers != 12) stair->pblock->SetValue(Count, 0, risers);
    if (state.range(1)) {
        for (int p : {Stringers, Left, Right, Mapping}) stair->pblock->SetValue(p, 0, 1);
        stair->pblock->SetValue(Segments, 0, 8);
    }
    Run(state, stair);
}
void LType(benchmark::State& state) {
    TwoFlights<LTypeStair, LT_LENGTH, LT_LENGTH2, LT_STEPCOUNT, LT_GENSTRINGERS, LT_GENINSIDERAIL, LT_GENOUTSIDERAIL,
               LT_GENMAPPING, LT_RAILINGSEGMENTS>(state);
}
void UType(benchmark::State& state) {
    TwoFlights<UTypeStair, UT_LENGTH, UT_LENGTH2, UT_STEPCOUNT, UT_GENSTRINGERS, UT_GENINSIDERAIL, UT_GENOUTSIDERAIL,
               UT_GENMAPPING, UT_RAILINGSEGMENTS>(state);
}
}  // namespace

BENCHMARK(Spiral)->Args({12, 0})->Args({100, 0})->Args({10000, 0})->Args({12, 1})->Args({10000, 1});
// The spiral's time grows linearly with its risers, with no parts and with every part (whose
// 4,000 risers make 10 million faces, near the most a stair may have).
BENCHMARK(Spiral)->Name("SpiralRisers")->ArgsProduct({{1000, 2000, 4000, 8000}, {0}})->Complexity(benchmark::oN);
BENCHMARK(Spiral)->Name("SpiralRisersEveryPart")->ArgsProduct({{500, 1000, 2000, 4000}, {1}})->Complexity(benchmark::oN);
BENCHMARK(LType)->Args({12, 0})->Args({100, 0})->Args({10000, 0})->Args({12, 1})->Args({10000, 1});
BENCHMARK(UType)->Args({12, 0})->Args({100, 0})->Args({10000, 0})->Args({12, 1})->Args({10000, 1});
BENCHMARK_MAIN();
