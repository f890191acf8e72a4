// The error manager and the memory source and destination managers that connect libjpeg to
// streams held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

// libjpeg's standard error manager whose fatal errors throw the formatted message text
// (a const char*), whose warnings are only counted (num_warnings) and whose output goes to the
// trace viewer.
void InstallJpegErrors(jpeg_error_mgr* errors);

// Compressed bytes grow in 4096-byte pieces into *area (a fixed global block of *areaSize bytes),
// which is enlarged when the stream outgrows it; *count receives the stream's length.
void AttachMemoryDestination(j_compress_ptr compressor, uint8_t** area, uint64_t* areaSize,
                             uint64_t* count);

void AttachMemorySource(j_decompress_ptr decompressor, const uint8_t* stream, size_t length);
