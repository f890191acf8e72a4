/*
 * Checks that a name too long for its control loses its beginning, marked by three dots, and keeps
 * its end, where the file name stands.
 */
#include "fittedtext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <windows.h>

namespace {

// Shows the name in a control of the given width, returns what the control then holds, and checks
// that this text measures no wider than the control.
std::string Shown(int width, const char* name) {
    HWND control = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, width, 16, nullptr, nullptr, nullptr, nullptr);
    ShowFittedText(control, name);
    char text[512] = {};
    GetWindowText(control, text, sizeof text);
    HDC dc = GetDC(control);
    SIZE size{};
    GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
    ReleaseDC(control, dc);
    DestroyWindow(control);
    EXPECT_LE(size.cx, width) << text;
    return text;
}

TEST(FittedText, TheEndOfANameIsKeptAndTheCutMarked) {
    const std::string longName = "C:\\renders\\" + std::string(80, 'x') + "\\final-pano.hlgv";
    EXPECT_EQ(Shown(400, "C:\\a.hlgv"), "C:\\a.hlgv") << "a name that fits is shown whole";
    EXPECT_EQ(Shown(400, ""), "");
    EXPECT_EQ(Shown(400, nullptr), "");
    const std::string cut = Shown(160, longName.c_str());
    EXPECT_EQ(cut.substr(0, 3), "...");
    // The last 15 characters are exactly the file name, so the cut took only folders.
    EXPECT_EQ(cut.substr(cut.size() - 15), "final-pano.hlgv");
    EXPECT_LT(cut.size(), longName.size());
    EXPECT_EQ(Shown(0, longName.c_str()), "") << "nothing fits a control of no width";
}

}  // namespace
