/*
 * Holds one TCP connection to a recorder and exchanges text commands and data with it, logging
 * errors to the host. Open must succeed before anything can be transferred; without a connection
 * object the transfer methods answer false and QueryFrame answers 0. Commands and queries are
 * built on Send, then read the reply directly from the connection object.
 */
#include "recorderlink.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "bitmapmanager.h"
#include "interface.h"
#include "kit/moduleinstance.h"
#include "logsys.h"
#include "resource.h"
#include "wsdsettings.h"

namespace {

LogSys* HostLog()
{
    Interface* host = TheManager->Max();
    // Without a host interface the system log takes the entries.
    return host ? host->Log() : GetSystemLog();
}

void ReportTcpError(int type, const char* text)
{
    static const DWORD logTypes[] = {SYSLOG_ERROR, SYSLOG_WARN, SYSLOG_INFO, SYSLOG_DEBUG};
    // The type indexes the table, so any value outside 0 to 3 is dropped.
    if (type >= 0 && type < 4) {
        HostLog()->LogEntry(logTypes[type], FALSE, nullptr, "TCP/IP - %s", text);
    }
}

}  // namespace

// The arguments must match the format in the resource. Formats are cut at 255 characters and the
// finished text at 511.
void LogResourceText(DWORD type, bool dialog, int id, ...)
{
    char format[256] = {};
    std::strncpy(format, LoadResText(id), sizeof(format) - 1);
    char text[512];
    va_list arguments;
    va_start(arguments, id);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    char title[64] = {};
    if (dialog) {
        std::strncpy(title, LoadResText(IDS_ERROR_TITLE), sizeof(title) - 1);
    }
    // Passed through "%s" so that a percent sign in the finished text is not formatted again.
    HostLog()->LogEntry(type, dialog ? TRUE : FALSE, dialog ? title : nullptr, "%s", text);
}

// Any earlier connection is closed first. A failed InitComm only drops the object, while a failed
// login goes through the full Close.
RecorderLink::Opened RecorderLink::Open(HWND window, const char* host)
{
    Close();
    comm_.reset(gcommCreate(1));
    if (!comm_) {
        return Opened::NoObject;
    }
    comm_->reportErrors = 1;
    comm_->RegisterErrorHandler(ReportTcpError);
    if (!comm_->InitComm(window)) {
        comm_.reset();
        return Opened::InitFailed;
    }
    ResetConnection(&connection_);
    // A longer name is cut without a terminator being written, so the last byte must already be
    // zero.
    std::strncpy(connection_.host, host, sizeof(connection_.host) - 1);
    if (comm_->rlogin(&connection_) != 0) {
        Close();
        return Opened::LoginFailed;
    }
    return Opened::Ready;
}

void RecorderLink::Close()
{
    if (!comm_) {
        return;
    }
    comm_->Disconnect(&connection_);
    comm_->CloseComm();
    comm_.reset();
}

bool RecorderLink::Send(const void* bytes, int length)
{
    return comm_ && comm_->Send(&connection_, bytes, length, TransferSeconds) == 0;
}

bool RecorderLink::Receive(void* buffer, int length)
{
    return comm_ && comm_->Receive(&connection_, buffer, length, TransferSeconds) == 0;
}

bool RecorderLink::SendText(const char* text)
{
    return Send(text, static_cast<int>(std::strlen(text)));
}

void RecorderLink::StartFrame()
{
    if (comm_) {
        comm_->LimitTransfer(&connection_, FrameSeconds);
    }
}

// The reply is read and dropped; false means only that the text could not be sent.
bool RecorderLink::Command(const char* text)
{
    if (!SendText(text)) {
        return false;
    }
    char reply[ReplySize];
    comm_->Receive(&connection_, reply, sizeof(reply), 0);
    return true;
}

int RecorderLink::QueryFrame()
{
    if (!SendText("w\n")) {
        return 0;
    }
    // Room for the whole reply; only the bytes received are read.
    char reply[ReplySize];
    int first = 0;
    int second = 0;
    comm_->Receive(&connection_, reply, sizeof(reply), 0, &first);
    // Appends to the first read: with 12 bytes and then 4, the reply parsed is 16 bytes long. Both
    // counts start at zero, so a read that reports none adds nothing.
    comm_->Receive(&connection_, reply + first, sizeof(reply) - first, 0.333f, &second);
    return FrameFromReply(reply, static_cast<size_t>(first + second));
}
