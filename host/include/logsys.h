// The host's system log. Every entry is kept raw (type bits, dialog flag, title and the filled
// text exactly as given, nothing filtered by type) and, when a log file is set, appended to it.
//
// Stand-in choices:
// - There is one system log per process, reached through GetSystemLog(); the host's Interface
//   returns that same object from Log(), so a module may keep the pointer it gets there for the
//   whole session.
// - An entry whose dialog flag is set is shown to the user: headless, it is counted and marked as
//   shown in its record, which tests read (standin/systemlog.h).
// - The log file gets one line per entry: "<type> <title>: <text>", the type as a word (error,
//   warning, info, debug, or the bits in hex for other types); the text keeps its own line feeds
//   and a final line feed is added when it has none.
#pragma once

#include "hostapi.h"
#include "wintypes.h"

#define SYSLOG_ERROR 0x00000001
#define SYSLOG_WARN 0x00000002
#define SYSLOG_INFO 0x00000004
#define SYSLOG_DEBUG 0x00000008

class HOST_API LogSys {
public:
    virtual ~LogSys();
    LogSys(const LogSys&) = delete;
    LogSys& operator=(const LogSys&) = delete;

    // Records an entry; the text is `format` filled with the arguments (printf rules).
    virtual void LogEntry(DWORD type, BOOL dialogue, const TCHAR* title, const TCHAR* format, ...)
        __attribute__((format(printf, 5, 6))) = 0;

protected:
    LogSys() = default;
};

HOST_API LogSys* GetSystemLog();
