// plugin-host: the stand-in host's command line.
//   plugin-host run SCRIPT       runs a batch script (scriptrunner.h)
//   plugin-host COMMAND [ARGS]   runs one command of the table or of a module, for example:
//                                plugin-host list [DIR]
#include <fstream>
#include <iostream>
#include <map>

#include "commandtable.h"
#include "modulecommands.h"
#include "scriptrunner.h"
#include "shellsession.h"

namespace {
// The shell's own commands and those the modules offer, by name.
int Usage(ShellSession& session) {
    std::map<std::string, std::pair<std::string, std::string>> commands;
    for (const auto& [name, entry] : CommandTable::Instance().Entries()) commands[name] = {entry.usage, entry.summary};
    for (const auto& [name, command] : ModuleCommands(session))
        commands.try_emplace(name, command.usage, command.summary);
    std::cerr << "usage: plugin-host run SCRIPT\n       plugin-host COMMAND [ARGS]\ncommands:\n";
    for (const auto& [name, text] : commands)
        std::cerr << "  " << name << " " << text.first << "\n      " << text.second << "\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    ShellSession session(std::cout, std::cerr, DefaultModuleFolder());
    if (argc < 2) return Usage(session);
    Words words(argv + 1, argv + argc);
    if (words[0] == "run") {
        if (words.size() != 2) return Usage(session);
        std::ifstream script(words[1]);
        if (!script) {
            std::cerr << "plugin-host: cannot open " << words[1] << "\n";
            return 1;
        }
        return RunScript(session, script, words[1]);
    }
    if (!CommandTable::Instance().Find(words[0]) && !ModuleCommands(session).count(words[0])) return Usage(session);
    std::string error = RunCommand(session, words);
    if (!error.empty()) {
        std::cerr << "plugin-host: " << words[0] << ": " << error << "\n";
        return 1;
    }
    return 0;
}
