// From the first position on which the rest fits the control, with the three characters after it
// made dots; every step is bounded by the text's length.
#include "fittedtext.h"

#include <string>

void ShowFittedText(HWND control, const char* name) {
    std::string text = name ? name : "";
    RECT client{};
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    HGDIOBJ previous = nullptr;
    if (HFONT font = reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0))) previous = SelectObject(dc, font);
    size_t start = 0;
    SIZE size{};
    while (start < text.size() && GetTextExtentPoint32(dc, text.c_str() + start, int(text.size() - start), &size) &&
           size.cx > client.right) {
        for (size_t i = start + 1; i <= start + 3 && i < text.size(); ++i) text[i] = '.';
        ++start;
    }
    if (previous) SelectObject(dc, previous);
    ReleaseDC(control, dc);
    SetWindowText(control, text.c_str() + start);
}
