// BuildMesh of a straight stair: at its defaults (12 risers, treads and carriage), at 100 and at
// 10,000 risers, and with every part on (carriage, stringers, both railings, mapping).
#include <benchmark/benchmark.h>

#include "straightstair.h"

namespace {
StraightStair* MakeStair(int risers, bool everything) {
    auto* stair = new StraightStair;
    stair->pblock->SetValue(PB_LENGTH, 0, 10.0f * risers);
    if (risers != 12) stair->pblock->SetValue(PB_STEPCOUNT, 0, risers);
    if (everything) {
        for (int p : {PB_GENSTRINGERS, PB_GENINSIDERAIL, PB_GENOUTSIDERAIL, PB_GENMAPPING})
            stair->pblock->SetValue(p, 0, 1);
        stair->pblock->SetValue(PB_RAILINGSEGMENTS, 0, 8);
    }
    return stair;
}

void BuildMesh(benchmark::State& state) {
    StraightStair* stair = MakeStair(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        stair->BuildMesh(0);
        benchmark::DoNotOptimize(stair->mesh.faces.data());
    }
    state.counters["faces"] = stair->mesh.getNumFaces();
    stair->DeleteMe();
}
}  // namespace

BENCHMARK(BuildMesh)->Args({12, 0})->Args({100, 0})->Args({10000, 0})->Args({12, 1})->Args({10000, 1});
BENCHMARK_MAIN();
