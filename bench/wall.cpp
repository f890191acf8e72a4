// Rebuild of a straight wall of 10, 50 and 200 sections with 0, 10 and 50 window openings, of one
// long section with 1 to 40 windows (the time should grow linearly with them: the openings of a
// section are cut in one difference), of the room of four jointed walls, and of a zigzag of 200
// jointed sections.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "wall_object.h"

namespace {

void fillWall(WallObject& wall, int sections, int openings) {
    for (int i = 0; i <= sections; ++i) wall.AddPoint(Point3(100.0f * i, 0, 0));
    for (int i = 0; i < sections; ++i) wall.AddSection(i, i + 1);
    wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    // Windows spread evenly, each well inside one section.
    const int perSection = (openings + sections - 1) / std::max(sections, 1);
    const Matrix3 tm(Point3(1, 0, 0), Point3(0, 0, 1), Point3(0, -1, 0), Point3(0, 0, 0));
    for (int k = 0; k < openings; ++k) {
        const int section = k / std::max(perSection, 1);
        const float slot = 100.0f / perSection;
        const float x = 100.0f * section + slot * (k % perSection) + 0.25f * slot;
        const Box3 window(Point3(x, 30, 0), Point3(x + 0.5f * slot, 70, 1));
        wall.WallCommand(WallCmdSetOpening, k, &window, tm);
    }
}

void WallRebuild(benchmark::State& state) {
    WallObject wall;
    fillWall(wall, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
        benchmark::DoNotOptimize(wall.mesh.getNumFaces());
    }
    state.counters["faces"] = wall.mesh.getNumFaces();
}

BENCHMARK(WallRebuild)->ArgsProduct({{10, 50, 200}, {0, 10, 50}})->Unit(benchmark::kMillisecond);

void WindowsInOneSection(benchmark::State& state) {
    const int windows = static_cast<int>(state.range(0));
    WallObject wall;
    wall.AddPoint(Point3(0, 0, 0));
    wall.AddPoint(Point3(100.0f * windows, 0, 0));
    wall.AddSection(0, 1);
    wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    const Matrix3 tm(Point3(1, 0, 0), Point3(0, 0, 1), Point3(0, -1, 0), Point3(0, 0, 0));
    for (int k = 0; k < windows; ++k) {
        const Box3 window(Point3(100.0f * k + 30, 30, 0), Point3(100.0f * k + 70, 70, 1));
        wall.WallCommand(WallCmdSetOpening, k, &window, tm);
    }
    for (auto _ : state) {
        wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
        benchmark::DoNotOptimize(wall.mesh.getNumFaces());
    }
    state.SetComplexityN(windows);
    state.counters["faces"] = wall.mesh.getNumFaces();
}

BENCHMARK(WindowsInOneSection)->RangeMultiplier(2)->Range(1, 40)->Arg(20)->Complexity()->Unit(benchmark::kMillisecond);

// A chain of points joined section by section, so every inner point carries a corner.
void JointedRebuild(benchmark::State& state, const std::vector<Point3>& points, bool closed) {
    WallObject wall;
    for (const Point3& p : points) wall.AddPoint(p);
    wall.paramBlock->SetValue(WallParamWidth, 0, 10.0f);
    wall.paramBlock->SetValue(WallParamHeight, 0, 250.0f);
    wall.BuildSectionsFromPoints(closed);
    for (auto _ : state) {
        wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
        benchmark::DoNotOptimize(wall.mesh.getNumFaces());
    }
    state.counters["joints"] = static_cast<double>(wall.joints.size());
}

void RoomRebuild(benchmark::State& state) {
    JointedRebuild(state, {Point3(0, 0, 0), Point3(400, 0, 0), Point3(400, 300, 0), Point3(0, 300, 0)}, true);
}

void ZigzagRebuild(benchmark::State& state) {
    std::vector<Point3> points;
    for (int i = 0; i <= 200; ++i) points.emplace_back(100.0f * i, i % 2 ? 60.0f : 0.0f, 0.0f);
    JointedRebuild(state, points, false);
}

BENCHMARK(RoomRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(ZigzagRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
