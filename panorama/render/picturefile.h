// A BMP or JPEG picture file read into a packed bitmap (header, colour table, rows) in a fixed
// global block, as the panorama container and the face pictures take it.
#pragma once

#include <string>

#include <windows.h>

// Null with the reason in error when the file cannot be read or holds no picture we read.
HGLOBAL ReadPictureFile(const std::string& path, std::string& error);
