// A name followed by a number in two digits or more ("Box01", "Box123"), as the host numbers the
// names it makes unique; without a format call, since a scene makes one for every node it gets.
#pragma once

#include <charconv>
#include <string>

inline std::string NumberedName(const std::string& base, int n) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    std::string name;
    name.reserve(base.size() + 1 + static_cast<size_t>(end - digits));
    name = base;
    if (n >= 0 && n < 10) name += '0';
    name.append(digits, static_cast<size_t>(end - digits));
    return name;
}
