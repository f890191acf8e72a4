// The system log as the stand-in keeps it, for tests and the shell: every entry as given, the
// count of entries shown as dialogs, and the log file that later entries are appended to.
#pragma once

#include <string>
#include <vector>

#include "hostapi.h"
#include "logsys.h"
#include "wintypes.h"

struct LogSysEntry {
    DWORD type;
    BOOL dialogue;
    std::string title;
    std::string text;
};

namespace standin {

class HOST_API SystemLog final : public LogSys {
public:
    SystemLog() = default;
    ~SystemLog() override;

    [[gnu::format(printf, 5, 6)]] void LogEntry(DWORD type, BOOL dialogue, const TCHAR* title, const TCHAR* format,
                                                ...) override;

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

// The process's one system log: the object GetSystemLog gives.
HOST_API SystemLog* TheSystemLog();

}  // namespace standin
