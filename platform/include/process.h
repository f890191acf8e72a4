// The C runtime's thread start: a thread of synchapi.h, whose handle it gives as a number.
#pragma once

#include <cstdint>

#include "synchapi.h"

uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned(WINAPI* start)(void*),
                         void* argument, unsigned initFlag, unsigned* threadId);
