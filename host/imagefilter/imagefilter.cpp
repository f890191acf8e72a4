/*
 * Supplies default answers for the optional parts of a filter, and the integer and float
 * interpolation that filters can share.
 */
#include "imagefilter.h"

ImageFilter::~ImageFilter() = default;

BOOL ImageFilter::OpenControlDialog(HWND)
{
    return FALSE;
}

// The weight runs to 65535, which gives exactly b; the product is taken in 64 bits. Lerp(0, 100,
// 32768) is 3276800 / 65535, cut to 50.
int ImageFilter::Lerp(int a, int b, int l)
{
    return a + static_cast<int>((static_cast<int64_t>(b - a) * l) / 65535);
}

int ImageFilter::Lerp(int a, int b, float f)
{
    return a + static_cast<int>(static_cast<float>(b - a) * f);
}

BOOL ImageFilter::ReadConfigBlock(void*)
{
    return TRUE;
}

BOOL ImageFilter::WriteConfigBlock(void*)
{
    return TRUE;
}

BOOL ImageFilter::CreatePreview(HWND, Bitmap**)
{
    return FALSE;
}

void ImageFilter::MakeDlgInteractive(HWND dialog)
{
    dlgHandle = dialog;
    interactive = dialog ? TRUE : FALSE;
}

void ImageFilter::FilterUpdate()
{
    ++updates;
}
