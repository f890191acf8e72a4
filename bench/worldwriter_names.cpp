// The exporter's name pre-pass over a scene of N nodes, half of them with one shared name, so
// that both hash tables and the duplicate suffixes are exercised (items/s: nodes named), from
// 1,000 to 64,000 nodes, whose time grows linearly.
#include <benchmark/benchmark.h>

#include <string>

#include "interface.h"
#include "interfacecontrols.h"
#include "nodenametable.h"
#include "object.h"

namespace {

class BenchGeom : public Object {
public:
    SClass_ID SuperClassID() override { return GeomObjectSuperClass; }
    const TCHAR* GetObjectName() override { return "Box"; }
};

void NamePrePass(benchmark::State& state) {
    IObjParam* ip = GetCOREInterface();
    standin::ResetScene(ip);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        INode* node = ip->CreateObjectNode(new BenchGeom());
        node->SetNodeName(i % 2 ? "Same" : ("Node " + std::to_string(i)).c_str());
    }
    INode* root = ip->RootNode();
    for (auto _ : state) {
        NodeNameTable table;
        table.NamePrePass(root);
        benchmark::DoNotOptimize(table.NodeName(root));
    }
    ip->ReleaseTempNode(root);
    standin::ResetScene(ip);
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(NamePrePass)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
