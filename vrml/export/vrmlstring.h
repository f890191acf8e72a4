// Texts written inside VRML 1.0 string fields: a double quote gets a backslash in front, the one
// escape VRML 1.0 readers know (a backslash before anything else stands for itself), so that no
// text (a note, a URL, a file name) can end the string early; a text ending in a backslash gets
// a space after it, which keeps the backslash from escaping the closing quote.
#pragma once

#include <string>

std::string VrmlString(const char* text);
