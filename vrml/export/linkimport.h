// The links of an HTML page as bookmarks: every anchor written exactly `A HREF="`, its quoted
// value as URL and the text after the tag up to the next '<' as description, each cut to 1022
// characters and kept otherwise as written. A file that ends inside a link still gives its entry.
#pragma once

#include <string>
#include <vector>

#include "bookmarklist.h"

std::vector<BookmarkEntry> LinksInHtml(const std::string& text);
// False when the file cannot be read (nothing is appended).
bool ImportLinks(const std::string& path, std::vector<BookmarkEntry>& links);
