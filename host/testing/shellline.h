// One command line run in a shell session the way the tests type it (words split at white
// space): what the command printed, or "error: ..." when it failed. Header only, for test
// programs that link the shell.
#pragma once

#include <sstream>
#include <string>

#include "commandtable.h"
#include "shellsession.h"

inline std::string RunShellLine(ShellSession& session, std::ostringstream& out, const std::string& line) {
    out.str("");
    std::istringstream in(line);
    Words words;
    for (std::string word; in >> word;) words.push_back(word);
    const std::string error = RunCommand(session, words);
    return error.empty() ? out.str() : "error: " + error;
}
