// The shell's commands, one table for every subsystem. Each command lives in a file of its own
// and registers itself with a static ShellCommand:
//
//     static const ShellCommand listCommand("list", "[DIR]", "load the modules and describe them", RunList);
//
// A command gets the session and its words (the command name first) and returns an empty text
// on success, else the error to report.
#pragma once

#include <map>
#include <string>
#include <vector>

class ShellSession;

typedef std::vector<std::string> Words;
typedef std::string (*CommandFunction)(ShellSession& session, const Words& words);

struct CommandEntry {
    std::string usage;
    std::string summary;
    CommandFunction run = nullptr;
    // Only adds to the scene: it may run before the redraw an earlier command left waiting.
    bool addsOnly = false;
};

class CommandTable {
public:
    static CommandTable& Instance();

    void Add(const std::string& name, CommandEntry entry);
    const CommandEntry* Find(const std::string& name) const;
    const std::map<std::string, CommandEntry>& Entries() const { return entries; }

private:
    std::map<std::string, CommandEntry> entries;
};

class ShellCommand {
public:
    ShellCommand(const char* name, const char* usage, const char* summary, CommandFunction run, bool addsOnly = false) {
        CommandTable::Instance().Add(name, {usage, summary, run, addsOnly});
    }
};

// Runs one command of the table, else one that a loaded module offers (modulecommands.h); an
// empty text on success, else the error. The redraw that earlier commands left waiting is done
// first, unless the command only adds to the scene.
std::string RunCommand(ShellSession& session, const Words& words);
