#include "filterlist.h"

#include <cstring>

FilterList::FilterList() : buffer(2, '\0') {}

void FilterList::Append(const char* text) {
    if (!text) return;
    // The closing terminator stays last; the empty list's second one gives way to the first text.
    if (!appended) buffer.pop_back();
    appended = true;
    buffer.insert(buffer.end() - 1, text, text + std::strlen(text) + 1);
}
