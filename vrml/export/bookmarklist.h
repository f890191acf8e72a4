// The URL bookmarks, (URL, description) pairs kept in order in the [Bookmarks] section of an INI
// file, one line per entry with the URL as key.
//
// Choices where the plain key=value form would lose or corrupt bookmarks:
// - The section is read whole however long it is (the buffer grows until it fits). When it still
//   cannot be read whole, the list is marked incomplete and refuses to be saved, so the stored
//   bookmarks are never overwritten by a part of them.
// - In keys, '=' is written as %3D, a leading ';' as %3B and a leading '[' as %5B (the line would
//   otherwise be cut, a comment or a section header); a '%' that begins one of these sequences, or
//   %25, is written as %25. Reading turns exactly these sequences back, so every other percent
//   sequence of a URL stays as it is.
// - Control characters (line breaks above all) become blanks, in URLs and descriptions alike.
// - A line without '=' is a URL with an empty description.
// - The section is written in one file replacement: a failed save keeps the old file whole.
// - Two entries whose URLs match without case leave one line where the first stood, holding the
//   later description, as the INI file keeps one value per key.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct BookmarkEntry {
    std::string url;
    std::string description;
};

class BookmarkList {
public:
    const std::vector<BookmarkEntry>& Entries() const { return entries; }
    size_t Count() const { return entries.size(); }
    void Append(const BookmarkEntry& entry) { entries.push_back(entry); }
    void Remove(size_t index);
    void Clear();

    // Replaces the list with the file's section; a missing file or section gives an empty list.
    // False when the section could not be read whole (the list is then empty and incomplete).
    bool Load(const std::string& iniPath);
    // Replaces the file's section with the list; false when it was not written (the file is then
    // as it was), also when the last load could not read the section whole.
    bool Save(const std::string& iniPath) const;
    bool Complete() const { return complete; }

    // The section's lines as the private-profile calls return them, each ended by a zero.
    void ReadSection(const char* block, size_t length);
    static std::string EncodeKey(const std::string& url);
    static std::string DecodeKey(const std::string& key);

private:
    std::vector<BookmarkEntry> entries;
    bool complete = true;
};

// The path of the bookmark file in a configuration folder (the bare name for no folder, which the
// INI calls place in the Windows folder); empty when it would not fit into the platform's 260
// characters.
std::string BookmarkIniPath(const std::string& folder);
