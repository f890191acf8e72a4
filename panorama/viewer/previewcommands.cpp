/*
 * Turns the words of a script line into window messages and engine calls; the Run functions return
 * an error text, or an empty string once their work is done. The preview and view commands put an
 * engine in a window and record that window in currentWindow. The input, frames and snapshot
 * commands start from that handle and look the engine up again through Current, so one of the
 * showing commands has to succeed first. The headless view lives in one static session, whose
 * window procedure is wrapped to collect the ends of media objects until the frames command prints
 * and clears them.
 */
#include "previewcommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "GlobalBlock.h"
#include "ModuleHandles.h"
#include "glidera.h"
#include "interface.h"
#include "panoramashow.h"
#include "panoramawindow.h"
#include "screendepth.h"
#include "windowbinding.h"

namespace {

constexpr const char* InputUsage =
    "usage: panorama-input key NAME [ctrl] [shift] | drag X,Y X,Y | click X,Y | dblclick X,Y | mci-done";
// Borrowed, not owned: the window can be destroyed while its handle stays here, so Current tests
// it before use.
HWND currentWindow = nullptr;

constexpr const char* ViewClass = "PanoramaViewWindow";
// The ends of the media objects of panorama-view, which the engine tells its window, are watched
// for on top of the engine's own procedure and printed by the next panorama-frames.
WNDPROC engineProcedure = nullptr;

std::vector<std::string>& ViewNotices() {
    static std::vector<std::string> notices;
    return notices;
}

LRESULT CALLBACK WatchViewWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The low word of lParam holds the kind and the high word the object's number, so a high word
    // of 3 is noted as "media object 3 ended". The message still goes on to the engine below;
    // noting it doesn't consume it.
    if (message == EngineNotifyMessage && wParam == MediaEndCode && LOWORD(lParam) == MediaEndKind)
        ViewNotices().push_back("media object " + std::to_string(HIWORD(lParam)) + " ended");
    return CallWindowProc(engineProcedure, window, message, wParam, lParam);
}

// The engine of panorama-view and its headless window, replaced by the next one; the engine goes
// before its window.
struct ViewSession {
    HWND window = nullptr;
    std::unique_ptr<CGlidera> engine;
    void Close() {
        // The engine's own procedure is put back first, so that its detaching can take it off.
        if (IsWindow(window) && GetWindowLongPtr(window, GWLP_WNDPROC) == LONG_PTR(WatchViewWindow))
            SetWindowLongPtr(window, GWLP_WNDPROC, LONG_PTR(engineProcedure));
        engine.reset();
        if (IsWindow(window)) DestroyWindow(window);
        window = nullptr;
    }
    ~ViewSession() { Close(); }
};
ViewSession& TheViewSession() {
    static ViewSession session;
    return session;
}

// Long enough for any run of frames at the slowest frame rate the scripts use.
constexpr DWORD FramesTimeOut = 60000;

// Reads "X,Y" and fills point once both numbers have passed. Comparing end with the start catches
// a missing number ("12,"), and the test for the terminator catches trailing text ("12,5x"). The
// range is that of a signed 16-bit word, because At packs the coordinates into two of them; a
// number too large for long is clamped by strtol and falls outside it too.
bool Point(const std::string& text, POINT& point) {
    char* end = nullptr;
    const long x = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != ',') return false;
    const char* rest = end + 1;
    const long y = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || x < -32768 || x > 32767 || y < -32768 || y > 32767) return false;
    point = {static_cast<LONG>(x), static_cast<LONG>(y)};
    return true;
}

// Negative coordinates survive the packing as two's complement: -1 becomes 0xFFFF, which a
// receiver that reads signed words gets back as -1. A drag can therefore end left of or above the
// client area.
LPARAM At(const POINT& point) {
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

// The current engine window and its engine, or an error.
std::string Current(HWND& window, CGlidera*& engine) {
    window = currentWindow;
    // A destroyed window is ruled out before its engine is asked for. A null engine is what makes
    // the error, so callers may use both results once the returned text is empty.
    engine = IsWindow(window) ? EngineOfWindow(window) : nullptr;
    return engine ? "" : "no panorama is shown (panorama-preview first)";
}

std::string Key(HWND window, const std::vector<std::string>& words) {
    struct Name {
        const char* name;
        WPARAM key;
    };
    static const Name names[] = {{"left", VK_LEFT}, {"right", VK_RIGHT}, {"up", VK_UP},
                                 {"down", VK_DOWN}, {"space", VK_SPACE}, {"f12", VK_F12}};
    // The words are the command, "key", the name and up to two modifiers, hence three to five.
    if (words.size() < 3 || words.size() > 5) return InputUsage;
    bool control = false, shift = false;
    for (size_t i = 3; i < words.size(); ++i) {
        // The reference picks the flag this word would set. A word that is neither modifier lands
        // on shift but is refused by the next test, as is a repeated one, whose flag is already
        // true.
        bool& modifier = words[i] == "ctrl" ? control : shift;
        if ((words[i] != "ctrl" && words[i] != "shift") || modifier) return InputUsage;
        modifier = true;
    }
    WPARAM key = 0;
    for (const Name& name : names)
        if (words[2] == name.name) key = name.key;
    if (!key) return "unknown key " + words[2] + " (left, right, up, down, space or f12)";
    // The modifiers are held for the press only; the keyboard is as it was afterwards.
    BYTE before[256] = {};
    GetKeyboardState(before);
    BYTE held[256];
    std::copy(std::begin(before), std::end(before), std::begin(held));
    // The high bit of a key's byte marks it as down, which is what GetKeyState reports to the
    // window procedure. SendMessage returns after the press has been handled, so the old state can
    // be put back straight after it.
    if (control) held[VK_CONTROL] |= 0x80;
    if (shift) held[VK_SHIFT] |= 0x80;
    SetKeyboardState(held);
    SendMessage(window, WM_KEYDOWN, key, 1);
    SetKeyboardState(before);
    SendMessage(window, WM_KEYUP, key, 1);
    return "";
}

}  // namespace

// Takes the handle unchecked; null leaves no current window, and Current then reports that no
// panorama is shown.
void SetCurrentEngineWindow(HWND window) {
    currentWindow = window;
}

HWND CurrentEngineWindow() {
    return currentWindow;
}

// currentWindow may keep the handle of the destroyed window; the commands that follow turn it away
// through IsWindow.
void ClosePanoramaView() {
    TheViewSession().Close();
}

std::string RunPanoramaPreview(const std::vector<std::string>& words, std::ostream& out) {
    const char* usage = "usage: panorama-preview IMAGE [fov=DEG] [ini=PATH]";
    if (words.size() < 2) return usage;
    double fieldOfView = 90;
    std::string ini;
    for (size_t i = 2; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.rfind("fov=", 0) == 0) {
            char* end = nullptr;
            fieldOfView = std::strtod(word.c_str() + 4, &end);
            // "fov=" without a number parses as 0 and fails the lower bound, so it needs no test
            // of its own.
            if (*end != '\0' || !std::isfinite(fieldOfView) || fieldOfView <= 0 || fieldOfView >= 180) return usage;
        } else if (word.rfind("ini=", 0) == 0 && word.size() > 4) {
            ini = word.substr(4);
        } else {
            return usage;
        }
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(words[1], bytes)) return "cannot read " + words[1];
    int16_t depth = 0;
    const char* error = nullptr;
    HGLOBAL picture = DecodeImageBlock(bytes.data(), bytes.size(), depth, &error);
    if (!picture) return words[1] + ": " + (error ? error : "no picture");
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockBlock(picture));
    // What lies between the 40-byte header and the pixels: 256 colours of 4 bytes for 8-bit
    // pictures, three 4-byte masks for BI_BITFIELDS, else nothing. The pixels thus begin at byte
    // 1064, 52 or 40.
    const uint64_t tableBytes = header->biBitCount == 8 ? 1024 : header->biCompression == BI_BITFIELDS ? 12 : 0;

    GvOxPanoramaWindow& preview = ThePanoramaWindow();
    Interface* ip = GetCOREInterface();
    preview.Configure(PluginModule, ip ? ip->MainWindow() : nullptr, ini.empty() ? nullptr : ini.c_str(),
                      ResourceModule);
    std::string result;
    if (!preview.CreateWindows())
        result = "the preview window cannot be created";
    else if (!preview.ShowPanoramaImage(header, reinterpret_cast<const uint8_t*>(header) + 40 + tableBytes,
                                        fieldOfView))
        result = words[1] + ": the preview cannot show it";
    // Freed ahead of the error return so that both outcomes release it. header points into this
    // block and must not be read from here on.
    FreeBlock(picture);
    if (!result.empty()) return result;
    // Reached on success alone: a preview that fails leaves currentWindow as it was.
    SetCurrentEngineWindow(preview.ViewWindow());
    RECT view{};
    GetClientRect(preview.ViewWindow(), &view);
    out << words[1] << ": previewed in " << view.right << " x " << view.bottom << "\n";
    return "";
}

std::string RunPanoramaView(const std::vector<std::string>& words, std::ostream& out) {
    const char* usage = "usage: panorama-view FILE [size=WxH]";
    int width = 320, height = 240;
    if (words.size() < 2 || words.size() > 3) return usage;
    if (words.size() == 3) {
        char x = 0, extra = 0;
        // The count must be exactly 3: "size=640x480" fills width, x and height, "size=640" stops
        // at 1, and "size=640x480p" also fills extra and gives 4.
        if (std::sscanf(words[2].c_str(), "size=%d%c%d%c", &width, &x, &height, &extra) != 3 || x != 'x' || width < 1 ||
            width > 8192 || height < 1 || height > 8192)
            return usage;
    }
    ViewSession& session = TheViewSession();
    session.Close();
    // If the closed session's window was the current one, its handle is dropped now, so a load
    // that fails below doesn't leave it behind. A live preview window stays current.
    if (currentWindow && !IsWindow(currentWindow)) currentWindow = nullptr;
    WNDCLASS windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = ViewClass;
    RegisterClass(&windowClass);  // once; later registrations fail and the first serves
    // A popup without border or caption has a client area as large as the window, so the engine
    // gets exactly width x height. Without WS_VISIBLE it stays off the screen.
    session.window = CreateWindow(ViewClass, "", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
    if (!session.window) return "the view window cannot be created";
    session.engine = std::make_unique<CGlidera>();
    try {
        session.engine->LoadPanoramaDocument(words[1].c_str(), session.window, 0, 0, 10, 0);
    } catch (const std::string& text) {
        // The watcher isn't installed yet at this point, so Close finds another procedure on the
        // window, leaves it alone and just releases the engine and the window.
        session.Close();
        return words[1] + ": " + text;
    }
    if (!AttachToWindow(session.engine.get(), nullptr)) {
        session.Close();
        return words[1] + ": the view window cannot be bound";
    }
    // Installed after the engine is attached, so that the procedure it replaces is the engine's
    // and Close finds the watcher on top when it undoes this.
    engineProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtr(session.window, GWLP_WNDPROC, LONG_PTR(WatchViewWindow)));
    SetCurrentEngineWindow(session.window);
    const BITMAPINFOHEADER* panorama = session.engine->Panorama();
    out << words[1] << ": " << panorama->biWidth << " x " << panorama->biHeight << " in " << width << " x " << height
        << ", " << session.engine->HotSpotCount() << " hot spots\n";
    return "";
}

// Points that don't parse, wrong word counts and unknown verbs fall through to the usage text at
// the end, before any message is sent.
std::string RunPanoramaInput(const std::vector<std::string>& words, std::ostream&) {
    if (words.size() < 2) return InputUsage;
    HWND window = nullptr;
    CGlidera* engine = nullptr;
    if (std::string error = Current(window, engine); !error.empty()) return error;
    if (words[1] == "key") return Key(window, words);
    if (words[1] == "mci-done" && words.size() == 2) {
        // The shell has ended the play; its notice waits in this thread's queue.
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
        return "";
    }
    POINT from{}, to{};
    if (words[1] == "click" && words.size() == 3 && Point(words[2], from)) {
        SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, At(from));
        SendMessage(window, WM_LBUTTONUP, 0, At(from));
        return "";
    }
    if (words[1] == "dblclick" && words.size() == 3 && Point(words[2], from)) {
        // A double click reaches a window as down, up, double click, up; the first pair is handled
        // as an ordinary click.
        SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, At(from));
        SendMessage(window, WM_LBUTTONUP, 0, At(from));
        SendMessage(window, WM_LBUTTONDBLCLK, MK_LBUTTON, At(from));
        SendMessage(window, WM_LBUTTONUP, 0, At(from));
        return "";
    }
    if (words[1] == "drag" && words.size() == 4 && Point(words[2], from) && Point(words[3], to)) {
        SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, At(from));
        SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, At(to));
        SendMessage(window, WM_LBUTTONUP, 0, At(to));
        return "";
    }
    return InputUsage;
}

std::string RunPanoramaFrames(const std::vector<std::string>& words, std::ostream& out) {
    const char* usage = "usage: panorama-frames N (1 to 1000)";
    char* end = nullptr;
    const long frames = words.size() == 2 ? std::strtol(words[1].c_str(), &end, 10) : 0;
    // The word count is tested first because end is still null when strtol wasn't called.
    if (words.size() != 2 || *end != '\0' || frames < 1 || frames > 1000) return usage;
    HWND window = nullptr;
    CGlidera* engine = nullptr;
    if (std::string error = Current(window, engine); !error.empty()) return error;
    CGlideraEngine::Snapshot before{};
    if (!engine->TakeSnapshot(before)) return "the engine is not loaded";
    if (before.framesLeft == 0) {
        // An idle engine draws the frames itself.
        if (engine->RunAnimation(frames, 2) != EngineDone) return "the engine refused to run";
    } else {
        // A running one is watched until they have passed.
        const DWORD started = GetTickCount();
        CGlideraEngine::Snapshot now = before;
        while (now.frameCounter - before.frameCounter < uint32_t(frames)) {
            // The unsigned difference holds across the wrap of the tick count: from 4294967000 to
            // 200 is 496 ms.
            if (GetTickCount() - started > FramesTimeOut) return "the frames did not come";
            Sleep(1);
            if (!engine->TakeSnapshot(now)) return "the engine is not loaded";
        }
    }
    out << frames << (frames == 1 ? " frame" : " frames") << "\n";
    // Notices posted while the frames passed still wait in this thread's queue; dispatching them
    // here lets WatchViewWindow record them before the list is printed.
    MSG message{};
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    for (const std::string& notice : ViewNotices()) out << notice << "\n";
    // Cleared once printed, so an end is reported by one panorama-frames command and not again by
    // the next.
    ViewNotices().clear();
    return "";
}

std::string RunPanoramaSnapshot(const std::vector<std::string>& words, std::ostream& out) {
    if (words.size() != 2) return "usage: panorama-snapshot OUT.bmp";
    HWND window = nullptr;
    CGlidera* engine = nullptr;
    if (std::string error = Current(window, engine); !error.empty()) return error;
    if (!WriteWindowBitmap(window, words[1])) return "cannot write " + words[1];
    RECT client{};
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    GetClientRect(window, &client);
    const BITMAPINFOHEADER* panorama = engine->Panorama();
    out << words[1] << ": " << client.right << " x " << client.bottom << " of a " << panorama->biWidth << " x "
        << panorama->biHeight << " panorama\n";
    return "";
}
