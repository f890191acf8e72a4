// The host's filter runner: how the host hands a filter its work. It gives the filter the host's
// interface (and the bitmap manager the same one when it has none, so neither is ever null), the
// source (changed in place), the foreground, the frame information and a progress window, then
// renders. The window takes the filter's per-line reports and asks for an abort from a chosen
// line on, as the host does when the user cancels.
//
// A filter's configuration block is kept in the scene's AppData (the filter's class id,
// super-class 0xE00, sub id 0), so it is saved and loaded with the scene: a filter of the class
// starts from the kept block; a block of another size, or one the filter refuses, is not used.
#pragma once

#include "bitmap.h"
#include "classid.h"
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

// Gives the filter the block kept in the scene for its class; false when there is none it takes.
HOST_API bool RestoreFilterConfig(ImageFilter& filter, Class_ID classId);
// Keeps the filter's block in the scene for its class.
HOST_API void KeepFilterConfig(ImageFilter& filter, Class_ID classId);
