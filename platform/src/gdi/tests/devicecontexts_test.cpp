/*
 * Checks how handles, device contexts and the screen's format depend on one another. The fixture
 * gives each test a fresh window and the default screen format, and objects made by add() count
 * their destruction in destroyed_. The tests select, swap and release objects and watch what
 * DeleteObject answers: an object held by a DC stays until it is swapped out or the DC goes. The
 * later ones cover window surfaces, map modes and the capabilities that follow a change of screen
 * format.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fixture/resource.h"
#include "gdi/gdiobjects.h"
#include "headless.h"
#include "windows.h"

namespace {

using headless::GdiKind;

// An object of a kind the GDI group knows only through the table, as another group adds one.
struct CountedObject : headless::GdiObject {
    // Keeps a reference to the fixture's counter, so the fixture must outlive the object.
    CountedObject(GdiKind kind, int& destroyed) : GdiObject(kind), destroyed_(destroyed) {}
    ~CountedObject() override { ++destroyed_; }
    int& destroyed_;
};

class DeviceContexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The screen format outlives a test, so it is reset here and in TearDown.
        headless::ResetScreenFormat();
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = DefWindowProc;
        windowClass.lpszClassName = "SurfaceWindow";
        RegisterClass(&windowClass);
        window_ = CreateWindow("SurfaceWindow", "", WS_OVERLAPPED, 0, 0, 100, 50, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override
    {
        // The window goes before its class, as a class with live windows can't be unregistered.
        // window_ is null here after the test that destroys the window itself.
        DestroyWindow(window_);
        UnregisterClass("SurfaceWindow", nullptr);
        headless::ResetScreenFormat();
    }

    HGDIOBJ add(GdiKind kind)
    {
        // No pointer is kept here, so the table's own is what holds the object; destroyed_ rises
        // once that and any other holder let go.
        return headless::gdiObjects().add(std::make_shared<CountedObject>(kind, destroyed_));
    }

    HWND window_ = nullptr;
    int destroyed_ = 0;
};

constexpr GdiKind allKinds[] = {GdiKind::Bitmap, GdiKind::Palette, GdiKind::Font, GdiKind::Pen,
                                GdiKind::Brush};

TEST_F(DeviceContexts, ObjectsAreFoundOnlyAsTheirOwnKind)
{
    for (GdiKind kind : allKinds) {
        HGDIOBJ object = add(kind);
        for (GdiKind other : allKinds)
            EXPECT_EQ(headless::gdiObjects().find(object, other) != nullptr, other == kind);
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_EQ(headless::gdiObjects().find(object), nullptr);
        EXPECT_FALSE(DeleteObject(object));
    }
    EXPECT_EQ(destroyed_, 5);
}

TEST_F(DeviceContexts, SelectingSwapsOnlyTheObjectOfTheSameKind)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    auto context = headless::findDeviceContext(dc);
    // Bitmaps and palettes are left out: a CountedObject is no headless::Bitmap, and palettes go
    // in through SelectPalette, not SelectObject.
    for (GdiKind kind : {GdiKind::Font, GdiKind::Pen, GdiKind::Brush}) {
        const HGDIOBJ stock = context->selected(kind);
        EXPECT_EQ(stock, headless::stockObject(kind));
        HGDIOBJ first = add(kind);
        HGDIOBJ second = add(kind);
        EXPECT_EQ(SelectObject(dc, first), stock);
        EXPECT_EQ(SelectObject(dc, second), first);
        EXPECT_EQ(context->selected(kind), second);
        for (GdiKind other : allKinds) {
            if (other != kind)
                EXPECT_EQ(context->selected(other), headless::stockObject(other));
        }
        // Held by the DC, it is not deleted; once swapped out it is.
        EXPECT_FALSE(DeleteObject(second));
        EXPECT_TRUE(DeleteObject(first));
        // The stock object goes back before the next kind's turn, whose inner loop expects stock
        // objects in the other kinds.
        EXPECT_EQ(SelectObject(dc, stock), second);
        EXPECT_TRUE(DeleteObject(second));
    }
    EXPECT_EQ(destroyed_, 6);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
}

TEST_F(DeviceContexts, DeletingADcLetsGoOfWhatItHeld)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ pen = add(GdiKind::Pen);
    SelectObject(dc, pen);
    EXPECT_FALSE(DeleteObject(pen));
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(DeviceContexts, StockObjectsAreNeverDeleted)
{
    for (GdiKind kind : allKinds) {
        HGDIOBJ stock = headless::stockObject(kind);
        // DeleteObject answers TRUE for a stock object though it stays, so only the lookup after
        // it shows that it was kept.
        EXPECT_TRUE(DeleteObject(stock));
        EXPECT_NE(headless::gdiObjects().find(stock, kind), nullptr);
    }
}

TEST_F(DeviceContexts, ABitmapGoesIntoOneMemoryDcAtATime)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HDC other = CreateCompatibleDC(dc);
    HDC windowDc = GetDC(window_);
    HBITMAP swatch = LoadBitmap(nullptr, MAKEINTRESOURCE(IDB_SWATCH));
    ASSERT_NE(swatch, nullptr);
    // A memory DC starts on a 1x1 monochrome bitmap.
    auto stock = headless::findDeviceContext(dc)->surface();
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->width, 1);
    EXPECT_EQ(stock->bitsPerPixel, 1);

    HGDIOBJ previous = SelectObject(dc, swatch);
    EXPECT_EQ(previous, headless::stockObject(GdiKind::Bitmap));
    // The swatch is still in dc, so these two calls refuse it with null and dc keeps it: the
    // surface below is its two pixels wide.
    EXPECT_EQ(SelectObject(other, swatch), nullptr);
    EXPECT_EQ(SelectObject(windowDc, swatch), nullptr);
    EXPECT_EQ(headless::findDeviceContext(dc)->surface()->width, 2);
    EXPECT_EQ(SelectObject(dc, previous), swatch);
    EXPECT_NE(SelectObject(other, swatch), nullptr);
    // This DC still holds the swatch, which could not be deleted before it goes.
    DeleteDC(other);
    EXPECT_TRUE(DeleteObject(swatch));
    DeleteDC(dc);
    ReleaseDC(window_, windowDc);
}

TEST_F(DeviceContexts, ResourceBitmapsKeepTheirPixels)
{
    HBITMAP swatch = LoadBitmap(nullptr, MAKEINTRESOURCE(IDB_SWATCH));
    auto bitmap = headless::findGdiObject<headless::Bitmap>(swatch, GdiKind::Bitmap);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->bitsPerPixel, 24);
    // Two pixels of 3 bytes take 6, padded to 8 because rows are a multiple of 4 bytes.
    ASSERT_EQ(bitmap->stride(), 8u);
    // The file's rows are bottom-up: red and green first, blue and white last.
    const BYTE topRow[] = {255, 0, 0, 255, 255, 255};
    // Bytes run blue, green, red, so this is a red pixel and then a green one.
    const BYTE bottomRow[] = {0, 0, 255, 0, 255, 0};
    EXPECT_EQ(std::vector<BYTE>(bitmap->bits.begin(), bitmap->bits.begin() + 6),
              std::vector<BYTE>(topRow, topRow + 6));
    // The second row starts at the stride, 8; the padding in bytes 6 and 7 is not compared.
    EXPECT_EQ(std::vector<BYTE>(bitmap->bits.begin() + 8, bitmap->bits.begin() + 14),
              std::vector<BYTE>(bottomRow, bottomRow + 6));
    DeleteObject(swatch);
}

TEST_F(DeviceContexts, WindowDcsDrawOnTheWindowsSurface)
{
    RECT client{};
    GetClientRect(window_, &client);
    HDC dc = GetDC(window_);
    ASSERT_NE(dc, nullptr);
    auto surface = headless::findDeviceContext(dc)->surface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->width, client.right);
    EXPECT_EQ(surface->height, client.bottom);
    EXPECT_EQ(surface->bitsPerPixel, 32);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
    EXPECT_EQ(ReleaseDC(window_, dc), 1);
    EXPECT_EQ(ReleaseDC(window_, dc), 0);

    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(headless::findDeviceContext(screen)->surface(), nullptr);
    EXPECT_FALSE(DeleteDC(screen));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    // The handle is kept to ask with after the window is gone, and window_ is cleared so that
    // TearDown doesn't pass on a dead handle.
    HWND gone = window_;
    DestroyWindow(window_);
    window_ = nullptr;
    EXPECT_EQ(GetDC(gone), nullptr);
}

TEST_F(DeviceContexts, MapModes)
{
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    struct Row {
        int mode;
        int answer;  // the previous mode, or 0 when refused
    };
    // The order matters: each accepted row answers with the mode set before it. 0 and 9 are
    // refused and change nothing, so the last row still gets MM_ANISOTROPIC back.
    const Row rows[] = {
        {MM_TWIPS, MM_TEXT}, {MM_ANISOTROPIC, MM_TWIPS}, {0, 0}, {9, 0}, {MM_TEXT, MM_ANISOTROPIC}};
    for (const Row& row : rows)
        EXPECT_EQ(SetMapMode(dc, row.mode), row.answer) << row.mode;
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    DeleteDC(dc);
    EXPECT_EQ(GetMapMode(dc), 0);
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), 0);
}

TEST_F(DeviceContexts, DeviceCapsFollowTheScreensFormat)
{
    struct Row {
        int bits;
        int sizePalette;
        int rasterPalette;
    };
    const Row rows[] = {{8, 256, RC_PALETTE}, {15, 0, 0}, {16, 0, 0}, {24, 0, 0}, {32, 0, 0}};
    // Got once, before the format changes, so each row also shows that a DC already open follows
    // the new format, down to its surface's depth.
    HDC dc = GetDC(window_);
    for (const Row& row : rows) {
        ASSERT_TRUE(headless::SetScreenFormat({row.bits, 800, 600}));
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), row.bits);
        EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), row.sizePalette);
        EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, row.rasterPalette);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 600);
        EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
        EXPECT_EQ(headless::findDeviceContext(dc)->surface()->bitsPerPixel, row.bits);
    }
    for (int refused : {0, 4, 12, 48})
        EXPECT_FALSE(headless::SetScreenFormat({refused, 800, 600}));
    EXPECT_FALSE(headless::SetScreenFormat({16, 0, 600}));
    // Still the last accepted row, as the five refused formats changed nothing.
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    ReleaseDC(window_, dc);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 0);
    headless::ResetScreenFormat();
    EXPECT_EQ(headless::GetScreenFormat().bitsPerPixel, 32);
}

}  // namespace
