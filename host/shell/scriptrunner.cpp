/*
 * Runs the lines of a script stream in order through the command table until one fails. Platform
 * records are flushed after each line, ahead of that line's error text.
 */
#include "scriptrunner.h"

#include <ostream>

#include "commandtable.h"
#include "platformrecords.h"
#include "shellsession.h"
#include "wordsplit.h"

int RunScript(ShellSession& session, std::istream& script, const std::string& scriptName) {
    PlatformRecordPrinter records;
    std::string line;
    int result = 0;
    for (int number = 1; result == 0 && std::getline(script, line); ++number) {
        SplitResult split = SplitWords(line);
        std::string error = split.error;
        if (error.empty() && !split.words.empty()) error = RunCommand(session, split.words);
        records.PrintNew(session.Out());
        if (!error.empty()) {
            session.Err() << scriptName << ":" << number << ": " << error << "\n";
            result = 1;
        }
    }
    // Reached after a failure too, so a redraw left waiting still happens.
    session.RedrawIfWaiting();
    records.PrintNew(session.Out());
    return result;
}
