// Glyph outlines from arbitrary bytes, two ways: the bytes as a native outline buffer go straight
// into the loader's conversion, which may refuse them but makes only closed splines; and the
// bytes as a font file go through the platform's outline writer, whose every outline the
// conversion must take whole.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fonts/scaledfont.h"
#include "glyphoutline.h"

namespace {

void CheckSplines(BezierShape& shape) {
    for (int i = 0; i < shape.SplineCount(); ++i) {
        Spline3D* s = shape.GetSpline(i);
        if (!s->Closed() || s->KnotCount() < 1) std::abort();
        for (int k = 0; k < s->KnotCount(); ++k)
            if (!std::isfinite(s->GetKnotPoint(k).x) || !std::isfinite(s->GetKnotPoint(k).y)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (int form : {0, 1}) {
        BezierShape shape;
        ConvertGlyphOutline(data, static_cast<DWORD>(size), shape, form);
        CheckSplines(shape);
    }

    const std::string path = "/tmp/fuzz_truetype_glyphs_" + std::to_string(getpid()) + ".ttf";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || (size && std::fwrite(data, 1, size, file) != size)) std::abort();
    std::fclose(file);
    headless::fonts::FontFile font;
    font.path = path;
    if (auto scaled = headless::fonts::ScaledFont::open(font, 1000)) {
        for (unsigned code = 0; code < 128; ++code) {
            headless::fonts::GlyphOutline outline;
            if (!scaled->outline(code, headless::fonts::GlyphTransform{}, outline)) continue;
            BezierShape shape;
            if (!ConvertGlyphOutline(outline.records.data(), static_cast<DWORD>(outline.records.size()), shape, 0))
                std::abort();
            CheckSplines(shape);
        }
    }
    std::remove(path.c_str());
    return 0;
}
