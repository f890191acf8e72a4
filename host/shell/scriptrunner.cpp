#include "scriptrunner.h"

#include <ostream>

#include "commandtable.h"
#include "platformrecords.h"
#include "shellsession.h"
#include "wordsplit.h"

int RunScript(ShellSession& session, std::istream& script, const std::string& scriptName) {
    PlatformRecordPrinter records;
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        SplitResult split = SplitWords(line);
        std::string error = split.error;
        if (error.empty() && !split.words.empty()) error = RunCommand(session, split.words);
        records.PrintNew(session.Out());
        if (!error.empty()) {
            session.Err() << scriptName << ":" << number << ": " << error << "\n";
            return 1;
        }
    }
    return 0;
}
