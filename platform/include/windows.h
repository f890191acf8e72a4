// The subset of the Windows API that the modules call, for the headless platform.
// Text is narrow (char) throughout; the wide-character entry points are not provided.
// headless.h holds the platform's own controls for tests and the shell (drivers, records, roots).
#pragma once

#include <cstddef>
#include <cstdint>

#include "wintypes.h"
#include "winerror.h"
#include "libloaderapi.h"
#include "winbase.h"
#include "winnls.h"
#include "fileapi.h"
#include "synchapi.h"
#include "wingdi.h"
#include "winuser.h"
#include "copydata.h"
#include "winver.h"
#include "shellapi.h"
#include "commdlg.h"
