// The text of one INI file as the private-profile calls see it: sections of lines, where a line
// is a key with its value or anything else (blank lines, comments), kept as written.
#pragma once

#include <string>
#include <vector>

namespace headless {

class IniFile {
public:
    static IniFile parse(const std::string& text);
    std::string text() const;

    std::vector<std::string> sectionNames() const;
    bool hasSection(const std::string& section) const;
    std::vector<std::string> keys(const std::string& section) const;
    // The value without its surrounding blanks and one pair of enclosing quotes.
    bool value(const std::string& section, const std::string& key, std::string& value) const;
    // The section's lines as "key=value" (or "key" for a line without '='), values as written.
    std::vector<std::string> entries(const std::string& section) const;

    void setValue(const std::string& section, const std::string& key, const std::string& value);
    void removeKey(const std::string& section, const std::string& key);
    void removeSection(const std::string& section);
    void replaceSection(const std::string& section, const std::vector<std::string>& lines);

private:
    struct Line {
        bool entry = false;
        bool hasValue = false;
        std::string key;
        std::string value;
        std::string raw;  // the line as read; empty once the entry changed
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };

    static Line entryLine(const std::string& text);
    Section* find(const std::string& name);
    const Section* find(const std::string& name) const;
    Section& findOrAdd(const std::string& name);

    Section preamble_;
    std::vector<Section> sections_;
};

}  // namespace headless
