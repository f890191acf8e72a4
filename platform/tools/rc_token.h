// Tokens of an .rc file after preprocessing.
#pragma once

#include <string>
#include <vector>

namespace rc {

struct Token {
    enum Kind { Identifier, Number, String, Punct, End };
    Kind kind = End;
    std::string text;  // identifier, punctuation, or the decoded string
    long long value = 0;
    std::string file;
    int line = 0;

    bool is(const char* punct) const { return kind == Punct && text == punct; }
};

using Tokens = std::vector<Token>;

}  // namespace rc
