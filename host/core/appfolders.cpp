/*
 * Keeps sixteen folder paths by index; an index outside 0 to 15 reads as empty text and is ignored
 * when set.
 */
#include "appfolders.h"

#include <iterator>
#include <string>

namespace {
std::string folders[16];
}  // namespace

namespace standin {

const char* AppFolder(int which) {
    return which >= 0 && which < static_cast<int>(std::size(folders)) ? folders[which].c_str() : "";
}

void SetAppFolder(int which, const char* folder) {
    if (which >= 0 && which < static_cast<int>(std::size(folders))) folders[which] = folder ? folder : "";
}

}  // namespace standin
