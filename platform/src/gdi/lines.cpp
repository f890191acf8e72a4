// Line drawing: the pen position, the raster and background modes, and the record of lines.
#include <mutex>
#include <vector>

#include "headless.h"
#include "pens.h"

using namespace headless;

namespace {

// Guards lines, which any thread that draws may extend; Lines() hands out a copy so that the
// caller reads it without the lock.
std::mutex linesMutex;
std::vector<LineRecord> lines;

}  // namespace

namespace headless {

std::vector<LineRecord> Lines()
{
    std::lock_guard<std::mutex> lock(linesMutex);
    return lines;
}

void ClearLines()
{
    std::lock_guard<std::mutex> lock(linesMutex);
    lines.clear();
}

}  // namespace headless

// Answers the previous mode; 0 lies below R2_BLACK and so marks a failure.
int SetROP2(HDC dc, int mode)
{
    auto context = findDeviceContext(dc);
    if (!context || mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return context->rop2.exchange(mode);
}

int GetROP2(HDC dc)
{
    auto context = findDeviceContext(dc);
    return context ? context->rop2.load() : 0;
}

int SetBkMode(HDC dc, int mode)
{
    auto context = findDeviceContext(dc);
    if (!context || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return context->bkMode.exchange(mode);
}

int GetBkMode(HDC dc)
{
    auto context = findDeviceContext(dc);
    return context ? context->bkMode.load() : 0;
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous)
{
    auto context = findDeviceContext(dc);
    if (!context)
        return FALSE;
    const POINT before = context->moveTo(x, y);
    if (previous)
        *previous = before;
    return TRUE;
}

// Records the line with the DC's current pen and modes; no surface pixel is changed.
BOOL LineTo(HDC dc, int x, int y)
{
    auto context = findDeviceContext(dc);
    if (!context)
        return FALSE;
    LineRecord line;
    line.window = context->window;
    // Reads the start and stores the end as the new position in one locked step, so lines chain:
    // from (0,0), LineTo(5,0) and LineTo(5,5) record (0,0)-(5,0) and (5,0)-(5,5).
    line.from = context->moveTo(x, y);
    line.to = {x, y};
    // Without a Pen in the slot the record keeps its default style, width and colour.
    if (auto pen = findGdiObject<Pen>(context->selected(GdiKind::Pen), GdiKind::Pen)) {
        line.style = pen->style;
        line.width = pen->width;
        line.colour = pen->colour;
    }
    line.rop2 = context->rop2.load();
    line.bkMode = context->bkMode.load();
    std::lock_guard<std::mutex> lock(linesMutex);
    // Drops the oldest records so that the one added next brings the count to MaxLineRecords at
    // most; at exactly the limit, one goes.
    if (lines.size() >= MaxLineRecords)
        lines.erase(lines.begin(),
                    lines.begin() + static_cast<std::ptrdiff_t>(lines.size() - MaxLineRecords + 1));
    lines.push_back(line);
    return TRUE;
}
