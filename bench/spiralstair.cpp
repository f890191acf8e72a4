// BuildMesh of a spiral stair: at its defaults, at 100 and 10,000 risers, and with 16 segments
// per tread and both 32-sided railings (plus stringers, pole and mapping).
#include <benchmark/benchmark.h>

#include "spiralstair.h"

namespace {
SpiralStair* MakeStair(int risers, bool everything) {
    auto* stair = new SpiralStair;
    if (risers != 12) {
        stair->pblock->SetValue(SP_STEPCOUNT, 0, risers);
        stair->pblock->SetValue(SP_REVOLUTIONS, 0, risers / 16.0f);
    }
    if (everything) {
        for (int p : {SP_GENSTRINGERS, SP_GENINSIDERAIL, SP_GENOUTSIDERAIL, SP_GENCENTERPOLE, SP_GENMAPPING,
                      SP_STEPSEGMENTS_X})
            stair->pblock->SetValue(p, 0, 1);
        stair->pblock->SetValue(SP_STEPSEGMENTS, 0, 16);
        stair->pblock->SetValue(SP_RAILINGSEGMENTS, 0, 32);
    }
    return stair;
}

void BuildMesh(benchmark::State& state) {
    SpiralStair* stair = MakeStair(static_cast<int>(state.range(0)), state.range(1) != 0);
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
