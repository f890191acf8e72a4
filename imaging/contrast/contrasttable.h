// The contrast curve: a 65536-entry table from a pixel's key value to its new key.
#pragma once

#include <cstdint>
#include <vector>

// Contrast c from -1 to 1 (values outside are clamped, NaN counts as 0): 0 is the identity; above
// 0 the curve steepens around the middle and saturates, below 0 it flattens, and -1 mirrors.
std::vector<uint16_t> BuildContrastTable(float contrast);
