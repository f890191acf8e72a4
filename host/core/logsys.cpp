/*
 * Formats log messages, keeps them in memory and, while a path is set, also appends them to a text
 * file. LogEntry builds the entry, writes its line, then stores it. GetSystemLog hands out one
 * shared instance, built on first use.
 */
#include "systemlog.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string TypeWord(DWORD type)
{
    switch (type) {
    case SYSLOG_ERROR: return "error";
    case SYSLOG_WARN: return "warning";
    case SYSLOG_INFO: return "info";
    case SYSLOG_DEBUG: return "debug";
    default: {
        char hex[16];
        // A type outside the four cases stays readable as its number: 32 gives 0x20.
        std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(type));
        return hex;
    }
    }
}

std::string FormatText(const char* format, va_list args)
{
    if (!format)
        return {};
    va_list measure;
    // Measuring uses up a va_list, so it runs on a copy and leaves args for the real pass.
    va_copy(measure, args);
    const int size = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (size <= 0)
        return {};
    // One extra character for the terminator, cut off again below: abc measures 3, gets 4 and ends
    // at 3.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(size));
    return text;
}

}  // namespace

LogSys::~LogSys() = default;

namespace standin {

SystemLog::~SystemLog() = default;

void SystemLog::LogEntry(DWORD type, BOOL dialogue, const TCHAR* title, const TCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    LogSysEntry entry{type, dialogue, title ? title : "", FormatText(format, args)};
    va_end(args);
    if (dialogue)
        ++dialogCount;
    if (!logFile.empty()) {
        if (FILE* file = std::fopen(logFile.c_str(), "a")) {
            std::fprintf(file, "%s %s: %s", TypeWord(type).c_str(), entry.title.c_str(), entry.text.c_str());
            if (entry.text.empty() || entry.text.back() != '\n')
                std::fputc('\n', file);
            std::fclose(file);
        }
    }
    entries.push_back(std::move(entry));
}

void SystemLog::Clear()
{
    entries.clear();
    dialogCount = 0;
}

bool SystemLog::SetLogFile(const char* path)
{
    if (!path) {
        logFile.clear();
        return true;
    }
    // Opening for append tests the path without losing old content; on failure the former path
    // stays in use.
    FILE* file = std::fopen(path, "a");
    if (!file)
        return false;
    std::fclose(file);
    logFile = path;
    return true;
}

SystemLog* TheSystemLog()
{
    static SystemLog log;
    return &log;
}

}  // namespace standin

LogSys* GetSystemLog()
{
    return standin::TheSystemLog();
}
