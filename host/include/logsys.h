// The host's system log. Every entry is kept raw (type bits, dialog flag, title and the filled
// text exactly as given, nothing filtered by type) and, when a log file is set, appended to it.
//
// Stand-in choices:
// - There is one system log per process, reached through GetSystemLog(); the host's Interface
//   returns that same object from Log(), so a module may keep the pointer it gets there for the
//   whole session.
// - An entry whose dialog flag is set is shown to the user: headless, it is counted and marked as
//   shown in its record, which tests read.
// - The log file gets one line per entry: "<type> <title>: <text>", the type as a word (error,
//   warning, info, debug, or the bits in hex for other types); the text keeps its own line feeds
//   and a final line feed is added when it has none.
#pragma once

#include <string>
#include <vector>

#include "hostapi.h"
#include "wintypes.h"

#define SYSLOG_ERROR 0x00000001
#define SYSLOG_WARN 0x00000002
#define SYSLOG_INFO 0x00000004
#define SYSLOG_DEBUG 0x00000008

struct LogSysEntry {
    DWORD type;
    BOOL dialogue;
    std::string title;
    std::string text;
};

class HOST_API LogSys {
public:
    LogSys() = default;
    virtual ~LogSys();
    LogSys(const LogSys&) = delete;
    LogSys& operator=(const LogSys&) = delete;

    // Records an entry; the text is `format` filled with the arguments (printf rules).
    virtual void LogEntry(DWORD type, BOOL dialogue, const TCHAR* title, const TCHAR* format, ...)
        __attribute__((format(printf, 5, 6)));

    const std::vector<LogSysEntry>& Entries() const { return entries; }
    int DialogCount() const { return dialogCount; }
    void Clear();
    // Appends later entries to the file at `path` (created when missing); null stops writing.
    bool SetLogFile(const char* path);

private:
    std::vector<LogSysEntry> entries;
    int dialogCount = 0;
    std::string logFile;
};

HOST_API LogSys* GetSystemLog();
