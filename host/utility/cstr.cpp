/*
 * Text editing on the wrapped string s: searches give -1 for a character that is absent, and cuts
 * and sizes are brought into range instead of failing.
 */
#include "cstr.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>

void CStr::Resize(int n) { s.resize(std::max(n, 0), ' '); }

int CStr::first(char c) const {
    size_t i = s.find(c);
    return i == std::string::npos ? -1 : static_cast<int>(i);
}

int CStr::last(char c) const {
    size_t i = s.rfind(c);
    return i == std::string::npos ? -1 : static_cast<int>(i);
}

// A negative start uses up part of n: Substr(-2, 4) on "StraightStair" becomes start 0, n 2 and
// gives "St".
CStr CStr::Substr(int start, int n) const {
    if (start < 0) {
        n += start;
        start = 0;
    }
    if (n <= 0 || start >= Length())
        return CStr();
    return CStr(s.substr(start, n));
}

void CStr::toUpper() {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
}

void CStr::toLower() {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
}

void CStr::printf(const char* format, ...) {
    if (!format) {
        s.clear();
        return;
    }
    va_list args;
    va_start(args, format);
    // The measuring pass consumes args, so the writing pass needs its own copy. Writing to out
    // first lets an argument point into s itself.
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0)
        std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    s = std::move(out);
}
