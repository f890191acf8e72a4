// TrueTypeBezFont: the class of the TrueType outline-font loader, as the module's frame publishes it; its
// behaviour comes with the class itself.
#pragma once

#include "bezfontloader.h"

inline constexpr Class_ID TrueTypeBezFontClassID(0x1800, 0);

class TrueTypeBezFont : public BezFontLoader {};
