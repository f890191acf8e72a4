// Frames per second of the viewer engine composing and presenting a moving 1024x768 32-bit view of
// a 4096x2048 panorama into a headless window, beside the bare warp of the same views: the
// engine's own share of a frame is what lies between the two.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include <headless.h>
#include <windows.h>

#include "glidera.h"
#include "warp/WarpEngine.h"

namespace {

constexpr int viewWidth = 1024, viewHeight = 768;
constexpr int panoramaWidth = 4096, panoramaHeight = 2048;

struct Panorama {
    BITMAPINFOHEADER header{40, panoramaWidth, panoramaHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(panoramaWidth) * panoramaHeight);
    Panorama() {
        std::mt19937 random(7);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (static_cast<uint32_t>(i * 2654435761u) ^ (random() & 0x0F0F0F0F)) & 0x00FFFFFF;
    }
};

const Panorama& ThePanorama() {
    static const Panorama panorama;
    return panorama;
}

// The view of frame n: always moving, so neither the warp nor the still frame can reuse anything.
void ViewOf(int frame, double& pan, double& tilt) {
    pan = (frame * 7) % 360 - 180.0 + 0.37 * frame;
    tilt = 40.0 * std::sin(frame * 0.05);
}

void BareWarp(benchmark::State& state) {
    const Panorama& panorama = ThePanorama();
    BITMAPINFOHEADER view = panorama.header;
    view.biWidth = viewWidth;
    view.biHeight = viewHeight;
    std::vector<uint32_t> buffer(size_t(viewWidth) * viewHeight);
    const warp::WarpEngine engine;
    warp::ViewAngles angles{0, 0, 0, 90, 360};
    int frame = 0;
    for (auto _ : state) {
        ViewOf(frame++, angles.pan, angles.tilt);
        engine.RenderView(&view, buffer.data(), &panorama.header, const_cast<uint32_t*>(panorama.pixels.data()),
                          &angles, 0);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void EngineFrame(benchmark::State& state) {
    headless::SetScreenFormat({32, 1920, 1080});
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "ViewerBenchWindow";
    RegisterClass(&windowClass);
    HWND window = CreateWindow("ViewerBenchWindow", "", WS_POPUP, 0, 0, viewWidth, viewHeight, nullptr, nullptr,
                               nullptr, nullptr);
    const Panorama& panorama = ThePanorama();
    {
        CGlidera engine;
        engine.FormatImagePanorama(&panorama.header, panorama.pixels.data(), window, 0, 48, 0, 32);
        HDC dc = GetDC(window);
        int frame = 0;
        for (auto _ : state) {
            double pan = 0, tilt = 0;
            ViewOf(frame++, pan, tilt);
            engine.SetView(pan, tilt, 0, 90, 0);
            engine.PaintView(dc, nullptr);
        }
        ReleaseDC(window, dc);
    }
    DestroyWindow(window);
    UnregisterClass("ViewerBenchWindow", nullptr);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BareWarp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
