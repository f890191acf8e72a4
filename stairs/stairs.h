// Module-wide state of the stairs module: the handle the entry function keeps and the string
// loader every user-visible text goes through, both from the kit.
#pragma once

#include "kit/moduleinstance.h"
