/*
 * Keeps the process-wide tables of drawing objects and device contexts, and ties the two together
 * through selection. A new DC takes the stock object of each kind and counts itself in that
 * object's selections; select moves the count from one object to another, and the destructor gives
 * the counts back. Drawing calls turn an HDC into a DC with findDeviceContext and ask its
 * surface() for the Bitmap to draw on. The slots hold handles, not pointers, so each use looks the
 * object up again and must accept that it is gone.
 */
#include "gdiobjects.h"

#include <map>

#include "headless.h"

namespace headless {

namespace {

std::mutex stockMutex;
// Zeroed before any dynamic initializer runs, so a stock object registered by another file's
// static initializer is not overwritten. A null entry means none exists yet, and stockObject makes
// it on demand.
std::array<HGDIOBJ, gdiKindCount> stockObjects{};

std::size_t slot(GdiKind kind)
{
    return static_cast<std::size_t>(kind);
}

}  // namespace

std::shared_ptr<GdiObject> GdiObjectTable::find(HGDIOBJ handle, GdiKind kind) const
{
    auto object = find(handle);
    return object && object->kind == kind ? object : nullptr;
}

GdiObjectTable& gdiObjects()
{
    // Made on first call, so static initializers elsewhere can already add objects, and never
    // destroyed, so it outlives users that run during exit.
    static auto* table = new GdiObjectTable;
    return *table;
}

HGDIOBJ stockObject(GdiKind kind)
{
    std::lock_guard<std::mutex> lock(stockMutex);
    HGDIOBJ& object = stockObjects[slot(kind)];
    if (!object)
        object = gdiObjects().add(kind == GdiKind::Bitmap ? std::make_shared<Bitmap>(1, 1, 1)
                                                          : std::make_shared<GdiObject>(kind));
    return object;
}

void setStockObject(GdiKind kind, HGDIOBJ object)
{
    std::lock_guard<std::mutex> lock(stockMutex);
    // Only DCs made from now on start with this object. Existing ones keep the earlier handle,
    // which isStockObject no longer recognises.
    stockObjects[slot(kind)] = object;
}

bool isStockObject(HGDIOBJ object)
{
    std::lock_guard<std::mutex> lock(stockMutex);
    for (HGDIOBJ stock : stockObjects)
        if (stock && stock == object)
            return true;
    return false;
}

Bitmap::Bitmap(int bitmapWidth, int bitmapHeight, int bitmapBitsPerPixel)
    : GdiObject(GdiKind::Bitmap), width(bitmapWidth), height(bitmapHeight),
      bitsPerPixel(bitmapBitsPerPixel),
      bits(strideOf(bitmapWidth, bitmapBitsPerPixel) * static_cast<std::size_t>(bitmapHeight))
{
    // Indexed bitmaps get a full table, 256 colours for 8 bits, all black at first. A monochrome
    // one gets white as colour 1.
    if (bitsPerPixel <= 8)
        colours.resize(std::size_t{1} << bitsPerPixel);
    if (bitsPerPixel == 1)
        colours[1] = {255, 255, 255, 0};
}

std::size_t Bitmap::strideOf(int width, int bitsPerPixel)
{
    // 15-bit pixels occupy 16 bits, so 3 of them are 48 bits and the row is padded to 8 bytes.
    const std::size_t storedBits = bitsPerPixel == 15 ? 16 : static_cast<std::size_t>(bitsPerPixel);
    return (static_cast<std::size_t>(width) * storedBits + 31) / 32 * 4;
}

DeviceContext::DeviceContext(Target dcTarget, HWND dcWindow) : target(dcTarget), window(dcWindow)
{
    for (std::size_t kind = 0; kind < gdiKindCount; ++kind) {
        HGDIOBJ stock = stockObject(static_cast<GdiKind>(kind));
        if (auto object = gdiObjects().find(stock))
            ++object->selections;
        selected_[kind] = stock;
    }
}

DeviceContext::~DeviceContext()
{
    for (HGDIOBJ handle : selected_)
        if (auto object = gdiObjects().find(handle))
            --object->selections;
}

HGDIOBJ DeviceContext::selected(GdiKind kind) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return selected_[slot(kind)];
}

HGDIOBJ DeviceContext::select(HGDIOBJ handle, GdiKind kind)
{
    auto object = gdiObjects().find(handle, kind);
    if (!object)
        return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    HGDIOBJ& current = selected_[slot(kind)];
    // Selecting the current object again must stop here: a bitmap's count is already 1, so the
    // claim below would refuse it.
    if (current == handle)
        return current;
    // A bitmap is drawn on by one DC at a time; stock objects are shared by all.
    if (kind == GdiKind::Bitmap && !isStockObject(handle)) {
        int unselected = 0;
        // Test and claim are one atomic step, so two DCs racing for the same bitmap cannot both
        // get it.
        if (!object->selections.compare_exchange_strong(unselected, 1))
            return nullptr;
    } else {
        ++object->selections;
    }
    // The old object is let go only after the new one is claimed, so a refused select leaves the
    // DC as it was.
    if (auto previous = gdiObjects().find(current))
        --previous->selections;
    HGDIOBJ previous = current;
    current = handle;
    return previous;
}

std::shared_ptr<Bitmap> DeviceContext::surface() const
{
    switch (target) {
    case Target::Window:
        return windowSurface(window);
    case Target::Memory:
        return findGdiObject<Bitmap>(selected(GdiKind::Bitmap), GdiKind::Bitmap);
    case Target::Screen:
        break;
    }
    return nullptr;
}

HandleTable<DeviceContext, HDC>& deviceContexts()
{
    static auto* table = new HandleTable<DeviceContext, HDC>;
    return *table;
}

std::shared_ptr<DeviceContext> findDeviceContext(HDC dc)
{
    return deviceContexts().get(dc);
}

std::shared_ptr<Bitmap> windowSurface(HWND window)
{
    static std::mutex mutex;
    static auto* surfaces = new std::map<HWND, std::shared_ptr<Bitmap>>;
    RECT client{};
    if (!IsWindow(window) || !GetClientRect(window, &client))
        return nullptr;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int bits = GetScreenFormat().bitsPerPixel;
    std::lock_guard<std::mutex> lock(mutex);
    // Windows destroyed since are forgotten here, their handles never coming back.
    for (auto entry = surfaces->begin(); entry != surfaces->end();)
        entry = IsWindow(entry->first) ? std::next(entry) : surfaces->erase(entry);
    // A window seen for the first time gets a null entry here, which the next test fills. On a
    // change of size or depth the new surface starts zeroed, while callers still holding the old
    // one keep it alive.
    auto& surface = (*surfaces)[window];
    if (!surface || surface->width != width || surface->height != height ||
        surface->bitsPerPixel != bits)
        surface = std::make_shared<Bitmap>(width, height, bits);
    return surface;
}

}  // namespace headless
