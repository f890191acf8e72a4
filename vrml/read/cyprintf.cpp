/*
 * Formats printf-style messages into a fixed buffer and writes them to the importer's log. Both
 * variadic functions pass their arguments to one helper, and CyFprintf ignores its FILE. Without a
 * log nothing is formatted and the result is 0.
 */
#include "cyprintf.h"

#include <cstdarg>

#include "logsys.h"
#include "readerrors.h"
#include "resload.h"

namespace {

constexpr int kBufferSize = 2000;

int LogFormatted(const char* format, va_list args) {
    LogSys* log = ImportLog();
    if (!log) return 0;
    char buffer[kBufferSize];
    const int length = std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
    LogImportEntry(LoadResText(IDS_VRML_IMPORTER), buffer);
    ClearFirstMessagePending();
    if (length < 0) return 0;
    // The formatter returns the length it wanted, so a message of 2500 characters reports the 1999
    // that fitted.
    return length < kBufferSize ? length : kBufferSize - 1;
}

}  // namespace

int CyPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = LogFormatted(format, args);
    va_end(args);
    return result;
}

int CyFprintf(FILE*, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = LogFormatted(format, args);
    va_end(args);
    return result;
}
