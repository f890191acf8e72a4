// Writing a file so that a failed write keeps the old one whole: the bytes go to a new temporary
// file beside the target (same folder, so the rename is atomic), which replaces the target only
// when every write succeeded. The target's name goes through the platform's path mapping
// (headless.h); the new file takes an existing target's permissions. Through a link, the file it
// names is replaced. A target that is a device or a pipe is written directly: it cannot be
// replaced and keeps nothing.
//
// A read-only target (fileapi.h) or a folder fails the open with ERROR_ACCESS_DENIED, a missing
// folder with ERROR_PATH_NOT_FOUND. A failed write or rename fails the commit (ERROR_WRITE_FAULT,
// ERROR_DISK_FULL or the rename's error) and removes the temporary; the target is untouched.
// Every stream that the open gives ends in one commit or one discard, never in fclose.
#pragma once

#include <cstdio>

#include "wintypes.h"

// A stream for writing bytes to the replacement of target, or null (GetLastError says why).
FILE* OpenFileReplacement(LPCSTR target);
// Closes the stream; when all went well, renames the temporary over the target. Either way the
// stream is gone afterwards.
BOOL CommitFileReplacement(FILE* replacement);
// Closes the stream and removes the temporary, leaving the target as it was.
void DiscardFileReplacement(FILE* replacement);
