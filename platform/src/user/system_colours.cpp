// System colours of the classic scheme, and their brushes: one permanent brush per colour.
#include <array>
#include <memory>
#include <mutex>

#include "gdi/gdiobjects.h"

using namespace headless;

namespace {

constexpr std::array<COLORREF, COLOR_BTNTEXT + 1> colours{
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // desktop
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(192, 192, 192),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlighted text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
};

struct SystemBrush : GdiObject {
    explicit SystemBrush(COLORREF brushColour) : GdiObject(GdiKind::Brush), colour(brushColour)
    {
        permanent = true;
    }
    const COLORREF colour;
};

bool known(int index)
{
    return index >= 0 && index < static_cast<int>(colours.size());
}

}  // namespace

DWORD GetSysColor(int index)
{
    return known(index) ? colours[index] : 0;
}

HBRUSH GetSysColorBrush(int index)
{
    if (!known(index))
        return nullptr;
    static std::mutex mutex;
    static std::array<HGDIOBJ, colours.size()> brushes{};
    std::lock_guard<std::mutex> lock(mutex);
    if (!brushes[index])
        brushes[index] = gdiObjects().add(std::make_shared<SystemBrush>(colours[index]));
    return static_cast<HBRUSH>(brushes[index]);
}
