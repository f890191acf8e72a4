// Plug-ins that the host's script drives beyond their parameters (the stand-in's form of the
// host's published functions). The shell finds a ScriptCommandTarget on an object it made and
// hands it the words of a command; a class descriptor that is also a ScriptCommandSource offers
// commands of its own, and the shell routes a command word it does not know to the loaded class
// that offers it, the command's name as the first word.
#pragma once

#include <string>
#include <vector>

#include "hostapi.h"

class HOST_API ScriptCommandTarget {
public:
    virtual ~ScriptCommandTarget() = default;
    // An empty text on success, else the error; what the command reports goes to out.
    virtual std::string RunScriptCommand(const std::vector<std::string>& words, std::string& out) = 0;
};

// One command as the shell lists it: its name, its arguments and what it does.
struct ScriptCommandSpec {
    const char* name;
    const char* usage;
    const char* summary;
};

class HOST_API ScriptCommandSource : public ScriptCommandTarget {
public:
    virtual int ScriptCommandCount() = 0;
    virtual ScriptCommandSpec GetScriptCommand(int index) = 0;
};
