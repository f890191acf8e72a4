// Scenes made as plugin-host makes them, with the build's modules loaded once: n straight stairs
// made by a script of create commands (each stair made, named and selected; the viewports redrawn
// once after the run, which displays every node), n stairs' nodes made and named alone, and n
// rounds of deleting a stair (undoably) and making one, which takes the freed name, n stairs each
// moved once by a script (every move redraws), and n rounds of renaming a stair and making one,
// which takes its old name; each over growing n, the first fitted to its best curve, the others
// to a line.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "classregistry.h"
#include "hold.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "scriptrunner.h"
#include "shellsession.h"

namespace {

void BM_CreateStairsByScript(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < state.range(0); ++i) text += "create \"Straight Stair\" Length=90\n";
    std::ostringstream out, err;
    ShellSession session(out, err, MODULE_DIR);
    for (auto _ : state) {
        std::istringstream script(text);
        if (RunScript(session, script, "bench.script") != 0) state.SkipWithError(err.str().c_str());
        state.PauseTiming();
        standin::ResetScene(GetCOREInterface());
        out.str("");
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// The nodes of the stairs alone, of the module's class: made and named, with no redraw between
// them.
// The stairs module's class in the session, or none (the benchmark then skips).
const RegisteredClass* StairClass(ShellSession& session, benchmark::State& state) {
    const RegisteredClass* stair = session.Registry().FindByName("Straight Stair");
    if (!stair) state.SkipWithError("no stairs module");
    return stair;
}

INode* MakeStair(const RegisteredClass* stair) {
    return GetCOREInterface()->CreateObjectNode(static_cast<Object*>(stair->descriptor->CreateInstanceForHost(FALSE)));
}

void BM_CreateStairNodes(benchmark::State& state) {
    std::ostringstream out, err;
    ShellSession session(out, err, MODULE_DIR);
    const RegisteredClass* stair = StairClass(session, state);
    if (!stair) return;
    Interface* ip = GetCOREInterface();
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) MakeStair(stair);
        state.PauseTiming();
        standin::ResetScene(ip);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// n stairs, then n rounds: the oldest stair changed by `change`, and a new one made.
template <class Change>
void ChangeThenCreateStairs(benchmark::State& state, Change change) {
    std::ostringstream out, err;
    ShellSession session(out, err, MODULE_DIR);
    const RegisteredClass* stair = StairClass(session, state);
    if (!stair) return;
    Interface* ip = GetCOREInterface();
    std::vector<INode*> nodes;
    for (auto _ : state) {
        state.PauseTiming();
        nodes.clear();
        for (int i = 0; i < state.range(0); ++i) nodes.push_back(MakeStair(stair));
        state.ResumeTiming();
        for (int i = 0; i < state.range(0); ++i) {
            change(ip, nodes[i]);
            nodes.push_back(MakeStair(stair));
        }
        state.PauseTiming();
        standin::ResetScene(ip);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Deleted as a user deletes it.
void BM_DeleteThenCreateStairs(benchmark::State& state) {
    ChangeThenCreateStairs(state, [](Interface* ip, INode* node) {
        theHold.Begin();
        ip->DeleteSceneNode(node, 0);
        theHold.Accept("Delete");
    });
}

// Renamed, so that the new one takes its old name.
void BM_RenameThenCreateStairs(benchmark::State& state) {
    ChangeThenCreateStairs(state, [](Interface*, INode* node) { node->SetNodeName("Renamed"); });
}

// n stairs, then a script moving each once, as plugin-host runs it: each move redraws.
void BM_MoveStairsByScript(benchmark::State& state) {
    std::ostringstream out, err;
    ShellSession session(out, err, MODULE_DIR);
    const RegisteredClass* stair = StairClass(session, state);
    if (!stair) return;
    Interface* ip = GetCOREInterface();
    for (auto _ : state) {
        state.PauseTiming();
        std::string text;
        for (int i = 0; i < state.range(0); ++i)
            text += "move \"" + std::string(MakeStair(stair)->GetNodeName()) + "\" " + std::to_string(i) + " 0 0\n";
        ip->ForceFullRedraw();
        std::istringstream script(text);
        state.ResumeTiming();
        if (RunScript(session, script, "bench.script") != 0) state.SkipWithError(err.str().c_str());
        state.PauseTiming();
        standin::ResetScene(ip);
        out.str("");
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_CreateStairsByScript)->Arg(200)->Arg(800)->Arg(2000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateStairNodes)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteThenCreateStairs)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveStairsByScript)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenameThenCreateStairs)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
