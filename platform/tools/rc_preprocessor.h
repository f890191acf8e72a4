// The preprocessor of .rc files: comments, #include (a header contributes only its directives;
// the system's headers are known already and skipped), #define of object-like macros, #undef,
// #if/#ifdef/#ifndef/#elif/#else/#endif, #pragma (ignored). Produces the tokens of the file with
// macros replaced, and the list of files read.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "rc_token.h"

namespace rc {

class Preprocessor {
public:
    Preprocessor(std::vector<std::string> includeFolders,
                 const std::map<std::string, long long>& predefined);

    Tokens run(const std::string& file);
    const std::vector<std::string>& filesRead() const { return filesRead_; }

private:
    struct Condition {
        bool active;
        bool taken;
        bool outerActive;
    };

    void processFile(const std::string& path, bool directivesOnly, Tokens& out, int depth);
    void directive(const std::string& text, const std::string& file, int line,
                   std::vector<Condition>& conditions, bool directivesOnly, Tokens& out, int depth);
    Tokens tokenize(const std::string& text, const std::string& file, int line) const;
    void expand(const Tokens& input, Tokens& out, std::set<std::string>& expanding) const;
    long long condition(const std::string& text, const std::string& file, int line) const;
    std::string findInclude(const std::string& name, const std::string& from) const;

    std::vector<std::string> includeFolders_;
    std::map<std::string, Tokens> macros_;
    std::vector<std::string> filesRead_;
};

}  // namespace rc
