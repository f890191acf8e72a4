// The UYVY 4:2:2 conversion of a whole 720 x 486 frame, both ways, in megapixels per second
// (items/s).
#include <benchmark/benchmark.h>

#include <vector>

#include "uyvy.h"

namespace {

constexpr int Width = 720;
constexpr int Height = 486;

void UyvyFrameToRgb64(benchmark::State& state)
{
    std::vector<uint8_t> frame(2 * Width * Height);
    for (size_t i = 0; i < frame.size(); ++i) {
        frame[i] = static_cast<uint8_t>(i * 37);
    }
    std::vector<BMM_Color_64> line(Width);
    for (auto _ : state) {
        for (int y = 0; y < Height; ++y) {
            UyvyToRgb64(line.data(), frame.data() + 2 * Width * y, Width);
        }
        benchmark::DoNotOptimize(line.data());
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
}

void Rgb64FrameToUyvy(benchmark::State& state)
{
    std::vector<BMM_Color_64> line(Width);
    for (int x = 0; x < Width; ++x) {
        line[x] = {static_cast<uint16_t>(x * 91), static_cast<uint16_t>(x * 45), 0x8000, 0};
    }
    std::vector<uint8_t> out(2 * Width);
    const int filter = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int y = 0; y < Height; ++y) {
            Rgb64ToUyvy(line.data(), out.data(), Width, filter);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
}

}  // namespace

BENCHMARK(UyvyFrameToRgb64);
BENCHMARK(Rgb64FrameToUyvy)->Arg(0)->Arg(1);
BENCHMARK_MAIN();
