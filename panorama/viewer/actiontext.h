// The action texts of hot spots: elements split at ';' outside double quotes, each an optional
// options text in parentheses and a target whose name decides what the element does. The split
// ends at the first empty element. All keyword and extension matching is case-sensitive.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ActionElement {
    std::string options;  // from a leading '(' to the end of the element, target included; or empty
    std::string target;   // without leading and trailing blanks
    size_t end = 0;       // where the element ends in the text: its ';' or the text's end
};

std::vector<ActionElement> SplitActionText(const std::string& text);

enum class TargetKind { Document, Sound, Movie, Avatar, Panorama, Program, Script };

TargetKind KindOfTarget(const std::string& target);

// True when the options hold the keyword.
bool HasOption(const ActionElement& element, const char* keyword);
