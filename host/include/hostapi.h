// Modules are built with hidden visibility; everything the host libraries offer them is marked
// with HOST_API so that its symbols (functions, vtables, type information) stay visible.
#pragma once

#define HOST_API __attribute__((visibility("default")))
