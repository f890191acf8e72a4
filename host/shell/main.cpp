// plugin-host: the stand-in host's command line.
//   plugin-host run SCRIPT       runs a batch script (scriptrunner.h)
//   plugin-host COMMAND [ARGS]   runs one command of the table, for example: plugin-host list [DIR]
#include <fstream>
#include <iostream>

#include "commandtable.h"
#include "scriptrunner.h"
#include "shellsession.h"

namespace {
int Usage() {
    std::cerr << "usage: plugin-host run SCRIPT\n       plugin-host COMMAND [ARGS]\ncommands:\n";
    for (const auto& [name, entry] : CommandTable::Instance().Entries())
        std::cerr << "  " << name << " " << entry.usage << "\n      " << entry.summary << "\n";
    return 2;
}
}

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    ShellSession session(std::cout, std::cerr, DefaultModuleFolder());
    Words words(argv + 1, argv + argc);
    if (words[0] == "run") {
        if (words.size() != 2)
            return Usage();
        std::ifstream script(words[1]);
        if (!script) {
            std::cerr << "plugin-host: cannot open " << words[1] << "\n";
            return 1;
        }
        return RunScript(session, script, words[1]);
    }
    if (!CommandTable::Instance().Find(words[0]))
        return Usage();
    std::string error = RunCommand(session, words);
    if (!error.empty()) {
        std::cerr << "plugin-host: " << words[0] << ": " << error << "\n";
        return 1;
    }
    return 0;
}
