// Texts written inside VRML string fields: a double quote and a backslash get a backslash in
// front, so that no text (a note, a URL, a file name) can end the string early.
#pragma once

#include <string>

std::string VrmlString(const char* text);
