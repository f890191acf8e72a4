// Speed of the view warp for a moving view: every iteration draws a new pan and tilt, so nothing
// computed for one frame can serve the next. Output megapixels per second; beside them a plain copy
// of the view buffer as the floor. The goals, for 32 bits and a 1024 x 768 view of a 4096 x 2048
// panorama: bilinear 300 Mpix/s, nearest 400 (of_goal is the rate over the goal). The 32-bit
// bilinear quad kernel also runs alone beside its portable form on the same quads (ratio is the
// vector kernel's speed over the portable one's).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "peerrates.h"
#include "warp/QuadKernels.h"
#include "warp/WarpEngine.h"

namespace {

using warp::ViewAngles;
using warp::WarpEngine;

struct Size {
    int width, height;
};
constexpr Size Views[] = {{640, 480}, {1024, 768}};
constexpr Size Panoramas[] = {{2048, 1024}, {4096, 2048}};
constexpr int Formats[] = {8, 15, 16, 24, 32};
const char* const QualityNames[] = {"nearest", "average", "bilinear"};
const double Goals[] = {400, 0, 300};  // Mpix/s

BITMAPINFOHEADER Header(Size size, int format) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(h);
    h.biWidth = size.width;
    h.biHeight = size.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(format == 15 ? 16 : format);
    h.biCompression = format == 16 ? BI_BITFIELDS : BI_RGB;
    return h;
}

std::vector<uint32_t> Pixels(const BITMAPINFOHEADER& h, bool fill) {
    const int64_t stride =
        warp::RowStride(h.biWidth, static_cast<warp::PixelFormat>(h.biBitCount == 16 ? 16 : h.biBitCount));
    std::vector<uint32_t> words((stride * std::abs(h.biHeight) + 3) / 4);
    if (fill) {
        std::mt19937 random(7);
        for (size_t i = 0; i < words.size(); ++i) {
            words[i] = static_cast<uint32_t>(i * 2654435761u) ^ (random() & 0x0F0F0F0F);
        }
    }
    return words;
}

void WarpViewBench(benchmark::State& state) {
    const int format = Formats[state.range(0)];
    const int quality = static_cast<int>(state.range(1));
    const Size view = Views[state.range(2)], pano = Panoramas[state.range(3)];
    const BITMAPINFOHEADER viewHeader = Header(view, format), panoHeader = Header(pano, format);
    std::vector<uint32_t> viewPixels = Pixels(viewHeader, false);
    std::vector<uint32_t> panoPixels = Pixels(panoHeader, true);
    const WarpEngine engine;
    ViewAngles angles{0, 0, 0, 90, 0};
    const int flags = quality == 2 ? 2 : quality == 1 ? 1 : 0;
    int frame = 0;
    const double goal = format == 32 && view.width == 1024 && pano.width == 4096 ? Goals[quality] : 0;
    auto draw = [&] {
        angles.pan = (frame * 7) % 360 - 180.0 + 0.37 * frame;
        angles.tilt = 40.0 * std::sin(frame * 0.05);
        ++frame;
        engine.RenderView(&viewHeader, viewPixels.data(), &panoHeader, panoPixels.data(), &angles, flags);
        benchmark::DoNotOptimize(viewPixels.data());
        benchmark::ClobberMemory();
    };
    if (goal > 0) {
        RunAgainstGoal(state, static_cast<double>(view.width) * view.height, goal, draw);
    } else {
        for (auto _ : state) {
            draw();
        }
    }
    state.counters["Mpix/s"] = benchmark::Counter(
        static_cast<double>(view.width) * view.height / 1e6 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(format) + "-bit " + QualityNames[quality] + " " + std::to_string(view.width) + "x" +
                   std::to_string(view.height) + " of " + std::to_string(pano.width) + "x" +
                   std::to_string(pano.height));
}

// A 1024 x 768 view drawn as 64 x 64 quads of a slightly enlarged, turned and sheared map into a
// 4096 x 2048 panorama, which moves on every draw, so that neither kernel finds the other's reads cached.
void BilinearKernelBench(benchmark::State& state) {
    const Size view = Views[1], pano = Panoramas[1];
    std::vector<uint32_t> viewPixels(static_cast<size_t>(view.width) * view.height);
    std::vector<uint32_t> panoPixels = Pixels(Header(pano, 32), true);
    const warp::PixelImage32 destination(viewPixels.data(), view.width, view.height);
    const warp::PixelImage32 source(panoPixels.data(), pano.width, pano.height);
    int turn = 0;
    auto draw = [&](warp::QuadKernel<warp::PixelFormat32> kernel, int at) {
        const double left = 300.0 + (at * 37) % 2400, top = 200.0 + (at * 11) % 800;
        auto u = [&](double x, double y) { return left + 1.07 * x + 0.05 * y + 0.00004 * x * y; };
        auto v = [&](double x, double y) { return top + 0.03 * x + 1.09 * y; };
        for (int y = 0; y < view.height; y += 64) {
            for (int x = 0; x < view.width; x += 64) {
                kernel(destination, x, y, 64, 64, source,
                       {u(x, y), v(x, y), u(x + 64, y), v(x + 64, y), u(x, y + 64), v(x, y + 64), u(x + 64, y + 64),
                        v(x + 64, y + 64)});
            }
        }
        benchmark::DoNotOptimize(viewPixels.data());
        benchmark::ClobberMemory();
    };
    ComparePeerRates(
        state, static_cast<double>(view.width) * view.height, [&] { draw(&warp::BilinearQuad32, turn++); },
        [&] { draw(&warp::BilinearQuad32Portable, turn++); });
    state.SetLabel("32-bit bilinear quads, vector beside portable, 1024x768 of 4096x2048");
}

void CopyViewBench(benchmark::State& state) {
    const Size view = Views[state.range(0)];
    const size_t bytes = static_cast<size_t>(view.width) * view.height * 4;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["Mpix/s"] = benchmark::Counter(
        static_cast<double>(view.width) * view.height / 1e6 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.SetLabel("32-bit copy " + std::to_string(view.width) + "x" + std::to_string(view.height));
}

}  // namespace

BENCHMARK(WarpViewBench)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2}, {0, 1}, {0, 1}})
    ->ArgNames({"format", "quality", "view", "panorama"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BilinearKernelBench)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyViewBench)->Arg(0)->Arg(1)->ArgName("view")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
