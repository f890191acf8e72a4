// The headless platform's own controls, for tests and the shell; not part of the Windows API.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace headless {

// The one path mapping of every file, INI and module call: backslashes become slashes, a drive
// letter "X:" becomes the drive's root folder (by default "/" for every drive, so "C:\tmp\a.ini"
// is "/tmp/a.ini"), and each component that does not exist as written is matched without case
// against the folder's entries. Components that match nothing stay as written (files to create).
// Relative paths stay relative to the current folder.
std::string MapPath(const char* path);
void SetDriveRoot(char drive, const std::string& folder);
void ResetDriveRoots();
// The Windows folder, where INI files named without a folder lie; by default "C:\WINDOWS".
void SetWindowsFolder(const std::string& path);
std::string WindowsFolder();

// The dlerror text of the calling thread's last failed LoadLibrary.
std::string LastLoaderMessage();

// Modal dialogs. The driver receives each modal dialog once WM_INITDIALOG has run, and may set its
// controls and send commands as a user would; when it returns, the dialog's queue is drained. A
// dialog still open then gets WM_CLOSE (the default dialog procedure turns it into IDCANCEL), and
// one still open after that ends with IDCANCEL. With no driver, the dialog gets WM_COMMAND of its
// default button (the DEFPUSHBUTTON, else IDOK) as if it were pressed. While the dialog runs, its
// owner is disabled. A driver that waits for other threads (which may send to the dialog's
// controls) keeps calling PumpMessages meanwhile, as the real modal loop would.
using DialogDriver = std::function<void(HWND dialog)>;
void SetDialogDriver(DialogDriver driver);
// The template id of a dialog made from a resource, 0 for a named or in-memory template.
int GetDialogTemplateId(HWND dialog);

// Message boxes: every call is recorded. The driver answers it; with no driver, or a driver
// answer of 0, the box returns its default answer (the MB_DEFBUTTONn of its buttons).
struct MessageBoxRecord {
    HWND owner = nullptr;
    std::string caption;
    std::string text;
    UINT type = 0;
    int answer = 0;
};
using MessageBoxDriver = std::function<int(const MessageBoxRecord& box)>;
void SetMessageBoxDriver(MessageBoxDriver driver);
int DefaultMessageBoxAnswer(UINT type);
std::vector<MessageBoxRecord> MessageBoxes();
void ClearMessageBoxes();

// Beep and MessageBeep calls, in order.
struct BeepRecord {
    bool messageBeep = false;
    DWORD frequency = 0;
    DWORD duration = 0;
    UINT type = 0;
};
std::vector<BeepRecord> Beeps();
void ClearBeeps();

// Lines drawn with LineTo (wingdi.h), in order: the DC's window (null for another DC), the ends,
// the pen and the DC's modes. Only the latest MaxLineRecords are kept.
struct LineRecord {
    HWND window = nullptr;
    POINT from{0, 0};
    POINT to{0, 0};
    int style = 0;
    int width = 0;
    COLORREF colour = 0;
    int rop2 = 0;
    int bkMode = 0;
};
constexpr size_t MaxLineRecords = 10000;
std::vector<LineRecord> Lines();
void ClearLines();

// The keys that GetKeyState and GetAsyncKeyState report: down (the high bit) and toggled (the
// low bit). All keys are up and untoggled until a test says otherwise.
void SetKeyState(int virtualKey, bool down, bool toggled = false);
void ResetKeyStates();

// Popup menus (TrackPopupMenu): every call is recorded, and the driver picks the command the user
// would (0 for none); with no driver the menu is dismissed. The driver runs after the owner has
// prepared the menu (WM_INITMENUPOPUP), so it may read the menu's check marks.
struct PopupMenuRecord {
    HMENU menu = nullptr;
    HWND owner = nullptr;
    UINT flags = 0;
    int x = 0;
    int y = 0;
    UINT pick = 0;
};
using PopupMenuDriver = std::function<UINT(const PopupMenuRecord& popup)>;
void SetPopupMenuDriver(PopupMenuDriver driver);
std::vector<PopupMenuRecord> PopupMenus();
void ClearPopupMenus();

// WinHelp calls, in order.
struct HelpRecord {
    HWND owner = nullptr;
    std::string file;
    UINT command = 0;
    ULONG_PTR data = 0;
};
std::vector<HelpRecord> HelpCalls();
void ClearHelpCalls();

// WinExec and ShellExecute calls, in order, failed ones too; nothing is ever started. A file that
// is not there fails as on the real platform (ERROR_FILE_NOT_FOUND, SE_ERR_FNF: both 2): WinExec
// looks for its program (the quoted part of the command line, else up to the first blank; ".exe"
// added to a name without an extension) in the current folder or at its full path, ShellExecute
// for its file in the given folder or, without one, the current folder. A file that is there gets
// the launch result, 33 (success) until a test scripts another. Only the latest MaxLaunchRecords
// are kept: a long session must not grow the list without bound.
struct LaunchRecord {
    bool shellExecute = false;
    HWND owner = nullptr;
    std::string verb;
    std::string file;  // the command line of WinExec
    std::string parameters;
    std::string directory;
    int showCommand = 0;
    UINT result = 0;      // what the call returned
    bool failed = false;  // 31 or less from WinExec, 32 or less from ShellExecute
};
constexpr size_t MaxLaunchRecords = 1000;
std::vector<LaunchRecord> Launches();
void ClearLaunches();
void SetLaunchResult(UINT result);

// The common file dialogs (commdlg.h): the template ids that GetDialogTemplateId answers for the
// open and the save dialog, and the edit that holds the file name. Every call is recorded when it
// ends: the request (the filter's strings joined by '|') and the name chosen (empty when none).
constexpr int FileDialogTemplateId = 1536;
constexpr int SaveFileDialogTemplateId = FileDialogTemplateId + 1;
constexpr int FileDialogNameEdit = 1152;
struct FileDialogRecord {
    bool save = false;
    HWND owner = nullptr;
    std::string title;
    std::string filter;
    std::string initialFolder;
    std::string initialName;
    std::string defaultExtension;
    DWORD flags = 0;
    std::string chosen;
};
std::vector<FileDialogRecord> FileDialogs();
void ClearFileDialogs();

// A user's drag of a track bar (commctrl.h) to a position: the bar moves (kept in its range) and
// its parent hears WM_HSCROLL, or WM_VSCROLL for TBS_VERT, with TB_THUMBPOSITION and the position.
// False for a window that is no track bar.
bool DragTrackBar(HWND bar, int position);

// How often InitCommonControls or InitCommonControlsEx ran, since the start or the last reset.
int CommonControlsInitCount();
void ResetCommonControlsInitCount();

// A click on a list view's row as a user makes it: the row gets the focus and the selection
// (others keep theirs only when adding), then the parent gets NM_CLICK. False for no such row.
bool ClickListViewRow(HWND list, int row, bool addToSelection = false);
// A click on a line of a single-selection list box as a user makes it: the line is selected, and
// a list with LBS_NOTIFY tells its parent LBN_SELCHANGE. False for no such line or another list.
bool ClickListBoxLine(HWND list, int line);

// Delivers the calling thread's sent messages and dispatches its posted ones until none is left
// (WM_QUIT stays queued); returns how many it handled.
int PumpMessages();

// Moves the platform's clock (synchapi.h) forward: sleeps and waits whose end it passes return.
void AdvanceClock(DWORD milliseconds);
// Threads started by CreateThread or _beginthreadex whose start routine has not returned.
int LiveThreadCount();
// The waits for any one object that are queued on this event or semaphore now (-1 for no such
// object).
int WaitersOn(HANDLE object);

// The screen's format, which window surfaces and GetDeviceCaps follow: 32 bits per pixel at
// 1024x768 from the start and after a reset. Bits are 8, 15 (16-bit 5-5-5), 16 (5-6-5), 24 or 32;
// anything else is refused.
struct ScreenFormat {
    int bitsPerPixel = 32;
    int width = 1024;
    int height = 768;
};
bool SetScreenFormat(const ScreenFormat& format);
ScreenFormat GetScreenFormat();
void ResetScreenFormat();

// A copy of a window's pixel surface: its client size at the screen's format, rows top-down and
// padded to 4 bytes as in a DIB, with the surface's colours for 8 bits. False for a window that
// does not exist.
struct WindowPixels {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // 15 for 16-bit 5-5-5
    std::vector<unsigned char> bits;
    std::vector<RGBQUAD> colours;
    size_t stride() const;
};
bool ReadWindowPixels(HWND window, WindowPixels& pixels);

// Palettes realized, oldest first.
struct PaletteRealization {
    HWND window = nullptr;  // of the DC, or null for a memory DC or the screen's
    HPALETTE palette = nullptr;
    bool background = false;
    UINT entries = 0;
};
std::vector<PaletteRealization> PaletteRealizations();
void ClearPaletteRealizations();

}  // namespace headless
