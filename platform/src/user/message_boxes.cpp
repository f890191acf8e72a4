// Message boxes, beeps and help calls, recorded. A message box's modal loop delivers the thread's
// pending messages before its driver answers, as the real one keeps pumping while it is up.
#include <mutex>

#include "headless.h"
#include "message_queue.h"

namespace headless {
namespace {

// Guards the three record lists and the installed driver. It is not recursive, so a driver must
// not be called while it is held.
std::mutex recordsMutex;
std::vector<MessageBoxRecord>& boxes()
{
    static auto* list = new std::vector<MessageBoxRecord>;
    return *list;
}
std::vector<BeepRecord>& beeps()
{
    static auto* list = new std::vector<BeepRecord>;
    return *list;
}
std::vector<HelpRecord>& helpCalls()
{
    static auto* list = new std::vector<HelpRecord>;
    return *list;
}
MessageBoxDriver& installedDriver()
{
    static auto* driver = new MessageBoxDriver;
    return *driver;
}

void recordBeep(const BeepRecord& beep)
{
    std::lock_guard<std::mutex> lock(recordsMutex);
    beeps().push_back(beep);
}

}  // namespace

int DefaultMessageBoxAnswer(UINT type)
{
    // The rows stand in the order of the MB_ type values, from MB_OK at 0 to MB_CANCELTRYCONTINUE
    // at 6, and a new row must keep to it.
    static const std::vector<int> buttons[] = {
        {IDOK},
        {IDOK, IDCANCEL},
        {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO},
        {IDRETRY, IDCANCEL},
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
    };
    UINT kind = type & MB_TYPEMASK;
    const std::vector<int>& set = kind < std::size(buttons) ? buttons[kind] : buttons[0];
    // MB_DEFBUTTON2 is 0x100, so the shift gives index 1, and MB_YESNO | MB_DEFBUTTON2 answers
    // IDNO. An index past the end of the row falls back to its first button.
    size_t index = (type & MB_DEFMASK) >> 8;
    return index < set.size() ? set[index] : set[0];
}

void SetMessageBoxDriver(MessageBoxDriver driver)
{
    std::lock_guard<std::mutex> lock(recordsMutex);
    installedDriver() = std::move(driver);
}

std::vector<MessageBoxRecord> MessageBoxes()
{
    // The copy is made under the lock, so the caller's list does not change when later boxes are
    // recorded.
    std::lock_guard<std::mutex> lock(recordsMutex);
    return boxes();
}

void ClearMessageBoxes()
{
    std::lock_guard<std::mutex> lock(recordsMutex);
    boxes().clear();
}

std::vector<BeepRecord> Beeps()
{
    std::lock_guard<std::mutex> lock(recordsMutex);
    return beeps();
}

void ClearBeeps()
{
    std::lock_guard<std::mutex> lock(recordsMutex);
    beeps().clear();
}

std::vector<HelpRecord> HelpCalls()
{
    std::lock_guard<std::mutex> lock(recordsMutex);
    return helpCalls();
}

void ClearHelpCalls()
{
    std::lock_guard<std::mutex> lock(recordsMutex);
    helpCalls().clear();
}

}  // namespace headless

using namespace headless;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    MessageBoxRecord box;
    box.owner = owner;
    box.caption = caption ? caption : "Error";
    box.text = text ? text : "";
    box.type = type;
    pumpPending();
    MessageBoxDriver driver;
    {
        // The driver is copied under the lock and called without it, so it can read the records or
        // open another box without a deadlock.
        std::lock_guard<std::mutex> lock(recordsMutex);
        driver = installedDriver();
    }
    // A driver that returns 0 leaves the choice to the default button, as does having no driver.
    int answer = driver ? driver(box) : 0;
    box.answer = answer ? answer : DefaultMessageBoxAnswer(type);
    std::lock_guard<std::mutex> lock(recordsMutex);
    // Recorded only once answered, so a box opened by the driver or during the pumping stands
    // before this one in the list.
    boxes().push_back(box);
    return box.answer;
}

BOOL MessageBeep(UINT type)
{
    BeepRecord beep;
    beep.messageBeep = true;
    beep.type = type;
    recordBeep(beep);
    return TRUE;
}

BOOL Beep(DWORD frequency, DWORD duration)
{
    BeepRecord beep;
    beep.frequency = frequency;
    beep.duration = duration;
    recordBeep(beep);
    return TRUE;
}

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data)
{
    HelpRecord call;
    call.owner = owner;
    call.file = helpFile ? helpFile : "";
    call.command = command;
    call.data = data;
    std::lock_guard<std::mutex> lock(recordsMutex);
    helpCalls().push_back(call);
    // The call is recorded either way; with no file name, only HELP_QUIT succeeds.
    return call.file.empty() && command != HELP_QUIT ? FALSE : TRUE;
}
