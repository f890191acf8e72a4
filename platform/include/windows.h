// The subset of the Windows API that the modules call, for the headless platform.
// Text is narrow (char) throughout; the wide-character entry points are not provided.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wintypes.h"
#include "libloaderapi.h"
