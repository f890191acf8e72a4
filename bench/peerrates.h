// Rates of the benchmarks beside their peers and their goals, in megapixels per second.
// ComparePeerRates times our work and a peer's on the same input in alternating turns of one run,
// so that the load of a shared machine falls on both alike, and reports each one's rate, their
// ratio (ours over the peer's) and, where the goal is a rate, ours over it (of_goal);
// RunAgainstGoal reports of_goal alone. Times are the thread's processor time, as the rates that
// Google Benchmark prints: a busy machine's other work is not counted.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Ours, class Peer>
void ComparePeerRates(benchmark::State& state, double pixelsPerTurn, Ours&& ours, Peer&& peer,
                      double goalMpixPerSecond = 0)
{
    double oursSeconds = 0;
    double peerSeconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        ours();
        const double middle = ThreadSeconds();
        peer();
        oursSeconds += middle - start;
        peerSeconds += ThreadSeconds() - middle;
    }
    const double megapixels = pixelsPerTurn * static_cast<double>(state.iterations()) / 1e6;
    state.counters["ours_Mpix/s"] = megapixels / oursSeconds;
    state.counters["peer_Mpix/s"] = megapixels / peerSeconds;
    state.counters["ratio"] = peerSeconds / oursSeconds;
    if (goalMpixPerSecond > 0) {
        state.counters["of_goal"] = megapixels / oursSeconds / goalMpixPerSecond;
    }
}

template <class Work>
void RunAgainstGoal(benchmark::State& state, double pixelsPerTurn, double goalMpixPerSecond, Work&& work)
{
    const double start = ThreadSeconds();
    for (auto _ : state) {
        work();
    }
    const double seconds = ThreadSeconds() - start;
    const double megapixels = pixelsPerTurn * static_cast<double>(state.iterations()) / 1e6;
    state.counters["of_goal"] = megapixels / seconds / goalMpixPerSecond;
}
