// The button images the stair rollups share: one image list each, built once while the module is
// loaded. Pins are 12 x 11 (out, in, disabled out, disabled in); the spacing button's are 16 x 15
// (enabled, disabled).
#pragma once

#include <commctrl.h>

HIMAGELIST PinImages();
HIMAGELIST SpacingImages();
