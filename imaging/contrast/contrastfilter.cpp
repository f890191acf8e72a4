/*
 * Carries a contrast and brightness setting from a saved block or the dialog into the pixels of
 * the source image. ReadConfigBlock bounds the values and the dialog's spinners hold them to the
 * same range, so RenderFilter can use them without checking. A render rebuilds the table from the
 * config and then changes the image in place, line by line.
 */
#include "contrastfilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "contrast.h"
#include "contrasttable.h"
#include "kit/framedialogs.h"
#include "resource.h"

namespace {

const char* const Author = "Brontal Imaging";
const char* const Notice = "Copyright 1996, Brontal";

const kit::AboutBox aboutBox{IDD_ABOUT, IDC_AUTHOR, IDC_NOTICE, Author, Notice};

}  // namespace

const char* ContrastFilter::DescriptionText()
{
    return LoadResText(IDS_CLASS_NAME);
}

const char* ContrastFilter::AuthorText()
{
    return Author;
}

const char* ContrastFilter::NoticeText()
{
    return Notice;
}

void ContrastFilter::OpenAboutBox(HWND parent)
{
    kit::OpenAboutBox(parent, aboutBox);
}

// Passes this filter to the dialog procedure, which edits its config directly. Cancel gives 0 and
// a dialog that cannot open gives -1, so both return FALSE.
BOOL ContrastFilter::OpenControlDialog(HWND parent)
{
    return DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_CONTROL), parent, ControlDialogProc,
                          reinterpret_cast<LPARAM>(this)) == 1;
}

namespace {

float Bounded(float value)
{
    return std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

uint16_t Channel(int value)
{
    return static_cast<uint16_t>(std::clamp(value, 0, 65535));
}

}  // namespace

// The block must hold sizeof(ContrastConfig) bytes. It is checked in a local copy, so a refused
// block leaves the current config as it was. absolute is taken as is; any value but 1 means the
// mean.
BOOL ContrastFilter::ReadConfigBlock(void* block)
{
    ContrastConfig read;
    if (!block) {
        return FALSE;
    }
    std::memcpy(&read, block, sizeof(read));
    if (read.version != 100) {
        return FALSE;
    }
    read.contrast = Bounded(read.contrast);
    read.brightness = Bounded(read.brightness);
    config = read;
    return TRUE;
}

BOOL ContrastFilter::WriteConfigBlock(void* block)
{
    if (!block) {
        return FALSE;
    }
    ContrastConfig written = config;
    written.version = 100;
    std::memcpy(block, &written, sizeof(written));
    return TRUE;
}

BOOL ContrastFilter::RenderFilter(HWND window)
{
    if (!srcmap) {
        return FALSE;
    }
    table = BuildContrastTable(config.contrast);
    if (config.contrast == 0.0f && config.brightness == 0.0f) {
        return TRUE;
    }
    const int width = srcmap->Width();
    const int height = srcmap->Height();
    // Brightness 0.5 gives 32767, the fraction being dropped.
    const int offset = static_cast<int>(config.brightness * 65535.0f);
    std::vector<BMM_Color_64> line(width);
    for (int y = 0; y < height; ++y) {
        int abort = 0;
        SendMessage(window, FLT_PROGRESS, y, height - 1);
        // The window answers through the pointer before SendMessage returns. Stopping here leaves
        // the earlier lines changed and this one untouched.
        SendMessage(window, FLT_CHECKABORT, 0, reinterpret_cast<LPARAM>(&abort));
        if (abort || srcmap->GetPixels(0, y, width, line.data()) != 1) {
            return FALSE;
        }
        for (BMM_Color_64& pixel : line) {
            const int key = config.absolute == 1 ? std::max({pixel.r, pixel.g, pixel.b})
                                                 : (pixel.r + pixel.g + pixel.b) / 3;
            // For (60000, 1000, 30000) at contrast 0.5 the brightest key 60000 maps to 65535, so
            // each channel gains 5535; red is then held at 65535.
            const int shift = table[key] - key + offset;
            pixel.r = Channel(pixel.r + shift);
            pixel.g = Channel(pixel.g + shift);
            pixel.b = Channel(pixel.b + shift);
        }
        if (srcmap->PutPixels(0, y, width, line.data()) != 1) {
            return FALSE;
        }
    }
    return TRUE;
}
