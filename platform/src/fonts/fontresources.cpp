/*
 * Adds a font file to the process's catalog and returns how many installed faces have exactly the
 * mapped path, so a collection can count more than once; a null name or a refused file gives 0.
 */
#include <algorithm>
#include <string>

#include "fonts/fontcatalog.h"
#include "headless.h"
#include "wingdi.h"

int AddFontResourceA(LPCSTR fileName)
{
    if (!fileName)
        return 0;
    const std::string path = headless::MapPath(fileName);
    if (!headless::fonts::addFontFile(path))
        return 0;
    std::vector<headless::fonts::FontFile> fonts = headless::fonts::installedFonts();
    return static_cast<int>(
        std::count_if(fonts.begin(), fonts.end(),
                      [&](const headless::fonts::FontFile& f) { return f.path == path; }));
}
