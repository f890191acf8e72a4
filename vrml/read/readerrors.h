// Read errors and VRML errors posted to the host's system log: two entries each (the message,
// then the file and line), the first report of an import in a dialog, later ones only logged.
#pragma once

class LogSys;
class QvReader;

// Set by the importer at the start of each import: the log and a pending first message.
void BeginImportMessages(LogSys* log);
// Published by the import job: the main file's name, valid until the import ends.
void SetImportFileName(const char* name);
// Cleared by the first report of an import (also by the kit's formatted log output).
int FirstMessagePending();
void ClearFirstMessagePending();
// With prompts suppressed the first report of an import is still a warning, only without a dialog.
void SuppressImportDialogs();
// Logs a report: the first of an import as a warning (in a dialog unless suppressed), later ones
// as information. The caller clears the pending first message.
void LogImportEntry(const char* title, const char* message);
LogSys* ImportLog();

void PostReadError(const QvReader& reader, const char* format, ...);
void PostVrmlError(const char* context, const char* format, ...);
