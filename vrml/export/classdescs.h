// The module's four class descriptors, in LibClassDesc order.
#pragma once

#include "classdesc.h"

extern PluginClassDescriptor& lodClassDesc;
extern PluginClassDescriptor& duduExportClassDesc;
extern PluginClassDescriptor& inlineClassDesc;
extern PluginClassDescriptor& triggerClassDesc;
