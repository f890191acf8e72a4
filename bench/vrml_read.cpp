// Reading speed in MB/s, with the module's node classes, beside Coin3D reading the same file
// ("x_coin": our speed in multiples of Coin's, medians of five rounds each): a 300 x 300 grid as
// an indexed face set (about 6 MB of text) in VRML 1.0 and VRML 2.0, plain and gzip-compressed,
// read through zlib as the importer does; 250 to 8,000 small named shapes in both versions, where
// every node and field costs the reader its memory; and files of many names and without white
// space, whose time grows linearly with their size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>
#include <zlib.h>

#include "coinpeer.h"
#include "generatedvrml.h"
#include "qvbuiltins.h"
#include "qvnode.h"
#include "qvnodefactory.h"
#include "qvnodenames.h"
#include "qvproto.h"
#include "qvreader.h"
#include "qvstatements.h"
#include "readerrors.h"
#include "resload.h"
#include "systemlog.h"
#include "windows.h"

namespace {

constexpr int kGrid = 300;

QvNodeFactory& Factory() {
    static QvNodeFactory factory = [] {
        QvNodeFactory f;
        RegisterBuiltInNodeClasses(f);
        return f;
    }();
    return factory;
}

std::string WriteFile(const std::string& content, bool compress) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vrml_read_bench" + std::to_string(getpid()) + (compress ? ".wrz" : ".wrl")))
                                 .string();
    gzFile out = gzopen(path.c_str(), compress ? "wb6" : "wbT");
    gzwrite(out, content.data(), static_cast<unsigned>(content.size()));
    gzclose(out);
    return path;
}

bool ReadOnce(const std::string& path) {
    gzFile stream = gzopen(path.c_str(), "rb");
    QvNode* root = nullptr;
    bool ok;
    {
        QvReader reader(nullptr, nullptr);
        reader.SetNodeFactory(&Factory());
        reader.SetInput(stream);
        ok = ReadVrmlFile(reader, root) != 0;
    }
    gzclose(stream);
    DestroyUnowned(root);
    FreeNodeDictionaries();
    return ok;
}

void ReadBeside(benchmark::State& state, const std::string& content, bool compress) {
    static standin::SystemLog log;
    SetModuleInstance(GetModuleHandle(nullptr));
    const std::string path = WriteFile(content, compress);
    for (auto _ : state) {
        BeginImportMessages(&log);
        if (!ReadOnce(path)) state.SkipWithError("read failed");
    }
    const double ours = MedianSeconds([&] {
        BeginImportMessages(&log);
        ReadOnce(path);
    });
    const double coin = MedianSeconds([&] {
        if (!CoinRead(path)) state.SkipWithError("Coin refused the file");
    });
    state.counters["x_coin"] = coin / ours;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(content.size()));
    std::filesystem::remove(path);
}

// Files whose reading once grew with the square of their size, for n nodes: n distinct DEF
// names, one DEF name n times, and VRML 2.0 without white space between its tokens.
std::string DefNamesFile(int n) {
    std::string text = "#VRML V1.0 ascii\nSeparator {\n";
    for (int i = 0; i < n; ++i) text += "DEF Name" + std::to_string(i) + " Info { }\n";
    return text + "}\n";
}

std::string RepeatedNameFile(int n) {
    std::string text = "#VRML V1.0 ascii\nSeparator {\n";
    for (int i = 0; i < n; ++i) text += "DEF Same Info { }\n";
    return text + "}\n";
}

void ReadText(benchmark::State& state, const std::string& content) {
    static standin::SystemLog log;
    SetModuleInstance(GetModuleHandle(nullptr));
    for (auto _ : state) {
        BeginImportMessages(&log);
        QvNode* root = nullptr;
        {
            QvReader reader(nullptr, nullptr);
            reader.SetNodeFactory(&Factory());
            QvProtoReader protos(reader);
            reader.SetInput(content.data(), content.size());
            if (!ReadVrmlFile(reader, root)) state.SkipWithError("read failed");
        }
        DestroyUnowned(root);
        FreeNodeDictionaries();
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(content.size()));
}

void BM_DefNames(benchmark::State& s) {
    ReadText(s, DefNamesFile(int(s.range(0))));
}
void BM_RepeatedName(benchmark::State& s) {
    ReadText(s, RepeatedNameFile(int(s.range(0))));
}
void BM_NoWhiteSpace(benchmark::State& s) {
    ReadText(s, NoWhiteSpaceFile(int(s.range(0))));
}

void BM_Vrml1Plain(benchmark::State& s) {
    ReadBeside(s, GridFile(kGrid, false), false);
}
void BM_Vrml1Gzip(benchmark::State& s) {
    ReadBeside(s, GridFile(kGrid, false), true);
}
void BM_Vrml2Plain(benchmark::State& s) {
    ReadBeside(s, GridFile(kGrid, true), false);
}
void BM_Vrml2Gzip(benchmark::State& s) {
    ReadBeside(s, GridFile(kGrid, true), true);
}
void BM_ShapesVrml1(benchmark::State& s) {
    ReadBeside(s, SmallShapesFile(int(s.range(0)), false), false);
    s.SetComplexityN(s.range(0));
}
void BM_ShapesVrml2(benchmark::State& s) {
    ReadBeside(s, SmallShapesFile(int(s.range(0)), true), false);
    s.SetComplexityN(s.range(0));
}

}  // namespace

BENCHMARK(BM_Vrml1Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vrml1Gzip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vrml2Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vrml2Gzip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapesVrml1)->Apply(SmallShapeCounts);
BENCHMARK(BM_ShapesVrml2)->Apply(SmallShapeCounts);
BENCHMARK(BM_DefNames)
    ->RangeMultiplier(2)
    ->Range(25000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedName)
    ->RangeMultiplier(2)
    ->Range(250000, 1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoWhiteSpace)
    ->RangeMultiplier(2)
    ->Range(40000, 160000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
