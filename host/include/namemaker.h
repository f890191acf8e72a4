// The host's name maker: turns a name into one that no scene node bears.
//
// Stand-in choices: a name no node bears and the maker has not handed out stays as it is;
// otherwise the name followed by the next two-digit number that is free ("VSep01"). The maker
// remembers what it handed out, so names given before their node reaches the scene stay unique,
// and per name the number after the last it handed out, where its next search starts. The names
// handed out are kept end to end in one text with an open-addressed table over it, so a name
// costs no allocation of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cstr.h"
#include "hostapi.h"

class Interface;

class HOST_API NameMaker {
public:
    explicit NameMaker(Interface* scene) : scene(scene) {}
    virtual ~NameMaker() = default;
    virtual void MakeNameUnique(CStr& name);

private:
    struct Given {
        uint32_t hash = 0;  // the low half of the name's hash
        uint32_t at = 0;
        uint32_t size = kFree;
    };
    static constexpr uint32_t kFree = UINT32_MAX;

    bool Taken(const std::string& name, size_t hash) const;
    bool Handed(std::string_view name, size_t hash) const;
    void Hand(std::string_view name, size_t hash);
    size_t FreeSlot(size_t hash) const;

    Interface* scene;
    std::string handedText;
    std::vector<Given> handed;  // a power of two long, at most half full
    size_t handedCount = 0;
    std::unordered_map<std::string, int> nextNumbers;
};
