// Plug-in objects that the host's script drives beyond their parameters (the stand-in's form of
// the host's published object functions): the shell finds this interface on an object it made
// and hands it the words of a command.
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
