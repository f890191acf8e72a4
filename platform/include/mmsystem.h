// The multimedia services the modules call: the MCI command-string interface and PlaySound.
// Nothing is ever heard: every call is recorded (headless_multimedia.h) and answered as the real services
// would answer it.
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

MCIERROR mciSendString(LPCSTR command, LPSTR returnString, UINT returnLength, HWND callback);
// FALSE for a code without a text; the text is cut to the buffer and always ended.
BOOL mciGetErrorString(MCIERROR error, LPSTR buffer, UINT length);
BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags);
