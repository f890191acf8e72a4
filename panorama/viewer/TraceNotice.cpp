// A missing viewer is not started. The platform has no program launcher that only records the
// request, and starting "TRV.EXE" through the program search path could run a copy lying in the
// current folder, which may be a panorama's folder; so the notice is dropped instead.
#include "TraceNotice.h"

#include <cstring>
#include <string>

#include <copydata.h>
#include <windows.h>

namespace {

HWND traceWindow = nullptr;

}  // namespace

void SendTrace(const char* text, const char* title)
{
    traceWindow = nullptr;
    traceWindow = FindWindow(TraceWindowClass, title);
    if (traceWindow == nullptr)
        return;
    COPYDATASTRUCT notice{};
    notice.dwData = 0;
    notice.cbData = DWORD(std::strlen(text) + 1);
    notice.lpData = const_cast<char*>(text);
    SendMessage(traceWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&notice));
}

void SendTraceLine(const char* text)
{
    std::string line(text);
    line += '\n';
    SendTrace(line.c_str());
}
