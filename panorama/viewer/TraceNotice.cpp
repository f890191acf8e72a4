// A missing viewer is asked for through the platform's program launcher, which only records the
// request: starting "TRV.EXE" through the search path could run a copy lying in the current
// folder, which may be a panorama's folder.
#include "TraceNotice.h"

#include <cstring>
#include <string>

#include <copydata.h>
#include <windows.h>

void SendTrace(const char* text, const char* title)
{
    HWND traceWindow = FindWindow(TraceWindowClass, title);
    if (traceWindow == nullptr) {
        WinExec(TraceViewerProgram, SW_SHOWNORMAL);
        traceWindow = FindWindow(TraceWindowClass, title);
    }
    if (traceWindow == nullptr)
        return;
    COPYDATASTRUCT notice{};
    notice.dwData = 0;
    notice.cbData = DWORD(std::strlen(text) + 1);
    notice.lpData = const_cast<char*>(text);
    // A viewer that does not answer in a second loses the notice rather than holding the sender.
    SendMessageTimeout(traceWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&notice), SMTO_ABORTIFHUNG, 1000,
                       nullptr);
}

void SendTraceLine(const char* text)
{
    std::string line(text);
    line += '\n';
    SendTrace(line.c_str());
}
