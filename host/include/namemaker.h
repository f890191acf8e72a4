// The host's name maker: turns a name into one that no scene node bears.
//
// Stand-in choices: a name no node bears and the maker has not handed out stays as it is;
// otherwise the name followed by the next two-digit number that is free ("VSep01"). The maker
// remembers what it handed out, so names given before their node reaches the scene stay unique,
// and per name the number after the last it handed out, where its next search starts.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "cstr.h"
#include "hostapi.h"

class Interface;

class HOST_API NameMaker {
public:
    explicit NameMaker(Interface* scene) : scene(scene) {}
    virtual ~NameMaker() = default;
    virtual void MakeNameUnique(CStr& name);

private:
    bool Taken(const std::string& name);

    Interface* scene;
    std::unordered_set<std::string> given;
    std::unordered_map<std::string, int> nextNumbers;
};
