// The installed fonts as fontconfig knows them: matching a request to a font file, and the list of
// families and styles for enumeration. Names are the Windows ones a font carries: fontconfig lists
// a font's typographic family and style first and its Windows family and style last.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace headless::fonts {

struct FontFile {
    std::string path;
    int index = 0;
    std::string family;
    std::string style;
    std::string fullName;
    int weight = 400;  // 100 to 1000, as Windows weights
    bool italic = false;
    bool outline = true;
    bool monospace = false;
};

// The font whose full name is the face name, as Windows takes full names too; else the one
// fontconfig chooses for the face as a family (its aliases included) with the weight and slant,
// weight 0 meaning normal. Empty when no font is installed at all.
std::optional<FontFile> matchFont(const std::string& face, int weight, bool italic);

// Every installed style, grouped by family in the order of the families' names.
std::vector<FontFile> installedFonts();

// Adds a font file for this process, as the platform's font resources do; false when fontconfig
// does not take it.
bool addFontFile(const std::string& path);

}  // namespace headless::fonts
