/*
 * Reads an HTML file whole into memory and makes a bookmark of each link in it. One Scanner moves
 * forward through the text: it finds the anchor, then takes the URL, skips the rest of the tag and
 * takes the description, so these steps must keep their order.
 */
#include "linkimport.h"

#include <cstdio>
#include <cstring>

#include "tchar.h"

namespace {

const char Anchor[] = "A HREF=\"";
const size_t LongestText = 1022;

// Holds a reference to the text, which must outlive the scanner.
class Scanner {
public:
    explicit Scanner(const std::string& text) : text(text) {}
    bool AtEnd() const { return at >= text.size(); }
    // Reads up to the stop character, which is consumed and not kept.
    std::string Until(char stop) {
        std::string kept;
        while (!AtEnd()) {
            const char c = text[at++];
            if (c == stop) {
                break;
            }
            // Characters beyond the limit are still consumed, so the scan ends up past the stop
            // character.
            if (kept.size() < LongestText) {
                kept += c;
            }
        }
        return kept;
    }
    // A character that breaks the sequence is dropped, not taken as a new start.
    bool FindAnchor() {
        size_t matched = 0;
        while (!AtEnd()) {
            // In "AA HREF" the second A resets the count to 0, so that anchor is not found.
            matched = text[at++] == Anchor[matched] ? matched + 1 : 0;
            if (matched == std::strlen(Anchor)) {
                return true;
            }
        }
        return false;
    }

private:
    const std::string& text;
    size_t at = 0;
};

}  // namespace

std::vector<BookmarkEntry> LinksInHtml(const std::string& text) {
    std::vector<BookmarkEntry> links;
    Scanner scanner(text);
    while (scanner.FindAnchor()) {
        BookmarkEntry entry;
        entry.url = scanner.Until('"');
        scanner.Until('>');
        entry.description = scanner.Until('<');
        links.push_back(entry);
    }
    return links;
}

bool ImportLinks(const std::string& path, std::vector<BookmarkEntry>& links) {
    FILE* file = _tfopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    std::string text;
    char chunk[4096];
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        text.append(chunk, count);
    }
    // The error flag must be read before the file is closed.
    const bool read = !std::ferror(file);
    std::fclose(file);
    if (!read) {
        return false;
    }
    for (const BookmarkEntry& link : LinksInHtml(text)) {
        links.push_back(link);
    }
    return true;
}
