// The font kind of the GDI's object table: the request as made, and the installed font it comes
// to, looked up on first use so that making fonts (and the stock font of every new DC) costs
// nothing until text is measured or outlined.
#pragma once

#include <memory>
#include <mutex>

#include "fonts/scaledfont.h"
#include "gdi/gdiobjects.h"

namespace headless::fonts {

struct Font : GdiObject {
    explicit Font(const LOGFONTA& request) : GdiObject(GdiKind::Font), request(request) {}
    // Null when no installed font answers the request.
    std::shared_ptr<ScaledFont> scaled();

    const LOGFONTA request;

private:
    std::once_flag looked;
    std::shared_ptr<ScaledFont> found;
};

// The font selected into the DC; null for an unknown DC.
std::shared_ptr<ScaledFont> selectedFont(HDC dc);

}  // namespace headless::fonts
