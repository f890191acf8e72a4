// The multimedia services the modules call: the MCI command-string interface, PlaySound and wave
// output. Nothing is ever heard: every call is recorded (headless_multimedia.h) and answered as the
// real services would answer it.
//
// Choices where the real platform leaves room:
// - MCI knows the commands open, play, stop, close and status. A device is named by the element
//   of its open command (quoted names may hold spaces; the quotes are not part of the name) or by
//   its "alias". open fails with MCIERR_FILE_NOT_FOUND for a file that does not exist and with
//   MCIERR_DEVICE_OPEN for a name already open; the other commands fail with
//   MCIERR_INVALID_DEVICE_NAME for a device that is not open, and unknown commands with
//   MCIERR_UNRECOGNIZED_COMMAND. "close all" closes every device.
// - A play never ends by itself: the test or the shell ends it (headless::EndMciPlay). A play with
//   "notify" then posts MM_MCINOTIFY (MCI_NOTIFY_SUCCESSFUL, the device id) to the callback window;
//   a newer notify play of the device supersedes it (MCI_NOTIFY_SUPERSEDED), and stop or close
//   while it plays abort it (MCI_NOTIFY_ABORTED).
// - PlaySound succeeds for a null name (stopping what plays) and for a named file that exists
//   (SND_FILENAME); any other name fails, as a system without sound aliases answers.
// - Wave output has one device, a null one that plays PCM at real-time pace on the platform's
//   clock (synchapi.h): written blocks play one after another at nAvgBytesPerSec, and each is
//   marked WHDR_DONE (and loses WHDR_INQUEUE) once the clock has passed its end. The device's own
//   thread sets those flags with atomic stores, so a caller that polls dwFlags reads it atomically
//   (__atomic_load_n). Only WAVE_FORMAT_PCM with non-zero channels, rate, block align and
//   bytes per second opens (else WAVERR_BADFORMAT); callbacks are not made (CALLBACK_NULL only,
//   else MMSYSERR_INVALFLAG). The position counts the bytes played since the open or the last
//   waveOutReset; waveOutReset returns every queued block at once (WHDR_DONE) and leaves a pause
//   in place, waveOutRestart ends it. headless::SetWaveDeviceMissing makes the system one without
//   a device: waveOutGetNumDevs gives 0 and waveOutOpen MMSYSERR_NODRIVER.
#pragma once

#include "wintypes.h"

typedef DWORD MCIERROR;
typedef UINT MCIDEVICEID;

#define MM_MCINOTIFY 0x03B9

#define MCI_NOTIFY_SUCCESSFUL 0x0001
#define MCI_NOTIFY_SUPERSEDED 0x0002
#define MCI_NOTIFY_ABORTED 0x0004
#define MCI_NOTIFY_FAILURE 0x0008

#define MCIERR_BASE 256
#define MCIERR_UNRECOGNIZED_COMMAND (MCIERR_BASE + 5)
#define MCIERR_INVALID_DEVICE_NAME (MCIERR_BASE + 7)
#define MCIERR_DEVICE_OPEN (MCIERR_BASE + 9)
#define MCIERR_FILE_NOT_FOUND (MCIERR_BASE + 19)
#define MCIERR_MISSING_PARAMETER (MCIERR_BASE + 161)

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_PURGE 0x0040
#define SND_NOWAIT 0x00002000
#define SND_ALIAS 0x00010000
#define SND_FILENAME 0x00020000

typedef UINT MMRESULT;
DECLARE_HANDLE(HWAVEOUT);
typedef HWAVEOUT* LPHWAVEOUT;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11
#define WAVERR_BASE 32
#define WAVERR_BADFORMAT (WAVERR_BASE + 0)
#define WAVERR_STILLPLAYING (WAVERR_BASE + 1)
#define WAVERR_UNPREPARED (WAVERR_BASE + 2)

#define WAVE_MAPPER ((UINT)-1)
#define WAVE_FORMAT_PCM 1
#define CALLBACK_NULL 0x00000000L

#define WHDR_DONE 0x00000001
#define WHDR_PREPARED 0x00000002
#define WHDR_BEGINLOOP 0x00000004
#define WHDR_ENDLOOP 0x00000008
#define WHDR_INQUEUE 0x00000010

#define TIME_MS 0x0001
#define TIME_SAMPLES 0x0002
#define TIME_BYTES 0x0004

#pragma pack(push, 1)
typedef struct tWAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
} WAVEFORMATEX, *LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");

typedef struct wavehdr_tag {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    struct wavehdr_tag* lpNext;
    DWORD_PTR reserved;
} WAVEHDR, *LPWAVEHDR;

typedef struct mmtime_tag {
    UINT wType;
    union {
        DWORD ms;
        DWORD sample;
        DWORD cb;
    } u;
} MMTIME, *LPMMTIME;

UINT waveOutGetNumDevs();
MMRESULT waveOutOpen(LPHWAVEOUT waveOut, UINT device, LPCWAVEFORMATEX format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags);
// WAVERR_STILLPLAYING while blocks are queued.
MMRESULT waveOutClose(HWAVEOUT waveOut);
MMRESULT waveOutPrepareHeader(HWAVEOUT waveOut, LPWAVEHDR header, UINT size);
MMRESULT waveOutUnprepareHeader(HWAVEOUT waveOut, LPWAVEHDR header, UINT size);
MMRESULT waveOutWrite(HWAVEOUT waveOut, LPWAVEHDR header, UINT size);
MMRESULT waveOutPause(HWAVEOUT waveOut);
MMRESULT waveOutRestart(HWAVEOUT waveOut);
MMRESULT waveOutReset(HWAVEOUT waveOut);
// TIME_BYTES, TIME_SAMPLES or TIME_MS; any other type is answered in bytes.
MMRESULT waveOutGetPosition(HWAVEOUT waveOut, LPMMTIME time, UINT size);

MCIERROR mciSendString(LPCSTR command, LPSTR returnString, UINT returnLength, HWND callback);
// FALSE for a code without a text; the text is cut to the buffer and always ended.
BOOL mciGetErrorString(MCIERROR error, LPSTR buffer, UINT length);
BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags);
