// The UYVY 4:2:2 conversion of a whole 720 x 486 frame, both ways, in megapixels per second
// (items/s); to 64-bit pixels also beside libyuv's conversion of the same frame to 8-bit BGRA
// (the goal: 1,000 Mpix/s on one thread).
#include <benchmark/benchmark.h>

#include <libyuv/convert_argb.h>

#include <vector>

#include "peerrates.h"
#include "uyvy.h"

namespace {

// Input is prepared before the timed loop, and each pass then handles 486 lines one at a time. The
// decoding benchmarks walk through a full frame of 699,840 bytes but write each line over the last
// in one buffer, while the encoding benchmark converts the same line again and again. Every rate
// counts Width * Height pixels a pass.
constexpr int Width = 720;
constexpr int Height = 486;

std::vector<uint8_t> Frame()
{
    std::vector<uint8_t> frame(2 * Width * Height);
    for (size_t i = 0; i < frame.size(); ++i) {
        // The cast keeps the product modulo 256: byte 7 gets 259 - 256 = 3. As 37 is odd, all 256
        // values occur before the pattern repeats.
        frame[i] = static_cast<uint8_t>(i * 37);
    }
    return frame;
}

void ConvertFrame(const std::vector<uint8_t>& frame, std::vector<BMM_Color_64>& line,
                  UyvyKernel kernel)
{
    for (int y = 0; y < Height; ++y) {
        UyvyToRgb64(line.data(), frame.data() + 2 * Width * y, Width, kernel);
    }
    benchmark::DoNotOptimize(line.data());
}

void UyvyFrameToRgb64(benchmark::State& state)
{
    const std::vector<uint8_t> frame = Frame();
    std::vector<BMM_Color_64> line(Width);
    const UyvyKernel kernel = state.range(0) ? UyvyKernel::Avx2 : UyvyKernel::Portable;
    for (auto _ : state) {
        ConvertFrame(frame, line, kernel);
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
    // Without AVX2 in the processor, the run with argument 1 is labelled portable too.
    state.SetLabel(kernel == UyvyKernel::Avx2 && UyvyAvx2Available() ? "avx2" : "portable");
}

void UyvyFrameBesideLibyuv(benchmark::State& state)
{
    const std::vector<uint8_t> frame = Frame();
    std::vector<BMM_Color_64> line(Width);
    std::vector<uint8_t> argb(4 * Width);
    ComparePeerRates(
        state, Width * Height,
        [&] {
            for (int y = 0; y < Height; ++y) {
                // No kernel is passed here, which leaves the choice to UyvyToRgb64.
                UyvyToRgb64(line.data(), frame.data() + 2 * Width * y, Width);
            }
            benchmark::DoNotOptimize(line.data());
        },
        [&] {
            for (int y = 0; y < Height; ++y) {
                // A height of 1 gives libyuv the same line-by-line calls and single reused output
                // line.
                libyuv::UYVYToARGB(frame.data() + 2 * Width * y, 2 * Width, argb.data(), 4 * Width,
                                   Width, 1);
            }
            benchmark::DoNotOptimize(argb.data());
        },
        1000);
}

void Rgb64FrameToUyvy(benchmark::State& state)
{
    std::vector<BMM_Color_64> line(Width);
    for (int x = 0; x < Width; ++x) {
        // Neither ramp wraps in 16 bits: at x = 719 they reach 65,429 and 32,355.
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

// Argument: 0 the portable kernel, 1 the vector kernel where the processor has it.
BENCHMARK(UyvyFrameToRgb64)->Arg(0)->Arg(1);
BENCHMARK(UyvyFrameBesideLibyuv);
// Here the argument is the filter handed to Rgb64ToUyvy, not a kernel.
BENCHMARK(Rgb64FrameToUyvy)->Arg(0)->Arg(1);
BENCHMARK_MAIN();
