// A bookmark's text holds a URL and, after its last '#', a camera (a viewpoint in the world).
// Callers that take no camera get the text whole.
#pragma once

#include <string>

// The URL alone when the camera is null or empty.
std::string JoinBookmarkUrl(const std::string& url, const std::string* camera);
void SplitBookmarkUrl(const std::string& text, std::string& url, std::string* camera);
