// The host's device communication library: TCP links to networked devices (disk recorders),
// with every wait bounded by a time-out.
//
// Stand-in choices:
// - gcommCreate(1) makes a TCPcomm; any other kind gives null.
// - The device's address is "name" or "name:port"; without a port the link uses DefaultDevicePort.
// - rlogin connects and logs in: it sends "login\n" and waits for the device's "ready\n", each
//   step bounded by LoginSeconds; anything else is a failed login and leaves no socket open.
// - Send sends every byte and Receive waits for exactly the length asked; both return 0 when the
//   whole length went through within the time-out, non-zero otherwise (time-out, closed link,
//   no link). Receive reports how many bytes it got even when it fails, so a caller can read a
//   reply shorter than its buffer. A time-out of 0 only takes what has already arrived.
// - LimitTransfer sets a deadline that every later Send and Receive on the connection also
//   ends by, so that a device trickling bytes cannot hold the caller past it; 0 clears it.
// - Errors go to the registered handler (types TCERR_*) while reportErrors is non-zero; a
//   Receive with time-out 0 is a poll and reports nothing.
// - Time-outs are multiplied by the stand-in's scale (1 unless a test changes it).
#pragma once

#include "hostapi.h"
#include "wintypes.h"

enum : int { TCERR_ERROR = 0, TCERR_WARNING = 1, TCERR_INFO = 2, TCERR_DEBUG = 3 };

constexpr int DefaultDevicePort = 5130;
constexpr float LoginSeconds = 5.0f;

// One connection to a device.
struct ConnectionInfo {
    char host[260];   // the device's address, zero-terminated
    int socket;       // -1 while not connected
    double deadline;  // the transfer limit on the link's clock, 0 for none
};

// Clears a connection record: no address, no socket, no limit.
HOST_API void ResetConnection(ConnectionInfo* connection);

using TcpErrorHandler = void (*)(int type, const char* text);

class HOST_API tcCOMM {
public:
    tcCOMM(const tcCOMM&) = delete;
    tcCOMM& operator=(const tcCOMM&) = delete;
    virtual ~tcCOMM();

    void RegisterErrorHandler(TcpErrorHandler handler) { handler_ = handler; }
    // Prepares the library for links; the window is where the device's notices would go.
    virtual BOOL InitComm(HWND window);
    virtual void CloseComm();
    bool Ready() const { return ready != 0; }

    int kind;
    int ready = 0;
    int errorCount = 0;
    int reportErrors = 0;

protected:
    explicit tcCOMM(int k) : kind(k) {}
    void Report(int type, const char* format, ...) __attribute__((format(printf, 3, 4)));

private:
    TcpErrorHandler handler_ = nullptr;
};

class HOST_API TCPcomm : public tcCOMM {
public:
    TCPcomm() : tcCOMM(1) {}
    ~TCPcomm() override;

    int rlogin(ConnectionInfo* connection);
    int Send(ConnectionInfo* connection, const void* bytes, int length, float seconds);
    int Receive(ConnectionInfo* connection, void* buffer, int length, float seconds, int* received = nullptr);
    int Disconnect(ConnectionInfo* connection);
    void LimitTransfer(ConnectionInfo* connection, float seconds);
};

// The communication object of a kind (1: TCP), or null; delete it when done.
HOST_API TCPcomm* gcommCreate(int kind);
