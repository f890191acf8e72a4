/*
 * Records the mouse messages that panel pages pass on in one shared list, in order of arrival, and
 * turns tool numbers into system cursors.
 */
#include "panelinput.h"

#include <vector>

#include "controldrivers.h"

namespace {

std::vector<ForwardedPanelMouse>& Forwarded() {
    // Made on first use, so callers need not care about the order in which globals are
    // initialised.
    static std::vector<ForwardedPanelMouse> messages;
    return messages;
}

// The platform's shared cursors standing for the host's tools.
const LPCSTR toolCursors[] = {IDC_ARROW, IDC_SIZEALL, IDC_CROSS, IDC_SIZENWSE, IDC_SIZENS, IDC_SIZEWE, IDC_HAND};

}  // namespace

void ForwardPanelMouseMessage(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    Forwarded().push_back({page, msg, wParam, lParam});
}

void PanelMouseActivated(HWND page) {
    Forwarded().push_back({page, WM_MOUSEACTIVATE, 0, 0});
}

HCURSOR SystemCursor(int which) {
    const int count = static_cast<int>(sizeof toolCursors / sizeof toolCursors[0]);
    return LoadCursor(nullptr, toolCursors[which >= 0 && which < count ? which : 0]);
}

// Refers to the live list, so messages forwarded later show up in it and clearing empties it.
const std::vector<ForwardedPanelMouse>& ForwardedPanelMouseMessages() {
    return Forwarded();
}

void ClearForwardedPanelMouseMessages() {
    Forwarded().clear();
}
