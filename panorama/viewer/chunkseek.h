// Finding a panorama's parts straight in an open file, without reading the whole container. A
// container's header and directory pass the same checks as a container read into memory, so the
// size given back always lies inside the file.
#pragma once

#include <cstdint>
#include <cstdio>

// The kind of an open file by its first four bytes ("BM" in the first two: a bitmap file; a bare
// DIB header is no kind): one of the ImageType codes, or 0. The file is left at its start.
uint32_t PanoramaFileType(std::FILE* file);

// The size of the chunk of that tag with the file at its data; 0 with the file at its start when
// there is none, the container is damaged, or the file is no container.
uint32_t SeekChunk(const char* tag, std::FILE* file);

// The size of the picture with the file at it: the whole file for a bitmap, JPEG or video-stream
// file, the "BTMP" chunk of a container; 0 otherwise.
uint32_t SeekImageData(std::FILE* file);
