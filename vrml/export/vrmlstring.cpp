#include "vrmlstring.h"

std::string VrmlString(const char* text) {
    std::string out;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == '"') out += '\\';
        out += *c;
    }
    // A backslash before the closing quote would escape it.
    if (!out.empty() && out.back() == '\\') out += ' ';
    return out;
}
