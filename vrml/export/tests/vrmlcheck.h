// A strict check of the VRML 1.0 files the exporter writes, for the tests: the header line,
// balanced braces, every node type known with its fields and their values (finite numbers, known
// enumeration values, strings whose quotes are escaped), legal DEF names given
// once each. Returns an empty text for a good file, else the first fault with its line.
#pragma once

#include <string>

std::string CheckVrml(const std::string& text);
