// Module-wide state of the meshsnap module: the handle the entry function keeps and the string
// loader, both from the kit.
#pragma once

#include "kit/moduleinstance.h"
