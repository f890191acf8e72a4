#include "fonts/fontcatalog.h"
#include "headless.h"
#include "wingdi.h"

int AddFontResourceA(LPCSTR fileName)
{
    if (!fileName)
        return 0;
    size_t before = headless::fonts::installedFonts().size();
    if (!headless::fonts::addFontFile(headless::MapPath(fileName)))
        return 0;
    return static_cast<int>(headless::fonts::installedFonts().size() - before);
}
