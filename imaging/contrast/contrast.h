// Module-wide state of the contrast module: the handle the entry function keeps and the string
// loader, both from the kit.
#pragma once

#include "classdesc.h"
#include "kit/moduleinstance.h"
#include "pluginexports.h"
