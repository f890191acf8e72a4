// RecorderLink: one driver's link to the recorder through the host's device library, and the
// driver's log entries. Each driver object and each open control dialog has its own, so that
// two of them never share or free one another's link.
#pragma once

#include <memory>

#include "logsys.h"
#include "tcpcomm.h"
#include "windows.h"

// The module's string `id` filled with the arguments, logged with the type (and a dialog with the
// module's error title when `dialog`).
void LogResourceText(DWORD type, bool dialog, int id, ...);

class RecorderLink {
public:
    enum class Opened { Ready, NoObject, InitFailed, LoginFailed };

    // The longest a whole frame may take, however the recorder trickles its bytes.
    static constexpr float FrameSeconds = 60.0f;
    static constexpr float TransferSeconds = 5.0f;
    static constexpr int ReplySize = 80;

    RecorderLink() = default;
    RecorderLink(const RecorderLink&) = delete;
    RecorderLink& operator=(const RecorderLink&) = delete;
    ~RecorderLink() { Close(); }

    // Makes and prepares the library's object and logs in to the host; whatever failed is
    // closed again.
    Opened Open(HWND window, const char* host);
    // Logs out, closes and destroys the object; harmless when nothing is open.
    void Close();
    bool IsOpen() const { return comm_ != nullptr; }

    bool Send(const void* bytes, int length);
    bool Receive(void* buffer, int length);
    bool SendText(const char* text);
    // Bounds every later transfer to FrameSeconds from now.
    void StartFrame();
    // A transport command whose reply is taken and ignored.
    bool Command(const char* text);
    // The recorder's current frame ("w"), 0 when its reply names none.
    int QueryFrame();

private:
    std::unique_ptr<TCPcomm> comm_;
    ConnectionInfo connection_{};
};
