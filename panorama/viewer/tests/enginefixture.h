// What the engine's tests share: generated panoramas and headless windows of a given size.
#pragma once

#include <cstdint>
#include <vector>

#include <headless.h>
#include <windows.h>

// A bottom-up 24-bit panorama with a pattern that changes along both axes, rows padded.
struct TestPanorama {
    BITMAPINFOHEADER header{};
    std::vector<uint8_t> rows;

    TestPanorama(int width, int height, LONG panSpan = 0, LONG tiltSpan = 0) {
        // The spans, in degrees, travel in the header's pels-per-metre fields.
        header = {40, width, height, 1, 24, BI_RGB, 0, panSpan, tiltSpan, 0, 0};
        const int stride = (width * 3 + 3) & ~3;
        rows.assign(size_t(stride) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = rows.data() + size_t(y) * stride + 3 * x;
                p[0] = uint8_t(x * 7);
                p[1] = uint8_t(y * 5);
                p[2] = uint8_t((x ^ y) * 3);
            }
    }
};

class EngineWindows {
public:
    EngineWindows() {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = DefWindowProc;
        windowClass.lpszClassName = "EngineTestWindow";
        RegisterClass(&windowClass);
    }
    ~EngineWindows() {
        // Windows go before their class, because a class cannot be unregistered while a window of
        // it exists. The screen format is reset as well, so one test's setting does not reach the
        // next.
        for (HWND window : windows_) DestroyWindow(window);
        UnregisterClass("EngineTestWindow", nullptr);
        headless::ResetScreenFormat();
    }
    HWND Open(int width, int height) {
        // A popup without a border, so its client area is exactly width by height. The window
        // stays owned by this object; callers do not destroy it.
        HWND window =
            CreateWindow("EngineTestWindow", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
        windows_.push_back(window);
        return window;
    }

private:
    std::vector<HWND> windows_;
};
