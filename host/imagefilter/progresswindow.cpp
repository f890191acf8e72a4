/*
 * Gives a filter or an image reader a real window to send progress to, and keeps what arrives. The
 * window procedure finds its C++ object through the window's user data, appends the progress and
 * abort messages to one list, and answers abort questions from the last filter line reported.
 * Lines then picks one kind of message out of that list.
 */
#include "progresswindow.h"

#include "bitmapio.h"
#include "imagefilter.h"

namespace {

const char* const ClassName = "ImageProgressWindow";

}  // namespace

ImageProgressWindow::ImageProgressWindow()
{
    // A window class can be registered only once per process under its name, so a static
    // initialiser does it for the first object.
    static const bool registered = [] {
        WNDCLASS windowClass = {};
        windowClass.lpfnWndProc = Procedure;
        windowClass.lpszClassName = ClassName;
        return RegisterClass(&windowClass) != 0;
    }();
    (void)registered;
    window_ = CreateWindow(ClassName, "Progress", WS_OVERLAPPED, 0, 0, 100, 20, nullptr, nullptr,
                           nullptr, nullptr);
    // Messages sent during CreateWindow arrive before this pointer is set; the procedure sees null
    // then and passes them to DefWindowProc.
    SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ImageProgressWindow::~ImageProgressWindow()
{
    DestroyWindow(window_);
}

std::vector<int> ImageProgressWindow::Lines(UINT message) const
{
    std::vector<int> lines;
    for (const Report& report : reports_) {
        if (report.message == message) {
            lines.push_back(static_cast<int>(report.wParam));
        }
    }
    return lines;
}

LRESULT CALLBACK ImageProgressWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam)
{
    auto* self = reinterpret_cast<ImageProgressWindow*>(GetWindowLongPtr(window, GWLP_USERDATA));
    if (!self || (message != FLT_PROGRESS && message != FLT_CHECKABORT && message != BMM_PROGRESS)) {
        return DefWindowProc(window, message, wParam, lParam);
    }
    self->reports_.push_back({message, wParam, lParam});
    if (message == FLT_PROGRESS) {
        self->lastLine_ = static_cast<int>(wParam);
    } else if (message == FLT_CHECKABORT && lParam && self->abortLine_ >= 0 &&
               self->lastLine_ >= self->abortLine_) {
        *reinterpret_cast<int*>(lParam) = 1;
    }
    return 0;
}
