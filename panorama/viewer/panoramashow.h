// The script command that shows a picture through the viewer engine in a headless window:
//   panorama-show IMAGE OUT.bmp [size=WxH] [pan=DEG] [tilt=DEG] [fov=DEG] [frames=N]
// The picture (BMP or JPEG) becomes an engine's panorama, the view is set, the render thread
// composes N frames (1 by default) into a window of that size (320x240 by default), and the
// window's pixels are written as a 24-bit BMP file.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

// The error text, or empty when the view was written.
std::string RunPanoramaShow(const std::vector<std::string>& words, std::ostream& out);

// What the viewer's script commands share: a whole file (under 1 GiB) read, and a window's pixels
// written as a 24-bit BMP file through a replacement file.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
bool WriteWindowBitmap(HWND window, const std::string& path);
