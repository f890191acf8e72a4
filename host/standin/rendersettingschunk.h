// The render settings as the scene file keeps them: one chunk of little-endian fields in the order
// of RenderSettings (twelve 32-bit words: time type, start, end, every Nth, width, height, pixel
// aspect and aperture width as floats, flags, save output, show result, use draft), then the frame
// list's length and its characters.
//
// Reading is outside input: a time type outside 0 to 3, every Nth below 1, a side outside 1 to
// 32768, an aspect or aperture that is not a positive finite number, flags beyond bit 5, a switch
// other than 0 or 1, a frame list longer than 4096 characters, holding a zero, or bytes left over
// refuse the chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hostapi.h"
#include "renderer.h"

HOST_API std::vector<uint8_t> EncodeRenderSettings(const RenderSettings& settings);
// False, leaving settings as they were, for a chunk that is refused.
HOST_API bool DecodeRenderSettings(const uint8_t* bytes, size_t size, RenderSettings& settings);
