// Small media files of our own for the demonstration: an avatar, an 8-bit picture cut into a grid
// of cells (columns and rows in its pixels-per-metre fields), and a movie of uncompressed 8-bit
// frames with a PCM sound of the same length. Both are written through a temporary file and a
// rename, so that a failed write leaves the old file.
//   media-write avatar OUT.avt              a 4 x 2 grid of 16 x 16 cells, each of its own colour
//   media-write movie OUT.avi [ms=N]        a 32 x 24 movie of N ms (250 by default, 40 to 10000)
//                                           at 8 frames a second, 8000 samples a second of sound
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// The bytes of the avatar file.
std::vector<uint8_t> AvatarFile(uint32_t columns, uint32_t rows, uint32_t cellSize);
// The bytes of the movie file.
std::vector<uint8_t> SoundMovieFile(uint32_t width, uint32_t height, uint32_t milliseconds);
// Writes the bytes through a temporary file and a rename; false when that failed.
bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The error text, or empty when done.
std::string RunMediaWrite(const std::vector<std::string>& words, std::ostream& out);
