/*
 * Keeps the shell's commands by name and runs a line of words. The table's own commands come
 * first; a name it does not have is looked up among those that the modules offer.
 */
#include "commandtable.h"

#include "creation.h"
#include "interface.h"
#include "modulecommands.h"
#include "shellsession.h"

CommandTable& CommandTable::Instance() {
    // Built on first use, so static objects in other files can reach it whatever their
    // initialisation order.
    static CommandTable table;
    return table;
}

void CommandTable::Add(const std::string& name, CommandEntry entry) {
    // A second entry of the same name replaces the first.
    entries[name] = std::move(entry);
}

const CommandEntry* CommandTable::Find(const std::string& name) const {
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

std::string RunCommand(ShellSession& session, const Words& words) {
    // The host is idle between two commands, as between two clicks of a user.
    standin::SettleCreation(GetCOREInterface());
    // at() throws on an empty line, so callers must pass at least one word.
    const CommandEntry* entry = CommandTable::Instance().Find(words.at(0));
    if (!entry || !entry->addsOnly) session.RedrawIfWaiting();
    if (entry) return entry->run(session, words);
    const auto commands = ModuleCommands(session);
    const auto offered = commands.find(words[0]);
    if (offered == commands.end()) return "unknown command \"" + words[0] + "\"";
    return RunModuleCommand(session, *offered->second.source, words);
}
