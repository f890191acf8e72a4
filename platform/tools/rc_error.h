// A fault in an .rc file or one of its includes, with its place.
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

class Error : public std::runtime_error {
public:
    Error(std::string file, int line, const std::string& message)
        : std::runtime_error(message), file(std::move(file)), line(line)
    {
    }
    std::string file;
    int line;
};

}  // namespace rc
