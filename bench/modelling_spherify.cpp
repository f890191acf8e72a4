/*
 * Times SpherifyMod's ModifyObject on a mesh of a million random points and reports points per
 * second. The modifier, mesh and context are built once and reused; only the vertices are
 * refilled, off the clock, before each call.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "simpleobject.h"
#include "pluginexports.h"
#include "spherifymod.h"

namespace {

constexpr int kPoints = 1000000;

// One evaluation as the host runs it, on a mesh restored to its points before each.
void SpherifyPoints(benchmark::State& state) {
    DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    auto* mod = new SpherifyMod();
    mod->pblock->SetValue(0, 0, 50.0f);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> u(-50, 50);
    std::vector<Point3> source(kPoints);
    for (Point3& p : source) p = Point3(u(random), u(random), u(random) * 0.5f);
    TriObject* tri = CreateNewTriObject();
    tri->mesh.setNumVerts(kPoints);
    // Bounds the cloud above, whose z is halved from -50..50 to -25..25.
    Box3 box(Point3(-50, -50, -25), Point3(50, 50, 25));
    Matrix3 tm = TransMatrix(Point3(1, 2, 3));
    ModContext mc(&tm, &box);
    ObjectState os(tri);
    for (auto _ : state) {
        state.PauseTiming();
        // ModifyObject works on these vertices in place, so without the copy a pass would start
        // from the last one's result.
        tri->mesh.verts = source;
        state.ResumeTiming();
        mod->ModifyObject(0, mc, &os, nullptr);
        benchmark::DoNotOptimize(tri->mesh.verts.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    tri->DeleteThis();
    mod->DeleteThis();
}

}  // namespace

BENCHMARK(SpherifyPoints)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
