/*
 * Times StretchMod's deformer on a million random points and reports points per second. Each
 * iteration fetches the deformer and maps source into target, so the input stays unchanged and
 * needs no restoring. The benchmark's argument is the axis setting, run at 0 and 2.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "pluginexports.h"
#include "stretchmod.h"

namespace {

constexpr int kPoints = 1000000;

// The fixed seed repeats the same points on every run. A draw of 0.25 on a side from -50 to 50
// gives -50 + 0.25 * 100 = -25.
std::vector<Point3> Cloud(const Box3& box) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<Point3> points(kPoints);
    Point3 size = box.Width();
    for (Point3& p : points)
        p = box.pmin + Point3(u(random) * size.x, u(random) * size.y, u(random) * size.z);
    return points;
}

// One evaluation as the host runs it: the deformer is provided, then every point is mapped.
void StretchPoints(benchmark::State& state) {
    DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    auto* mod = new StretchMod();
    mod->pblock->SetValue(kStretch, 0, 0.5f);
    mod->pblock->SetValue(kAmplify, 0, 1.0f);
    mod->pblock->SetValue(kAxis, 0, static_cast<int>(state.range(0)));
    mod->pblock->SetValue(kLimitEffect, 0, 1);
    // The limits span 40 of the box's 100 units, so points fall both between and beyond them.
    mod->pblock->SetValue(kLowerLimit, 0, -20.0f);
    mod->pblock->SetValue(kUpperLimit, 0, 20.0f);
    Box3 box(Point3(-50, -50, -50), Point3(50, 50, 50));
    std::vector<Point3> source = Cloud(box), target(kPoints);
    ModContext mc(nullptr, &box);
    Matrix3 tm = TransMatrix(Point3(1, 2, 3)), inverse = Inverse(tm);
    for (auto _ : state) {
        Deformer& deformer = mod->ProvideDeformer(0, mc, tm, inverse);
        for (int i = 0; i < kPoints; ++i) target[i] = deformer.MapPoint(i, source[i]);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    mod->DeleteThis();
}

}  // namespace

BENCHMARK(StretchPoints)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
