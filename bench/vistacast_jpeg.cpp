// Panorama images through the JPEG glue: encoding a rendered panorama and decoding it for each
// screen depth, as the writer and the viewer do.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "GlobalBlock.h"
#include "JpegCodec.h"

namespace {

struct Panorama {
    BITMAPINFOHEADER header{};
    std::vector<uint8_t> pixels;

    Panorama(int width, int height)
    {
        header.biSize = 40;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 24;
        pixels.resize(size_t(width) * height * 3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
                p[0] = uint8_t(x);
                p[1] = uint8_t(y * 2);
                p[2] = uint8_t((x * y) >> 4);
            }
    }
};

std::vector<uint8_t> Stream(const Panorama& panorama)
{
    DWORD count = 0;
    HGLOBAL block = EncodeDibToJpeg(&panorama.header, panorama.pixels.data(), &count, 75, nullptr);
    auto* bytes = static_cast<uint8_t*>(LockBlock(block));
    std::vector<uint8_t> stream(bytes, bytes + count);
    FreeBlock(block);
    return stream;
}

void EncodePanorama(benchmark::State& state)
{
    Panorama panorama(int(state.range(0)), int(state.range(0) / 2));
    for (auto _ : state) {
        DWORD count = 0;
        HGLOBAL block = EncodeDibToJpeg(&panorama.header, panorama.pixels.data(), &count, 75, nullptr);
        benchmark::DoNotOptimize(block);
        FreeBlock(block);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0) / 2);
}
BENCHMARK(EncodePanorama)->Arg(1024)->Arg(2048);

void DecodePanorama(benchmark::State& state)
{
    std::vector<uint8_t> stream = Stream(Panorama(2048, 1024));
    int bits = int(state.range(0));
    uint32_t flags = uint32_t(state.range(1));
    for (auto _ : state) {
        HGLOBAL block = DecodeJpegToNewDib(stream.data(), DWORD(stream.size()), bits, flags, nullptr);
        benchmark::DoNotOptimize(block);
        FreeBlock(block);
    }
    state.SetItemsProcessed(state.iterations() * 2048 * 1024);
}
BENCHMARK(DecodePanorama)
    ->Args({24, 0})
    ->Args({24, DecodeFast})
    ->Args({16, 0})
    ->Args({15, DecodeFast})
    ->Args({32, 0})
    ->Args({8, 0})
    ->Args({8, DecodeNoDither});

}  // namespace

BENCHMARK_MAIN();
