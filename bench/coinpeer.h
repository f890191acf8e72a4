// Coin3D, an independent VRML reader, reading the same file as the module, for the benchmarks'
// ratios: Coin's read into its scene graph, and the median time of a piece of work.
#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoSeparator.h>

// Reads the file (plain or gzip-compressed) as Coin does and frees its graph; false when Coin refuses it.
inline bool CoinRead(const std::string& path) {
    static const bool ready = [] {
        SoDB::init();
        return true;
    }();
    (void)ready;
    SoInput input;
    if (!input.openFile(path.c_str())) return false;
    SoSeparator* root = SoDB::readAll(&input);
    if (!root) return false;
    root->ref();
    root->unref();
    return true;
}

// The median of five runs, in seconds.
template <class Work>
double MedianSeconds(Work&& work) {
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    return times[2];
}
