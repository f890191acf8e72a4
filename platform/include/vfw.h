// The AVI file service: movie files opened for reading, their streams, samples and video frames.
//
// Choices where the real platform leaves room:
// - Files are RIFF "AVI " files, read whole at the open. A file opens when its "hdrl" list holds a
//   main header ("avih") and its streams ("strl": "strh" and "strf"); the samples are the chunks
//   of the "movi" list (also inside "rec " lists), matched to streams by the chunk's two-digit
//   number; "idx1" is not needed. Anything that breaks these rules, or any size that points past
//   its block, fails the open with AVIERR_FILEREAD (AVIERR_FILEOPEN when the file cannot be read).
// - A stream's length counts what the file holds, not what its header claims: a video stream has
//   one sample per chunk, an audio stream one per dwSampleSize bytes (nBlockAlign of its format
//   when the header gives 0). A stream with a scale or rate of 0 opens, and its times are -1.
// - AVIStreamRead of samples from lStart on reads whole samples only, no more than the buffer
//   holds (AVIERR_BUFFERTOOSMALL when not even one fits) and no more than the stream has;
//   a start outside the stream gives AVIERR_NODATA, a negative count AVIERR_BADPARAM. Without a
//   buffer it answers the bytes and samples that the request would read.
// - AVIStreamTimeToSample gives floor(time × rate / (scale × 1000)), AVIStreamSampleToTime the
//   inverse rounded down, neither clamped to the stream; -1 for a negative argument.
// - AVIStreamGetFrameOpen decodes uncompressed DIB video (8, 16, 24 and 32 bits), and compressed
//   video that the codec manager ("MSvfw32.dll" in the program's folder, loaded by full path)
//   decompresses to 24 bits; without a codec manager a compressed stream gives no frame object,
//   and a sample it cannot decompress gives no frame. It gives a frame of the wanted format's bit
//   count (8 only from 8-bit video, whose colours it keeps), of
//   the stream's own format for no wanted format, and of the screen's bit count for
//   AVIGETFRAMEF_BESTDISPLAYFMT. AVIStreamGetFrame gives a packed DIB (header, colours, rows)
//   that stays valid until the next call on the object or its close; a frame whose chunk is empty
//   repeats the frame before it, one whose chunk is too short for its rows gives none.
// - Objects are reference counted as the real service's are: a stream holds its file, so a file
//   released before its streams stays until they are released too.
#pragma once

#include "mmsystem.h"
#include "wingdi.h"

typedef LONG HRESULT;
typedef DWORD FOURCC;

#define mmioFOURCC(a, b, c, d) \
    ((DWORD)(BYTE)(a) | ((DWORD)(BYTE)(b) << 8) | ((DWORD)(BYTE)(c) << 16) | \
     ((DWORD)(BYTE)(d) << 24))
#define streamtypeVIDEO mmioFOURCC('v', 'i', 'd', 's')
#define streamtypeAUDIO mmioFOURCC('a', 'u', 'd', 's')

#define OF_READ 0x00000000
#define OF_SHARE_DENY_WRITE 0x00000020

#define AVIERR_OK 0
#define MAKE_AVIERR(error) ((HRESULT)(0x80040000u | (0x4000u + (error))))
#define AVIERR_UNSUPPORTED MAKE_AVIERR(101)
#define AVIERR_BADFORMAT MAKE_AVIERR(102)
#define AVIERR_MEMORY MAKE_AVIERR(103)
#define AVIERR_BADPARAM MAKE_AVIERR(106)
#define AVIERR_BADHANDLE MAKE_AVIERR(108)
#define AVIERR_FILEREAD MAKE_AVIERR(109)
#define AVIERR_FILEOPEN MAKE_AVIERR(111)
#define AVIERR_NODATA MAKE_AVIERR(115)
#define AVIERR_BUFFERTOOSMALL MAKE_AVIERR(116)

#define AVIGETFRAMEF_BESTDISPLAYFMT 1

typedef struct _AVIFILEINFOA {
    DWORD dwMaxBytesPerSec;
    DWORD dwFlags;
    DWORD dwCaps;
    DWORD dwStreams;
    DWORD dwSuggestedBufferSize;
    DWORD dwWidth;
    DWORD dwHeight;
    DWORD dwScale;
    DWORD dwRate;
    DWORD dwLength;
    DWORD dwEditCount;
    char szFileType[64];
} AVIFILEINFOA, *LPAVIFILEINFOA;
static_assert(sizeof(AVIFILEINFOA) == 108, "AVIFILEINFOA is 108 bytes");

typedef struct _AVISTREAMINFOA {
    DWORD fccType;
    DWORD fccHandler;
    DWORD dwFlags;
    DWORD dwCaps;
    WORD wPriority;
    WORD wLanguage;
    DWORD dwScale;
    DWORD dwRate;
    DWORD dwStart;
    DWORD dwLength;
    DWORD dwInitialFrames;
    DWORD dwSuggestedBufferSize;
    DWORD dwQuality;
    DWORD dwSampleSize;
    RECT rcFrame;
    DWORD dwEditCount;
    DWORD dwFormatChangeCount;
    char szName[64];
} AVISTREAMINFOA, *LPAVISTREAMINFOA;
static_assert(sizeof(AVISTREAMINFOA) == 140, "AVISTREAMINFOA is 140 bytes");

DECLARE_HANDLE(PAVIFILE);
DECLARE_HANDLE(PAVISTREAM);
DECLARE_HANDLE(PGETFRAME);

void AVIFileInit();
void AVIFileExit();
// The handler is ignored: every file is read as AVI. Only reading modes open.
HRESULT AVIFileOpenA(PAVIFILE* file, LPCSTR path, UINT mode, void* handler);
#define AVIFileOpen AVIFileOpenA
// The count of references left.
ULONG AVIFileRelease(PAVIFILE file);
HRESULT AVIFileInfoA(PAVIFILE file, LPAVIFILEINFOA info, LONG size);
// The index-th stream of the type (0: any type); AVIERR_NODATA when there is none.
HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG index);

ULONG AVIStreamRelease(PAVISTREAM stream);
HRESULT AVIStreamInfoA(PAVISTREAM stream, LPAVISTREAMINFOA info, LONG size);
// Copies the stream's format ("strf") as far as *size allows and sets *size to its whole size.
HRESULT AVIStreamReadFormat(PAVISTREAM stream, LONG position, LPVOID format, LONG* size);
HRESULT AVIStreamRead(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer, LONG bufferSize,
                      LONG* bytes, LONG* samplesRead);
LONG AVIStreamStart(PAVISTREAM stream);
LONG AVIStreamLength(PAVISTREAM stream);
LONG AVIStreamTimeToSample(PAVISTREAM stream, LONG time);
LONG AVIStreamSampleToTime(PAVISTREAM stream, LONG sample);

// None for a stream that cannot be decoded to the wanted format.
PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, LPBITMAPINFOHEADER wanted);
LPVOID AVIStreamGetFrame(PGETFRAME frames, LONG position);
HRESULT AVIStreamGetFrameClose(PGETFRAME frames);
