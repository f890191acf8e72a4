// VRML files the benchmarks generate, shared by the reader's and the importer's.
#pragma once

#include <string>

// VRML 2.0 with no white space between its tokens: n nested groups.
inline std::string NoWhiteSpaceFile(int n) {
    std::string text = "#VRML V2.0 utf8\nGroup{children[";
    for (int i = 0; i < n / 2; ++i) text += "Group{children[Group{}]}";
    return text + "]}";
}
