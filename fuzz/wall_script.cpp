// The wall's script commands over arbitrary text: one command a line, words split at blanks;
// the wall must refuse what it cannot build and never crash, and so must its editing operations.
// A summary ends every run.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "hold.h"
#include "wall_object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    WallObject wall;
    std::string out;
    int lines = 0;
    for (std::string line; std::getline(in, line) && lines < 64; ++lines) {
        std::istringstream words(line);
        std::vector<std::string> command;
        for (std::string w; words >> w;) command.push_back(w);
        wall.RunScriptCommand(command, out);
    }
    wall.RunScriptCommand({"summary"}, out);
    // The operations' undo steps name this wall, which goes now.
    theHold.Reset();
    return 0;
}
