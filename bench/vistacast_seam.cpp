// Speed of the seam: six 1024 x 1024 faces of a smooth pattern remapped into a 4096 x 2048
// panorama on one thread, as the renderer does it after the host has rendered the faces. The goal
// is under 70 ms a panorama of 1024 faces: of_goal is 70 ms over the time taken (for 256 faces,
// a sixteenth of that).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "cubefaceview.h"
#include "gvrpcube.h"
#include "peerrates.h"
#include "sphericalview.h"
#include "tileremapper.h"

namespace {

void SeamSixFaces(benchmark::State& state) {
    const int32_t size = int32_t(state.range(0));
    std::array<std::unique_ptr<CubeFaceView>, 6> faces;
    for (int32_t face = 0; face < 6; ++face) {
        faces[face] = std::make_unique<CubeFaceView>(size, size, face);
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                faces[face]->Row(y)[x] =
                    0xFF000000u | uint32_t(x & 255) | uint32_t(y & 255) << 8 | uint32_t(face) << 16;
    }
    const double pixels = 8.0 * size * size;
    // 70 ms for a panorama of 1024 faces, in proportion for others.
    RunAgainstGoal(state, pixels, pixels / 0.070 / 1e6 * 1024 * 1024 / (double(size) * size), [&] {
        EquirectView panorama(4 * size, 2 * size);
        for (int32_t face : GvRpCube::FaceOrder) TileRemapper(&panorama, faces[face].get());
        benchmark::DoNotOptimize(panorama.pixels);
    });
    state.SetItemsProcessed(state.iterations() * int64_t(8) * size * size);
}

BENCHMARK(SeamSixFaces)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
