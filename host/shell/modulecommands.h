// The commands that the loaded modules offer (scriptcommand.h), beside the shell's own table.
#pragma once

#include <map>
#include <string>

#include "commandtable.h"

class ScriptCommandSource;
class ShellSession;

struct ModuleCommand {
    std::string usage;
    std::string summary;
    ScriptCommandSource* source = nullptr;
};

// By name; where two classes offer one name, the first loaded keeps it.
std::map<std::string, ModuleCommand> ModuleCommands(ShellSession& session);

// Runs the command in the session's scene; an empty text on success, else the error.
std::string RunModuleCommand(ShellSession& session, ScriptCommandSource& source, const Words& words);
