// What every part of the worldwriter module shares: the module handle and the string loader,
// both from the kit.
#pragma once

#include "kit/moduleinstance.h"
