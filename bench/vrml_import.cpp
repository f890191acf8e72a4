// Whole imports, read and built, beside Coin3D reading the same file alone: "x_coin" is our
// import's speed in multiples of Coin's read (medians of five rounds each), "peak_MB" and
// "coin_peak_MB" the heap each needs at its peak. Grids of 100 to 600 quads a side as one indexed
// face set and 250 to 8,000 small shapes, in VRML 1.0 and VRML 2.0, whose time grows linearly with
// their faces and shapes; one non-convex polygon of 20,000 corners cut by ear clipping; and files
// of many names, without white space and chains of inline files, whose time grows linearly.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "coinpeer.h"
#include "generatedvrml.h"
#include "importer.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "peakmemory.h"
#include "resload.h"
#include "sceneimport.h"
#include "windows.h"

namespace {

std::string StarFile(int corners) {
    std::string points, indices;
    char number[96];
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * M_PI * i / corners, r = i % 2 ? 1.0 : 2.0;
        std::snprintf(number, sizeof number, "%.6f %.6f 0,\n", r * std::cos(a), r * std::sin(a));
        points += number;
        indices += std::to_string(i) + ",";
    }
    return "#VRML V1.0 ascii\nSeparator {\nShapeHints { faceType UNKNOWN_FACE_TYPE }\nCoordinate3 { point [\n" +
           points + "] }\nIndexedFaceSet { coordIndex [" + indices + " -1] }\n}\n";
}

// Files whose import once grew with the square of their size, for n nodes: n distinct DEF names,
// n groups sharing four names, and VRML 2.0 without white space between its tokens.
std::string DefNamesFile(int n, int names) {
    std::string text = "#VRML V1.0 ascii\nSeparator {\n";
    for (int i = 0; i < n; ++i)
        text += "DEF Part" + std::to_string(names > 0 ? i % names : i) + " Separator { Info { } }\n";
    return text + "}\n";
}

// This run's own folder, so that two runs at once do not take each other's files.
const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vrml_import_bench" + std::to_string(getpid()));
    return folder;
}

bool ImportOnce(const std::string& path, Interface* ip) {
    WorldReaderImporter importer;
    ImportSceneInterface import(ip);
    return importer.ImportScene(path.c_str(), &import, ip, TRUE) != 0;
}

void ImportFile(benchmark::State& state, const std::string& content, const char* name, bool beside = false) {
    SetModuleInstance(GetModuleHandle(nullptr));
    std::filesystem::create_directories(Scratch());
    const std::string path = (Scratch() / name).string();
    std::ofstream(path, std::ios::binary) << content;
    Interface* ip = GetCOREInterface();
    KvtCoordinatesOption = 0;
    ResetSceneOption = 1;
    for (auto _ : state) {
        if (!ImportOnce(path, ip)) state.SkipWithError("import failed");
    }
    if (beside) {
        const double ours = MedianSeconds([&] { ImportOnce(path, ip); });
        const double coin = MedianSeconds([&] {
            if (!CoinRead(path)) state.SkipWithError("Coin refused the file");
        });
        state.counters["x_coin"] = coin / ours;
        standin::ResetScene(ip);
        state.counters["peak_MB"] = peakmemory::PeakOf([&] { ImportOnce(path, ip); }) / 1e6;
        standin::ResetScene(ip);
        state.counters["coin_peak_MB"] = peakmemory::PeakOf([&] { CoinRead(path); }) / 1e6;
    }
    standin::ResetScene(ip);
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(content.size()));
    std::filesystem::remove(path);
    std::error_code stillUsed;
    std::filesystem::remove(Scratch(), stillUsed);
}

void BM_ImportDefNames(benchmark::State& s) {
    ImportFile(s, DefNamesFile(int(s.range(0)), 0), "vrml_import_names.wrl");
}
void BM_ImportSharedNames(benchmark::State& s) {
    ImportFile(s, DefNamesFile(int(s.range(0)), 4), "vrml_import_shared.wrl");
}
void BM_ImportNoWhiteSpace(benchmark::State& s) {
    ImportFile(s, NoWhiteSpaceFile(int(s.range(0))), "vrml_import_dense.wrl");
}
// A chain of n inline files, each naming the next.
void BM_ImportInlineChain(benchmark::State& s) {
    const int n = int(s.range(0));
    const std::filesystem::path folder = Scratch() / "vrml_import_chain";
    std::filesystem::create_directories(folder);
    for (int i = 1; i < n; ++i)
        std::ofstream(folder / ("part" + std::to_string(i) + ".wrl"))
            << "#VRML V1.0 ascii\nWWWInline { name \"part" << i + 1 << ".wrl\" }\n";
    ImportFile(s, "#VRML V1.0 ascii\nWWWInline { name \"part1.wrl\" }\n", "vrml_import_chain/part0.wrl");
    std::filesystem::remove_all(Scratch());
}
void BM_ImportGridVrml1(benchmark::State& s) {
    ImportFile(s, GridFile(int(s.range(0)), false), "vrml_import_grid1.wrl", true);
}
void BM_ImportGridVrml2(benchmark::State& s) {
    ImportFile(s, GridFile(int(s.range(0)), true), "vrml_import_grid2.wrl", true);
}
void BM_ImportShapesVrml1(benchmark::State& s) {
    ImportFile(s, SmallShapesFile(int(s.range(0)), false), "vrml_import_shapes1.wrl", true);
}
void BM_ImportShapesVrml2(benchmark::State& s) {
    ImportFile(s, SmallShapesFile(int(s.range(0)), true), "vrml_import_shapes2.wrl", true);
}
void BM_ImportStar(benchmark::State& s) {
    ImportFile(s, StarFile(int(s.range(0))), "vrml_import_star.wrl");
}

}  // namespace

BENCHMARK(BM_ImportDefNames)
    ->RangeMultiplier(2)
    ->Range(25000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportSharedNames)
    ->RangeMultiplier(2)
    ->Range(3000, 12000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportNoWhiteSpace)
    ->RangeMultiplier(2)
    ->Range(40000, 160000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportInlineChain)
    ->RangeMultiplier(2)
    ->Range(250, 1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
// N is the side of the grid: the time grows with its square.
BENCHMARK(BM_ImportGridVrml1)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(600)
    ->Complexity(benchmark::oNSquared)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGridVrml2)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(600)
    ->Complexity(benchmark::oNSquared)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportShapesVrml1)->Apply(SmallShapeCounts);
BENCHMARK(BM_ImportShapesVrml2)->Apply(SmallShapeCounts);
// Every benchmark gives its count as its argument: ImportFile reports it.
BENCHMARK(BM_ImportStar)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
