// The platform's records of what a real system would have shown or started (sounds, MCI
// commands, launches, message boxes), printed one line each as a script makes them.
#pragma once

#include <cstddef>
#include <ostream>

class PlatformRecordPrinter {
public:
    // Records made before this are not printed.
    PlatformRecordPrinter();
    // Prints the records made since the last call.
    void PrintNew(std::ostream& out);

private:
    size_t sounds = 0;
    size_t mciCommands = 0;
    size_t launches = 0;
    size_t messageBoxes = 0;
};
