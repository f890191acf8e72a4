/*
 * Joins and splits at the last '#', so a URL with its own '#' comes back whole when a camera
 * without one follows.
 */
#include "bookmarkurl.h"

std::string JoinBookmarkUrl(const std::string& url, const std::string* camera) {
    return camera && !camera->empty() ? url + "#" + *camera : url;
}

void SplitBookmarkUrl(const std::string& text, std::string& url, std::string* camera) {
    const size_t mark = camera ? text.rfind('#') : std::string::npos;
    if (camera) {
        *camera = mark == std::string::npos ? std::string() : text.substr(mark + 1);
    }
    // With no mark, npos as the length takes the whole text.
    url = text.substr(0, mark);
}
