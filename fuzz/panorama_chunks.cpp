// Reads the input as each document chunk of a panorama file (hot spots, embedded files, notes)
// into a loaded engine: damaged chunks are refused whole, never read past their end, and embedded
// files land only in the engine's temp folder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "glidera.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One engine for the whole run; its end at exit removes the temp folder the files went to.
    static CGlidera loaded;
    static CGlidera* engine = [] {
        static std::vector<uint8_t> rows(16 * 8 * 3);
        static const BITMAPINFOHEADER header{40, 16, 8, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        loaded.FormatImagePanorama(&header, rows.data(), nullptr, 0, 48, 0, 24);
        return &loaded;
    }();
    engine->ReadHotspotRects(data, size);
    for (int16_t i = 0; i < engine->HotSpotCount(); ++i) PolygonWinding(*engine->GetHotSpotRecord(i), 0, 0);
    engine->ExtractEmbeddedFiles(data, size);
    engine->ReadNotes(data, size);
    return 0;
}
