// Runs a batch script: one command a line, words split as a shell splits them (wordsplit.h).
// The first failing line stops the script; its error is written as "SCRIPT:LINE: message".
// After each line, the sounds, MCI commands, launches and message boxes it made are printed
// (platformrecords.h).
#pragma once

#include <istream>
#include <string>

class ShellSession;

// 0 when every line ran, 1 after an error.
int RunScript(ShellSession& session, std::istream& script, const std::string& scriptName);
