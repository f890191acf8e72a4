// The system's video codec manager, bound by name for one codec write and unloaded right after.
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

// 1 with every entry point bound, or 0 after unloading when the library or one of them is missing.
int LoadCodecManager();
void UnloadCodecManager();
const CodecManager& BoundCodecManager();
