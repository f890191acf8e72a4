// Splits one script line into words as a POSIX shell does: blanks separate words; single quotes
// keep everything up to the next single quote; double quotes keep everything but a backslash
// before \ " $ or `; a backslash outside quotes keeps the next character; a # at the start of a
// word begins a comment. No variables, globbing or continuation lines.
#pragma once

#include <string>
#include <vector>

struct SplitResult {
    std::vector<std::string> words;
    // Empty when the line is sound, else what is wrong with it.
    std::string error;
};

SplitResult SplitWords(const std::string& line);
