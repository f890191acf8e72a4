/*
 * Turns a list of URL and description pairs into the lines of one ini section and back. Load reads
 * the raw section into a growing buffer, ReadSection splits it and DecodeKey restores each URL;
 * Save encodes the URLs as keys and replaces the whole section. A load that cannot get the whole
 * section clears the complete flag, and Save then refuses to write until Clear or a new Load sets
 * it again.
 */
#include "bookmarklist.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "appdirs.h"
#include "windows.h"

namespace {

const char* const Section = "Bookmarks";
const size_t FirstBufferSize = 0x8000;
const size_t LargestBufferSize = 64u << 20;

struct Escape {
    char character;
    const char* sequence;
    bool leadingOnly;
};
// The sequences must all be three characters long, as SequenceAt and DecodeKey count on it. An =
// would end the key wherever it stands, while ; and [ mean a comment or a section header only at
// the start of a line.
const Escape Escapes[] = {{'=', "%3D", false}, {'%', "%25", false}, {';', "%3B", true}, {'[', "%5B", true}};

bool SequenceAt(const std::string& text, size_t at, const Escape& escape) {
    return (!escape.leadingOnly || at == 0) && text.compare(at, 3, escape.sequence) == 0;
}

// A line break or a null inside a text would end its ini line early, so control characters become
// spaces.
std::string Printable(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    return text;
}

bool SameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void BookmarkList::Remove(size_t index) {
    if (index < entries.size()) {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void BookmarkList::Clear() {
    entries.clear();
    complete = true;
}

std::string BookmarkList::EncodeKey(const std::string& url) {
    std::string key;
    for (size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        bool escaped = false;
        for (const Escape& escape : Escapes) {
            // A percent sign is escaped only where it starts a sequence of the table: a%20b stays,
            // a=b becomes a%3Db, and a%3Db becomes a%253Db, which DecodeKey turns back in one
            // pass.
            const bool percentStartsOne = c == '%' && SequenceAt(url, i, escape);
            if (percentStartsOne || (c == escape.character && c != '%' && (!escape.leadingOnly || i == 0))) {
                key += percentStartsOne ? "%25" : escape.sequence;
                escaped = true;
                break;
            }
        }
        if (!escaped) {
            key += c;
        }
    }
    return Printable(key);
}

std::string BookmarkList::DecodeKey(const std::string& key) {
    std::string url;
    for (size_t i = 0; i < key.size();) {
        const Escape* found = nullptr;
        for (const Escape& escape : Escapes) {
            if (SequenceAt(key, i, escape)) {
                found = &escape;
            }
        }
        if (found) {
            url += found->character;
            i += 3;
        } else {
            url += key[i++];
        }
    }
    return url;
}

void BookmarkList::ReadSection(const char* block, size_t length) {
    entries.clear();
    size_t at = 0;
    while (at < length && block[at] != '\0') {
        const size_t end = std::find(block + at, block + length, '\0') - block;
        const std::string line(block + at, end - at);
        // Cuts at the first =, as those in the key are encoded: a%3Db=x=y gives the URL a=b and
        // the description x=y.
        const size_t equals = line.find('=');
        BookmarkEntry entry;
        entry.url = DecodeKey(line.substr(0, equals));
        if (equals != std::string::npos) {
            entry.description = line.substr(equals + 1);
        }
        entries.push_back(entry);
        at = end + 1;
    }
}

bool BookmarkList::Load(const std::string& iniPath) {
    Clear();
    std::vector<char> buffer(FirstBufferSize);
    for (;;) {
        const DWORD count =
            GetPrivateProfileSection(Section, buffer.data(), static_cast<DWORD>(buffer.size()), iniPath.c_str());
        // When the buffer is too small the call returns its size less 2, so 32766 from the first
        // buffer means a cut section and a retry with twice the size.
        if (count + 2 < buffer.size()) {
            ReadSection(buffer.data(), count);
            return true;
        }
        if (buffer.size() >= LargestBufferSize) {
            complete = false;
            return false;
        }
        buffer.assign(buffer.size() * 2, '\0');
    }
}

bool BookmarkList::Save(const std::string& iniPath) const {
    if (!complete || iniPath.empty()) {
        return false;
    }
    std::vector<std::pair<std::string, std::string>> lines;
    for (const BookmarkEntry& entry : entries) {
        const std::string key = EncodeKey(entry.url);
        const std::string value = Printable(entry.description);
        auto same =
            std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return SameKey(line.first, key); });
        // Keys that differ only in case count as one: the later description wins, at the earlier
        // entry's place.
        if (same != lines.end()) {
            same->second = value;
        } else {
            lines.emplace_back(key, value);
        }
    }
    std::string block;
    for (const auto& line : lines) {
        block += line.first + "=" + line.second;
        block += '\0';
    }
    // The extra null ends the block; with no entries the block holds no lines, and writing it
    // empties the section.
    block += '\0';
    return WritePrivateProfileSection(Section, block.c_str(), iniPath.c_str()) != FALSE;
}

std::string BookmarkIniPath(const std::string& folder) {
    std::string path = AppFolderFile(folder.c_str(), "virivo.ini");
    // MAX_PATH counts the terminating null, so a path of exactly that length is already too long.
    return path.size() < MAX_PATH ? path : std::string();
}
