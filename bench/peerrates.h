// Times our work and a peer's on the same input in alternating turns of one benchmark run, so
// that the load of a shared machine falls on both alike. Reports each one's rate in megapixels
// per second, their ratio (ours over the peer's) and, where the goal is a rate, ours over it.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

template <class Ours, class Peer>
void ComparePeerRates(benchmark::State& state, double pixelsPerTurn, Ours&& ours, Peer&& peer,
                      double goalMpixPerSecond = 0)
{
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0;
    double peerSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ours();
        const Clock::time_point middle = Clock::now();
        peer();
        oursSeconds += std::chrono::duration<double>(middle - start).count();
        peerSeconds += std::chrono::duration<double>(Clock::now() - middle).count();
    }
    const double megapixels = pixelsPerTurn * static_cast<double>(state.iterations()) / 1e6;
    state.counters["ours_Mpix/s"] = megapixels / oursSeconds;
    state.counters["peer_Mpix/s"] = megapixels / peerSeconds;
    state.counters["ratio"] = peerSeconds / oursSeconds;
    if (goalMpixPerSecond > 0) {
        state.counters["of_goal"] = megapixels / oursSeconds / goalMpixPerSecond;
    }
}
