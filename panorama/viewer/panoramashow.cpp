/*
 * Carries one command through from its words to a written bitmap: options are parsed, the picture
 * is decoded, an engine draws it into a window that is never shown, and the window's pixels are
 * copied out. Failures come back as text, including those the engine throws while formatting the
 * picture. The picture block is freed only after the engine is closed, and the window outlives
 * both because its pixels are read last.
 */
#include "panoramashow.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <filereplacement.h>
#include <windows.h>

#include "GlobalBlock.h"
#include "glidera.h"
#include "screendepth.h"

namespace {

constexpr const char* usage = "usage: panorama-show IMAGE OUT.bmp [size=WxH] [pan=DEG] [tilt=DEG] [fov=DEG] [frames=N]";
constexpr const char* windowClass = "PanoramaShowWindow";

struct Options {
    int width = 320, height = 240;
    double pan = 0, tilt = 0, fieldOfView = 90;
    int frames = 1;
};

// strtod stops at the first character it cannot use, so the end check refuses "90deg". An empty
// text would pass that check and is refused by itself; infinities and NaN fail isfinite.
bool Number(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(value);
}

// Whole numbers in other notations pass, such as "1e2" for 100, while 2.5 is refused. The range is
// checked before the conversion, so the cast cannot overflow.
bool Count(const std::string& text, int low, int high, int& value) {
    double number = 0;
    if (!Number(text, number) || number != std::floor(number) || number < low || number > high) return false;
    value = int(number);
    return true;
}

bool Parse(const std::vector<std::string>& words, Options& options) {
    // The first three words are the command, the image and the output. A key given twice keeps its
    // last value, and an unknown key leaves good false.
    for (size_t i = 3; i < words.size(); ++i) {
        const std::string& word = words[i];
        const size_t equals = word.find('=');
        if (equals == std::string::npos) return false;
        const std::string key = word.substr(0, equals), value = word.substr(equals + 1);
        bool good = false;
        if (key == "size") {
            // Splits at the first x: "640x480" gives 640 and 480.
            const size_t x = value.find('x');
            good = x != std::string::npos && Count(value.substr(0, x), 1, 8192, options.width) &&
                   Count(value.substr(x + 1), 1, 8192, options.height);
        } else if (key == "pan") {
            good = Number(value, options.pan);
        } else if (key == "tilt") {
            good = Number(value, options.tilt);
        } else if (key == "fov") {
            good = Number(value, options.fieldOfView) && options.fieldOfView > 0 && options.fieldOfView < 180;
        } else if (key == "frames") {
            good = Count(value, 1, 1000, options.frames);
        }
        if (!good) return false;
    }
    return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    // A nonzero high half means 4 GiB or more, which the low half alone would hide.
    bool read = high == 0 && size != INVALID_FILE_SIZE && size < (1u << 30);
    if (read) {
        bytes.resize(size);
        DWORD got = 0;
        read = ReadFile(file, bytes.data(), size, &got, nullptr) && got == size;
    }
    CloseHandle(file);
    return read;
}

// The window's pixels through a bitmap of its DC, written bottom-up at 24 bits.
bool WriteWindowBitmap(HWND window, const std::string& path) {
    RECT client{};
    if (!GetClientRect(window, &client)) return false;
    const int width = client.right, height = client.bottom;
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    // GetDIBits needs a bitmap that is not selected into a DC, so the old one goes back first.
    SelectObject(memory, previous);
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and get a stride of 16.
    const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
    std::vector<uint8_t> rows(size_t(stride) * height);
    BITMAPINFO info{};
    info.bmiHeader = {40, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // GetDIBits returns the number of rows it copied, so fewer than height is a failure. The
    // positive height in the header asks for bottom-up rows.
    const bool read = copied && GetDIBits(dc, bitmap, 0, height, rows.data(), &info, DIB_RGB_COLORS) == height;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, dc);
    if (!read) return false;
    // The pixels start at 54, after the 14-byte file header and the 40-byte info header, as 24-bit
    // data has no colour table.
    BITMAPFILEHEADER file{0x4D42, DWORD(14 + 40 + rows.size()), 0, 0, 54};
    FILE* out = OpenFileReplacement(path.c_str());
    if (!out) return false;
    const bool written = std::fwrite(&file, 14, 1, out) == 1 && std::fwrite(&info.bmiHeader, 40, 1, out) == 1 &&
                         std::fwrite(rows.data(), rows.size(), 1, out) == 1;
    // Discarding keeps a partly written file from taking the place of the output.
    if (!written) {
        DiscardFileReplacement(out);
        return false;
    }
    return CommitFileReplacement(out);
}

std::string RunPanoramaShow(const std::vector<std::string>& words, std::ostream& out) {
    Options options;
    if (words.size() < 3 || !Parse(words, options)) return usage;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(words[1], bytes)) return "cannot read " + words[1];
    int16_t depth = 0;
    const char* error = nullptr;
    HGLOBAL picture = DecodeImageBlock(bytes.data(), bytes.size(), depth, &error);
    if (!picture) return words[1] + ": " + (error ? error : "no picture");
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockBlock(picture));
    // Finds where the pixels start behind the 40-byte header: 256 colours of 4 bytes make 1024,
    // three 4-byte masks make 12, and other formats have nothing in between.
    const uint64_t tableBytes = header->biBitCount == 8 ? 1024 : header->biCompression == BI_BITFIELDS ? 12 : 0;

    WNDCLASS windowClassRecord{};
    windowClassRecord.lpfnWndProc = DefWindowProc;
    windowClassRecord.lpszClassName = windowClass;
    RegisterClass(&windowClassRecord);
    // A popup without a border has a client area of exactly the requested size, which becomes the
    // size of the written bitmap.
    HWND window = CreateWindow(windowClass, "", WS_POPUP, 0, 0, options.width, options.height, nullptr, nullptr,
                               nullptr, nullptr);
    std::string result;
    {
        // The inner scope destroys the engine before the picture and the window go.
        CGlidera engine;
        try {
            engine.FormatImagePanorama(header, reinterpret_cast<const uint8_t*>(header) + 40 + tableBytes, window, 0,
                                       48, 0, depth);
            if (engine.SetView(options.pan, options.tilt, 0, options.fieldOfView, 0) != EngineDone ||
                engine.RunAnimation(options.frames, 2) != EngineDone)
                result = "the engine refused the view";
        } catch (const std::string& text) {
            result = words[1] + ": " + text;
        }
        // Outside the try block, so the panorama is also closed after a throw.
        engine.ClosePanorama(0, 0);
    }
    FreeBlock(picture);
    // The copy is skipped after an error, so no output is written for a view that failed.
    if (result.empty() && !WriteWindowBitmap(window, words[2])) result = "cannot write " + words[2];
    DestroyWindow(window);
    UnregisterClass(windowClass, nullptr);
    if (result.empty())
        out << words[2] << ": " << options.width << " x " << options.height << ", " << options.frames
            << (options.frames == 1 ? " frame" : " frames") << "\n";
    return result;
}
