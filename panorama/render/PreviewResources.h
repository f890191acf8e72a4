// Resources of the preview window: its icon in the plug-in module, its menu and the text that
// names its INI section in the resource module.
#pragma once

#define IconPreview 107
#define StringPreviewSection 732
#define MenuPreview 746

#define CommandAntialias0 40003
#define CommandAntialias1 40004
#define CommandAntialias2 40005
#define CommandPan 40006
#define CommandTilt 40007
#define CommandRoll 40008
#define CommandZoom 40009
#define CommandUpDownView 40010
#define CommandResetView 40011
