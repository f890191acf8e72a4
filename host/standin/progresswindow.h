// ImageProgressWindow: a host window that takes the per-line messages of filters (0x420 with
// the line and the last line, then 0x421 with the address of the abort flag) and of image I/O
// (0x520 with the line and the line count). It keeps every report and answers the abort question
// from a chosen line on, as the host does when the user cancels.
#pragma once

#include <vector>

#include "hostapi.h"
#include "windows.h"

class HOST_API ImageProgressWindow {
public:
    struct Report {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    ImageProgressWindow();
    ~ImageProgressWindow();
    ImageProgressWindow(const ImageProgressWindow&) = delete;
    ImageProgressWindow& operator=(const ImageProgressWindow&) = delete;

    HWND Window() const { return window_; }
    // From the first 0x421 after line `line` was announced (0x420), the abort flag is set; -1
    // (the default) never asks for an abort.
    void AbortAtLine(int line) { abortLine_ = line; }
    const std::vector<Report>& Reports() const { return reports_; }
    // The lines announced with 0x420 or 0x520, in order.
    std::vector<int> Lines(UINT message) const;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    int abortLine_ = -1;
    int lastLine_ = -1;
    std::vector<Report> reports_;
};
