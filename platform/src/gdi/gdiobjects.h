// The GDI's objects and device contexts.
//
// Every drawing object (bitmap, palette, font, pen, brush) is a GdiObject of one GdiKind in one
// table; a handle is unique across kinds, and a lookup names the kind it wants. An object's
// destructor is its destroy: DeleteObject drops the table's reference, and what the object holds
// goes when its last user lets it go. An object selected into a device context is not deleted
// (DeleteObject answers FALSE), and a stock object never is (DeleteObject answers TRUE).
//
// A device context keeps, for each kind, the object selected into it; a new one holds the kind's
// stock object. A DC draws on its surface: a window's pixel surface, or the bitmap selected into a
// memory DC (the screen's DC has none).
//
// A new kind plugs in without editing this group: derive its object from GdiObject with its kind
// and a destructor that frees what it holds, register it with gdiObjects().add(object), read it
// back with findGdiObject<Type>(handle, kind), and read a DC's current one with
// dc.selected(kind). SelectObject swaps it like any other. A new DC holds the kind's stock object,
// which is a plain GdiObject (findGdiObject<Type> answers null for it) until the kind registers
// one of its own type (fonts: the system font) with setStockObject(kind, handle).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "handle_table.h"
#include "windows.h"

namespace headless {

enum class GdiKind { Bitmap, Palette, Font, Pen, Brush };
constexpr std::size_t gdiKindCount = 5;

struct GdiObject {
    explicit GdiObject(GdiKind objectKind) : kind(objectKind) {}
    virtual ~GdiObject() = default;
    const GdiKind kind;
    std::atomic<int> selections{0};  // how many DCs hold it
    bool permanent = false;          // like a stock object, DeleteObject keeps it
};

class GdiObjectTable {
public:
    HGDIOBJ add(std::shared_ptr<GdiObject> object) { return table_.add(std::move(object)); }
    std::shared_ptr<GdiObject> find(HGDIOBJ handle) const { return table_.get(handle); }
    std::shared_ptr<GdiObject> find(HGDIOBJ handle, GdiKind kind) const;
    std::shared_ptr<GdiObject> remove(HGDIOBJ handle) { return table_.remove(handle); }

private:
    HandleTable<GdiObject, HGDIOBJ> table_;
};

GdiObjectTable& gdiObjects();

template <class Type>
std::shared_ptr<Type> findGdiObject(HGDIOBJ handle, GdiKind kind)
{
    return std::dynamic_pointer_cast<Type>(gdiObjects().find(handle, kind));
}

// The object a new DC holds of the kind: the one a kind registered, or else a plain object of the
// kind made on first use. A memory DC's stock bitmap is 1x1 and monochrome; the stock palette
// holds the twenty static colours.
HGDIOBJ stockObject(GdiKind kind);
void setStockObject(GdiKind kind, HGDIOBJ object);
bool isStockObject(HGDIOBJ object);

// A bitmap's pixels: rows top-down, each padded to 4 bytes as in a DIB; colours for 8 bits and
// fewer. The pixels are drawn from several threads (a render thread, a test reading a window), so
// they are touched under the bitmap's mutex.
struct Bitmap : GdiObject {
    Bitmap(int bitmapWidth, int bitmapHeight, int bitmapBitsPerPixel);
    static std::size_t strideOf(int width, int bitsPerPixel);
    std::size_t stride() const { return strideOf(width, bitsPerPixel); }

    std::mutex mutex;
    int width;
    int height;
    int bitsPerPixel;
    std::vector<BYTE> bits;
    std::vector<RGBQUAD> colours;
};

struct Palette : GdiObject {
    explicit Palette(std::vector<PALETTEENTRY> paletteEntries)
        : GdiObject(GdiKind::Palette), entries(std::move(paletteEntries))
    {
    }
    std::vector<RGBQUAD> colours() const;

    const std::vector<PALETTEENTRY> entries;
};

struct DeviceContext {
    enum class Target { Screen, Window, Memory };

    DeviceContext(Target dcTarget, HWND dcWindow);
    ~DeviceContext();  // lets go of what it holds
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    HGDIOBJ selected(GdiKind kind) const;
    // Puts the object in the slot of its kind; the previous one, or null when refused.
    HGDIOBJ select(HGDIOBJ handle, GdiKind kind);
    // The surface drawn on: the window's, or the memory DC's bitmap; null for the screen's DC.
    std::shared_ptr<Bitmap> surface() const;

    const Target target;
    const HWND window;  // for a window's DC
    std::atomic<int> mapMode{MM_TEXT};
    std::atomic<int> stretchMode{BLACKONWHITE};
    std::atomic<bool> paletteInBackground{false};
    std::atomic<int> rop2{R2_COPYPEN};
    std::atomic<int> bkMode{OPAQUE};
    // Moves the pen position; the previous one.
    POINT moveTo(int x, int y)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const POINT before = position_;
        position_ = {x, y};
        return before;
    }

private:
    mutable std::mutex mutex_;
    std::array<HGDIOBJ, gdiKindCount> selected_{};
    POINT position_{0, 0};
};

HandleTable<DeviceContext, HDC>& deviceContexts();
std::shared_ptr<DeviceContext> findDeviceContext(HDC dc);

// The pixel surface of a window, at its client size and the screen's format, made on first use
// and remade when either changes; null for a window that does not exist.
std::shared_ptr<Bitmap> windowSurface(HWND window);

}  // namespace headless
