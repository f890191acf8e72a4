// The host's filter runner: how the host hands a filter its work. It gives the filter the host's
// interface (and the bitmap manager the same one when it has none, so neither is ever null), the
// source (changed in place), the foreground, the frame information and a progress window, then
// renders. The window takes the filter's per-line reports and asks for an abort from a chosen
// line on, as the host does when the user cancels.
#pragma once

#include "bitmap.h"
#include "hostapi.h"
#include "imagefilter.h"

struct FilterJob {
    Bitmap* source = nullptr;
    Bitmap* foreground = nullptr;
    ImageFilterInfo frames;
    int abortLine = -1;  // -1: never
};

struct FilterOutcome {
    BOOL rendered = FALSE;
    int lines = 0;  // the lines the filter announced
};

HOST_API FilterOutcome RunImageFilter(ImageFilter& filter, FilterJob job);
