// The bitmap commands: images in the storages that the loaded modules publish, by name.
//
//   bitmap-create NAME STORAGE WIDTH HEIGHT [alpha]   a new bitmap in storage type 1 to 7
//   bitmap-fill NAME gradient | NAME R G B [A]        a test pattern, or one colour (0 to 255)
//   bitmap-convert FROM TO STORAGE                    a copy of FROM in another storage
//   bitmap-read NAME FILE STORAGE                     a BMP file into a new bitmap
//   bitmap-write NAME FILE                            the bitmap as a 24-bit BMP file
//   bitmap-delete NAME
//
// A paletted bitmap made here gets a 6 x 6 x 6 colour cube and a grey ramp as its palette.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bitmapmanager.h"
#include "bmpfile.h"
#include "commandtable.h"
#include "namedbitmaps.h"

namespace {

bool ToInt(const std::string& text, int low, int high, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

void StandardPalette(BitmapStorage* storage)
{
    BMM_Color_48 palette[256];
    int i = 0;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                palette[i++] = {static_cast<uint16_t>(r * 0x3333),
                                static_cast<uint16_t>(g * 0x3333),
                                static_cast<uint16_t>(b * 0x3333)};
            }
        }
    }
    for (int grey = 0; i < 256; ++i, ++grey) {
        const uint16_t level = static_cast<uint16_t>(grey * 0xFFFF / 39);
        palette[i] = {level, level, level};
    }
    storage->WritePalette(0, 256, palette);
}

Bitmap* Make(ShellSession& session, int type, int width, int height, bool alpha, std::string& error)
{
    ConnectStorages(session);
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    info.SetType(type);
    if (alpha) {
        info.SetFlag(BMM_FLAG_ALPHA);
    }
    Bitmap* bitmap = TheManager->Create(&info);
    if (bitmap && type == BMM_PALETTED) {
        StandardPalette(bitmap->Storage());
    }
    if (!bitmap) {
        error = "no storage of type " + std::to_string(type) + " for a " + std::to_string(width) +
                " x " + std::to_string(height) + " bitmap (is pixstore loaded?)";
    }
    return bitmap;
}

std::string RunCreate(ShellSession& session, const Words& words)
{
    int type = 0, width = 0, height = 0;
    if ((words.size() != 5 && !(words.size() == 6 && words[5] == "alpha")) ||
        !ToInt(words[2], 1, 7, type) || !ToInt(words[3], 1, 0xFFFF, width) ||
        !ToInt(words[4], 1, 0xFFFF, height)) {
        return "usage: bitmap-create NAME STORAGE(1-7) WIDTH HEIGHT [alpha]";
    }
    std::string error;
    Bitmap* bitmap = Make(session, type, width, height, words.size() == 6, error);
    return bitmap ? Add(words[1], bitmap) : error;
}

// A test pattern: red across, green down, blue along the diagonal, alpha from opaque at the
// top to clear at the bottom.
std::string FillGradient(Bitmap* bitmap)
{
    const int w = bitmap->Width(), h = bitmap->Height();
    std::vector<BMM_Color_64> line(w);
    // In 64 bits: 0xFFFF times a coordinate past 32,767 leaves the int range.
    const auto ramp = [](int64_t at, int64_t span) {
        return static_cast<uint16_t>(span > 0 ? 0xFFFF * at / span : 0);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            line[x] = {ramp(x, w - 1), ramp(y, h - 1), ramp(int64_t{x} + y, int64_t{w} + h),
                       static_cast<uint16_t>(h > 1 ? 0xFFFF - ramp(y, h - 1) : 0xFFFF)};
        }
        if (!bitmap->PutPixels(0, y, w, line.data())) {
            return "the storage refused line " + std::to_string(y);
        }
    }
    return "";
}

std::string RunFill(ShellSession&, const Words& words)
{
    std::string error;
    Bitmap* bitmap = words.size() >= 3 ? Find(words[1], error) : nullptr;
    if (words.size() == 3 && words[2] == "gradient") {
        return bitmap ? FillGradient(bitmap) : error;
    }
    int levels[4] = {0, 0, 0, 255};
    if (words.size() < 5 || words.size() > 6) {
        return "usage: bitmap-fill NAME gradient | NAME R G B [A]";
    }
    for (size_t i = 2; i < words.size(); ++i) {
        if (!ToInt(words[i], 0, 255, levels[i - 2])) {
            return "usage: bitmap-fill NAME gradient | NAME R G B [A]";
        }
    }
    if (!bitmap) {
        return error;
    }
    return bitmap->Fill(levels[0] * 257, levels[1] * 257, levels[2] * 257, levels[3] * 257)
               ? ""
               : "the storage refused the fill";
}

// A new bitmap of the storage type with the pixels of from.
Bitmap* Converted(ShellSession& session, Bitmap* from, int type, std::string& error)
{
    Bitmap* to = Make(session, type, from->Width(), from->Height(), from->HasAlpha(), error);
    if (to && !to->CopyImage(from, COPY_IMAGE_CROP, BMM_Color_64{})) {
        to->DeleteThis();
        error = "the copy was refused";
        return nullptr;
    }
    return to;
}

std::string RunConvert(ShellSession& session, const Words& words)
{
    int type = 0;
    if (words.size() != 4 || !ToInt(words[3], 1, 7, type)) {
        return "usage: bitmap-convert FROM TO STORAGE(1-7)";
    }
    std::string error;
    Bitmap* from = Find(words[1], error);
    if (!from) {
        return error;
    }
    Bitmap* to = Converted(session, from, type, error);
    return to ? Add(words[2], to) : error;
}

std::string RunRead(ShellSession& session, const Words& words)
{
    int type = 0;
    if (words.size() != 4 || !ToInt(words[3], 1, 7, type)) {
        return "usage: bitmap-read NAME FILE STORAGE(1-7)";
    }
    // Read at full depth, then converted, so that a paletted bitmap has its palette first.
    ConnectStorages(session);
    std::string error;
    Bitmap* read = BMMReadBmpFile(words[2].c_str(), TheManager, BMM_TRUE_64, error);
    if (!read) {
        return error;
    }
    Bitmap* bitmap = type == BMM_TRUE_64 ? read : Converted(session, read, type, error);
    if (bitmap != read) {
        read->DeleteThis();
    }
    return bitmap ? Add(words[1], bitmap) : error;
}

std::string RunWrite(ShellSession& session, const Words& words)
{
    if (words.size() != 3) {
        return "usage: bitmap-write NAME FILE";
    }
    std::string error;
    Bitmap* bitmap = Find(words[1], error);
    if (!bitmap || !BMMWriteBmpFile(bitmap, words[2].c_str(), error)) {
        return error;
    }
    session.Out() << "wrote " << words[2] << " (" << bitmap->Width() << " x " << bitmap->Height()
                  << ")\n";
    return "";
}

std::string RunDelete(ShellSession&, const Words& words)
{
    if (words.size() != 2) {
        return "usage: bitmap-delete NAME";
    }
    std::string error;
    Bitmap* bitmap = Find(words[1], error);
    if (!bitmap) {
        return error;
    }
    Forget(words[1]);
    return "";
}

const ShellCommand createCommand("bitmap-create", "NAME STORAGE WIDTH HEIGHT [alpha]",
                                 "make a bitmap in storage type 1 to 7", RunCreate);
const ShellCommand fillCommand("bitmap-fill", "NAME gradient | NAME R G B [A]",
                               "fill a bitmap with a test pattern or a colour", RunFill);
const ShellCommand convertCommand("bitmap-convert", "FROM TO STORAGE",
                                  "copy a bitmap into a new one of another storage", RunConvert);
const ShellCommand readCommand("bitmap-read", "NAME FILE STORAGE", "read a BMP file into a bitmap",
                               RunRead);
const ShellCommand writeCommand("bitmap-write", "NAME FILE", "write a bitmap as a 24-bit BMP file",
                                RunWrite);
const ShellCommand deleteCommand("bitmap-delete", "NAME", "delete a bitmap", RunDelete);

}  // namespace
