#include "splitpath.h"

#include <string>

void SplitPathFile(const CStr& name, CStr* path, CStr* file) {
    const std::string text = name.data() ? name.data() : "";
    const size_t cut = text.find_last_of("\\/:");
    if (cut == std::string::npos) {
        if (path) *path = "";
        if (file) *file = text.c_str();
        return;
    }
    // A root or a drive keeps its separator: "c:\x" is in "c:\", "/x" in "/".
    size_t end = cut;
    if (text[cut] == ':' || cut == 0 || (cut == 2 && text[1] == ':')) end = cut + 1;
    if (path) *path = text.substr(0, end).c_str();
    if (file) *file = text.substr(cut + 1).c_str();
}
