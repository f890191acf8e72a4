/*
 * Formats import errors and posts them to the log given by BeginImportMessages. Each report writes
 * the message first and its place second, then clears the pending flag, so that later reports are
 * logged as information without a dialog. The state is shared by the whole module, and without a
 * log or a module handle the two Post functions do nothing.
 */
#include "readerrors.h"

#include <cstdarg>
#include <cstdio>

#include "logsys.h"
#include "qvreader.h"
#include "resload.h"

namespace {

LogSys* importLog = nullptr;
int firstMessagePending = 0;
int dialogsAllowed = 1;
const char* importFileName = nullptr;

constexpr int kMessageSize = 2000;

// Fills the message: the prefix text, then the format with its arguments, cut to the buffer.
void FillMessage(char (&message)[kMessageSize], int prefixId, const char* format, va_list args) {
    char body[kMessageSize];
    body[0] = '\0';
    // Formatted before the prefix is loaded; a null format leaves the body empty.
    if (format) std::vsnprintf(body, sizeof body, format, args);
    const char* prefix = LoadResTextAlt(prefixId);
    std::snprintf(message, sizeof message, "%s%s", prefix ? prefix : "", body);
}

}  // namespace

// Uses the log unchecked, so it must be set first. The message goes through "%s" so that percent
// signs in it are not read as conversions.
void LogImportEntry(const char* title, const char* message) {
    if (firstMessagePending)
        importLog->LogEntry(SYSLOG_WARN, dialogsAllowed ? TRUE : FALSE, title, "%s", message);
    else
        importLog->LogEntry(SYSLOG_INFO, FALSE, title, "%s", message);
}

void SuppressImportDialogs() {
    dialogsAllowed = 0;
}

void BeginImportMessages(LogSys* log) {
    importLog = log;
    firstMessagePending = 1;
    // Dialogs are allowed again for each import, so SuppressImportDialogs has to be called after
    // this.
    dialogsAllowed = 1;
}

void SetImportFileName(const char* name) {
    // Only the pointer is kept.
    importFileName = name;
}

int FirstMessagePending() {
    return firstMessagePending;
}

void ClearFirstMessagePending() {
    firstMessagePending = 0;
}

LogSys* ImportLog() {
    return importLog;
}

void PostReadError(const QvReader& reader, const char* format, ...) {
    if (!ModuleInstance() || !importLog) return;
    char message[kMessageSize];
    va_list args;
    va_start(args, format);
    // The format often lies in LoadResText's static buffer, so it must be used up before the title
    // is loaded into that buffer.
    FillMessage(message, IDS_READ_ERROR, format, args);
    va_end(args);
    const char* title = LoadResText(IDS_VRML_IMPORTER);
    LogImportEntry(title, message);

    char line[256];
    const char* lineFormat = LoadResTextAlt(IDS_LINE);
    // The line text is built before IDS_FILE is loaded, because both loads share one static buffer
    // and the second overwrites the first.
    std::snprintf(line, sizeof line, lineFormat ? lineFormat : "", reader.lineNumber);
    const char* filePart = LoadResTextAlt(IDS_FILE);
    std::snprintf(message, sizeof message, "%s%s%s", filePart ? filePart : "", importFileName ? importFileName : "",
                  line);
    importLog->LogEntry(SYSLOG_INFO, FALSE, LoadResText(IDS_VRML_IMPORTER), "%s", message);
    firstMessagePending = 0;
}

void PostVrmlError(const char*, const char* format, ...) {
    if (!ModuleInstance() || !importLog) return;
    char message[kMessageSize];
    va_list args;
    va_start(args, format);
    FillMessage(message, IDS_VRML_ERROR, format, args);
    va_end(args);
    LogImportEntry(LoadResText(IDS_VRML_IMPORTER), message);

    const char* filePart = LoadResTextAlt(IDS_FILE);
    std::snprintf(message, sizeof message, "%s%s", filePart ? filePart : "", importFileName ? importFileName : "");
    // Unlike the place entry of a read error, this one is a warning and has no line number.
    importLog->LogEntry(SYSLOG_WARN, FALSE, LoadResText(IDS_VRML_IMPORTER), "%s", message);
    firstMessagePending = 0;
}
