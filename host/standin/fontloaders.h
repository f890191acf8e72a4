// The font manager's side for the stand-in: where it finds the outline-font loader classes (the
// class registry's, installed by whoever loads the modules), and its reset before they go.
#pragma once

#include <functional>
#include <vector>

#include "classdesc.h"
#include "hostapi.h"

namespace standin {

using FontLoaderClasses = std::function<std::vector<PluginClassDescriptor*>()>;
HOST_API void SetFontLoaderClasses(FontLoaderClasses classes);
// Closes every open font, ends its loader and forgets the fonts reported so far.
HOST_API void ResetFontManager();
// Fonts open now, each counted once.
HOST_API int OpenFontCount();

}  // namespace standin
