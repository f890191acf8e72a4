// Line reads and writes of each standard storage, in megapixels per second (items/s). The goal
// for writes is 300 Mpix/s in every layout (of_goal is the rate over it); the paletted layout
// matches a gradient whose every pixel differs against its palette.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "peerrates.h"
#include "storage16bit.h"
#include "storage1bit.h"
#include "storage8bit.h"
#include "storagewide.h"

namespace {

constexpr int Width = 720;
constexpr int Height = 486;

std::unique_ptr<BitmapStorage> MakeStorage(int layout)
{
    const std::function<BitmapStorage*()> makers[] = {
        [] { return new Storage1Bit; },     [] { return new Storage8BitPaletted; },
        [] { return new Storage8BitGray; }, [] { return new Storage16BitGray; },
        [] { return new Storage16Bit; },    [] { return new Storage32Bit; },
        [] { return new Storage64Bit; },
    };
    std::unique_ptr<BitmapStorage> storage(makers[layout]());
    BitmapInfo info;
    info.SetWidth(Width);
    info.SetHeight(Height);
    info.SetFlags(BMM_FLAG_ALPHA);
    storage->AllocateStorage(&info, nullptr, 1);
    // The paletted storage matches colours against a 6 x 6 x 6 cube and 40 greys.
    BMM_Color_48 palette[256];
    for (int i = 0; i < 256; ++i) {
        const uint16_t grey = static_cast<uint16_t>((i - 216) * 0x0600);
        palette[i] = i < 216 ? BMM_Color_48{static_cast<uint16_t>(i / 36 * 0x3333),
                                            static_cast<uint16_t>(i / 6 % 6 * 0x3333),
                                            static_cast<uint16_t>(i % 6 * 0x3333)}
                             : BMM_Color_48{grey, grey, grey};
    }
    storage->WritePalette(0, 256, palette);
    return storage;
}

std::vector<BMM_Color_64> Gradient()
{
    std::vector<BMM_Color_64> line(Width);
    for (int x = 0; x < Width; ++x) {
        const uint16_t v = static_cast<uint16_t>(x * 91);
        line[x] = {v, static_cast<uint16_t>(0xFFFF - v), static_cast<uint16_t>(v / 2), 0xFFFF};
    }
    return line;
}

void WriteLines(benchmark::State& state)
{
    auto storage = MakeStorage(static_cast<int>(state.range(0)));
    const std::vector<BMM_Color_64> line = Gradient();
    int y = 0;
    RunAgainstGoal(state, Width, 300, [&] {
        benchmark::DoNotOptimize(storage->WritePixels(0, y, Width, line.data()));
        y = (y + 1) % Height;
    });
    state.SetItemsProcessed(state.iterations() * Width);
}

void ReadLines(benchmark::State& state)
{
    auto storage = MakeStorage(static_cast<int>(state.range(0)));
    const std::vector<BMM_Color_64> gradient = Gradient();
    for (int y = 0; y < Height; ++y) {
        storage->WritePixels(0, y, Width, gradient.data());
    }
    std::vector<BMM_Color_64> line(Width);
    int y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(storage->ReadGammaPixels(0, y, Width, line.data()));
        y = (y + 1) % Height;
    }
    state.SetItemsProcessed(state.iterations() * Width);
}

}  // namespace

// Argument: the layout, 0 (1-bit) to 6 (64-bit) in class-id order.
BENCHMARK(WriteLines)->DenseRange(0, 6);
BENCHMARK(ReadLines)->DenseRange(0, 6);
BENCHMARK_MAIN();
