// The host's text string. It accepts null everywhere a text is passed in: a null text is the
// empty string, so a missing string-table entry copied into a CStr never crashes.
#pragma once

#include <string>

#include "hostapi.h"

class HOST_API CStr {
public:
    CStr() = default;
    CStr(const char* text) : s(text ? text : "") {}
    CStr(const std::string& text) : s(text) {}

    CStr& operator=(const char* text) { s = text ? text : ""; return *this; }

    const char* data() const { return s.c_str(); }
    operator const char*() const { return s.c_str(); }
    const std::string& str() const { return s; }
    int Length() const { return static_cast<int>(s.size()); }
    bool isNull() const { return s.empty(); }

    char& operator[](int i) { return s[i]; }
    char operator[](int i) const { return s[i]; }

    CStr& operator+=(const CStr& t) { s += t.s; return *this; }
    CStr& operator+=(const char* text) { if (text) s += text; return *this; }
    CStr operator+(const CStr& t) const { return CStr(s + t.s); }

    bool operator==(const CStr& t) const { return s == t.s; }
    bool operator==(const char* text) const { return s == (text ? text : ""); }
    auto operator<=>(const CStr& t) const { return s <=> t.s; }

    // Truncates or pads with blanks to n characters.
    void Resize(int n);
    // Index of the first or last occurrence of c, -1 when absent.
    int first(char c) const;
    int last(char c) const;
    // Up to n characters from start; parts outside the string are left out.
    CStr Substr(int start, int n) const;
    void toUpper();
    void toLower();
    // Formats like printf; the result replaces the string.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::string s;
};
