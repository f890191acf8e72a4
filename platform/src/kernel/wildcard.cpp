/*
 * Matches a whole name against a pattern without regard to case. A name without a dot gets a
 * second try with the pattern's trailing ".*" or "." removed.
 */
#include "wildcard.h"

#include <cctype>

namespace headless {
namespace {

bool sameLetter(char a, char b)
{
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

// '*' and '?' over the whole name, remembering the last star to retry from.
bool globMatch(const std::string& pattern, const std::string& name)
{
    size_t p = 0, n = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || sameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            // On a mismatch the last star swallows one more character. For "*ab" and "aab" the
            // first try fails at the second "a", and the retry from there matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool matchesWildcard(const std::string& pattern, const std::string& name)
{
    if (pattern == "*.*" || globMatch(pattern, name))
        return true;
    // "README" fits "READ*.*" because "READ*" is tried as well. The length checks keep a bare ".*"
    // or "." from shrinking to an empty pattern.
    bool noDot = name.find('.') == std::string::npos;
    if (noDot && pattern.size() > 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0)
        return globMatch(pattern.substr(0, pattern.size() - 2), name);
    if (noDot && pattern.size() > 1 && pattern.back() == '.')
        return globMatch(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

}  // namespace headless
