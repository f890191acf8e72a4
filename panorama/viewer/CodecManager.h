// The system's video codec manager, bound for one codec write or read and unloaded right after.
#pragma once

#include <windows.h>
#include <wingdi.h>

typedef HANDLE CodecHandle;
typedef HANDLE(WINAPI* ImageCompressProc)(CodecHandle codec, UINT flags, BITMAPINFO* in, void* bits,
                                          BITMAPINFO* out, LONG quality, LONG* size);
typedef CodecHandle(WINAPI* CodecOpenProc)(DWORD type, DWORD handler, UINT mode);
typedef LRESULT(WINAPI* CodecCloseProc)(CodecHandle codec);

struct CodecManager {
    HMODULE library;
    ImageCompressProc imageCompress;
    CodecOpenProc open;
    CodecCloseProc close;
};

typedef HANDLE(WINAPI* ImageDecompressProc)(CodecHandle codec, UINT flags, BITMAPINFO* in, void* bits,
                                            BITMAPINFO* out);

// The codec manager bound for one decompression, by the same full path: the library and its
// decompressor, or both null when either is missing (the library is then unloaded again).
struct CodecDecompressor {
    HMODULE library;
    ImageDecompressProc imageDecompress;
};
CodecDecompressor LoadCodecDecompressor();
void UnloadCodecDecompressor(CodecDecompressor& decompressor);

// 1 with every entry point bound, or 0 after unloading when the library or one of them is missing.
int LoadCodecManager();
void UnloadCodecManager();
const CodecManager& BoundCodecManager();
