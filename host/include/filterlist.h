// The filter text of a file dialog: each Append adds one text (a description or a pattern), and
// the list keeps the two terminators the dialog reads, so that "Panoramas (*.hlgv)", "*.hlgv"
// gives "Panoramas (*.hlgv)\0*.hlgv\0\0". A null text adds nothing.
#pragma once

#include <vector>

#include "hostapi.h"

class HOST_API FilterList {
public:
    FilterList();
    void Append(const char* text);
    // The list for OPENFILENAME::lpstrFilter, valid until the next Append.
    const char* Text() const { return buffer.data(); }

private:
    std::vector<char> buffer;
    bool appended = false;
};
