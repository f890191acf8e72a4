// Copying results into callers' buffers with the platform's truncation rules.
#pragma once

#include <string>
#include <vector>

namespace headless {

// Copies at most size-1 characters and a terminating null; returns the characters copied.
int copyTruncated(const std::string& text, char* buffer, int size);

// Writes strings each ended by a null and the list ended by a second null. When the list does not
// fit, the last string is cut and followed by two nulls and the result is size-2. Otherwise the
// result counts every character but the final null.
unsigned copyStringList(const std::vector<std::string>& strings, char* buffer, unsigned size);

// The rule of the path calls: the length without the null when text fits, else the size needed
// with the null, leaving the buffer untouched.
unsigned copyPathResult(const std::string& text, char* buffer, unsigned size);

bool equalsNoCase(const std::string& a, const std::string& b);
std::string upperCase(std::string text);

}  // namespace headless
