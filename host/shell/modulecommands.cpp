/*
 * Gathers the script commands that the class descriptors of the session's loaded modules offer,
 * building the map anew on each call, and runs a command through the source the caller passes.
 */
#include "modulecommands.h"

#include <ostream>

#include "sceneaccess.h"
#include "scriptcommand.h"
#include "shellsession.h"

std::map<std::string, ModuleCommand> ModuleCommands(ShellSession& session) {
    std::map<std::string, ModuleCommand> commands;
    for (const auto& module : session.Loader().Modules())
        for (const ModuleClass& c : module->classes) {
            // Null for a descriptor that offers no commands, and the loop condition then skips it.
            auto* source = dynamic_cast<ScriptCommandSource*>(c.descriptor);
            for (int i = 0; source && i < source->ScriptCommandCount(); ++i) {
                const ScriptCommandSpec spec = source->GetScriptCommand(i);
                commands.try_emplace(spec.name, ModuleCommand{spec.usage, spec.summary, source});
            }
        }
    return commands;
}

std::string RunModuleCommand(ShellSession& session, ScriptCommandSource& source, const Words& words) {
    // The scene joins the session first, so that what the command makes goes before its module.
    SceneOf(session);
    std::string out;
    std::string error = source.RunScriptCommand(words, out);
    // Written before the error is returned, so a command that fails still shows the text it
    // produced.
    session.Out() << out;
    return error;
}
