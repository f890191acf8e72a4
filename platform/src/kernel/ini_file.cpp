/*
 * Splits INI text into a preamble and a list of sections in file order, lets callers read and
 * change them, and writes the whole back as text. The public calls trim the names they get and
 * compare them without case, and lookups stop at the first match. A line that nobody changed is
 * written from its raw text, while a new or changed entry has empty raw text and is rebuilt from
 * key and value. Section headers are rebuilt from the trimmed name.
 */
#include "ini_file.h"

#include <algorithm>

#include "text_copy.h"

namespace headless {
namespace {

std::string trim(const std::string& text)
{
    const char* blanks = " \t\r\n\f\v";
    size_t start = text.find_first_not_of(blanks);
    if (start == std::string::npos)
        return "";
    return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

std::string unquote(const std::string& value)
{
    // At least two characters are needed so that a lone quote is not taken as its own partner; "a'
    // with unlike quotes stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

IniFile::Line IniFile::entryLine(const std::string& text)
{
    Line line;
    line.entry = true;
    size_t equals = text.find('=');
    // Keeps "key" apart from "key=": both have an empty value, but only the second is written back
    // with '='.
    line.hasValue = equals != std::string::npos;
    // The first '=' splits the line, so "a = b=c" gives key "a" and value "b=c".
    line.key = trim(line.hasValue ? text.substr(0, equals) : text);
    if (line.hasValue)
        line.value = trim(text.substr(equals + 1));
    return line;
}

IniFile IniFile::parse(const std::string& text)
{
    IniFile file;
    Section* current = &file.preamble_;
    size_t start = 0;
    // A final newline adds no empty line: for "a\n" start becomes 2, the size of the text, and the
    // loop ends.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string raw = text.substr(start, end - start);
        // text() ends each line with "\r\n" itself, so a '\r' left here would be doubled on
        // writing.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        start = end + 1;
        std::string content = trim(raw);
        if (!content.empty() && content[0] == '[') {
            size_t close = content.find(']');
            Section section;
            // For "[ab]" close is 3, so two characters from index 1 are taken; without ']' the
            // rest of the line is the name.
            section.name =
                trim(content.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            file.sections_.push_back(section);
            // push_back may move the sections, so the pointer is taken afresh after each one is
            // added.
            current = &file.sections_.back();
            continue;
        }
        Line line;
        // Blank lines and ';' comments stay non-entries and carry only their raw text.
        if (!content.empty() && content[0] != ';')
            line = entryLine(content);
        line.raw = raw;
        current->lines.push_back(line);
    }
    return file;
}

std::string IniFile::text() const
{
    std::string out;
    auto writeLines = [&out](const Section& section) {
        for (const auto& line : section.lines) {
            // A blank line also has empty raw text, so the entry flag decides whether there is
            // anything to rebuild.
            if (!line.raw.empty() || !line.entry)
                out += line.raw;
            else
                out += line.hasValue ? line.key + "=" + line.value : line.key;
            out += "\r\n";
        }
    };
    writeLines(preamble_);
    for (const auto& section : sections_) {
        out += "[" + section.name + "]\r\n";
        writeLines(section);
    }
    return out;
}

IniFile::Section* IniFile::find(const std::string& name)
{
    for (auto& section : sections_)
        if (equalsNoCase(section.name, name))
            return &section;
    return nullptr;
}

const IniFile::Section* IniFile::find(const std::string& name) const
{
    // The other find only reads, so dropping const here changes nothing.
    return const_cast<IniFile*>(this)->find(name);
}

// The reference holds only until sections are next added or removed.
IniFile::Section& IniFile::findOrAdd(const std::string& name)
{
    if (Section* section = find(name))
        return *section;
    sections_.push_back({name, {}});
    return sections_.back();
}

std::vector<std::string> IniFile::sectionNames() const
{
    std::vector<std::string> names;
    for (const auto& section : sections_)
        names.push_back(section.name);
    return names;
}

bool IniFile::hasSection(const std::string& section) const
{
    return find(trim(section)) != nullptr;
}

std::vector<std::string> IniFile::keys(const std::string& section) const
{
    std::vector<std::string> keys;
    if (const Section* found = find(trim(section)))
        for (const auto& line : found->lines)
            if (line.entry)
                keys.push_back(line.key);
    return keys;
}

// On false the output argument is left untouched. A key without '=' is found and gives an empty
// value.
bool IniFile::value(const std::string& section, const std::string& key, std::string& value) const
{
    const Section* found = find(trim(section));
    if (!found)
        return false;
    std::string wanted = trim(key);
    for (const auto& line : found->lines)
        if (line.entry && equalsNoCase(line.key, wanted)) {
            value = unquote(line.value);
            return true;
        }
    return false;
}

std::vector<std::string> IniFile::entries(const std::string& section) const
{
    std::vector<std::string> entries;
    if (const Section* found = find(trim(section)))
        for (const auto& line : found->lines)
            if (line.entry)
                entries.push_back(line.hasValue ? line.key + "=" + line.value : line.key);
    return entries;
}

void IniFile::setValue(const std::string& section, const std::string& key, const std::string& value)
{
    Section& target = findOrAdd(trim(section));
    std::string name = trim(key);
    for (auto& line : target.lines)
        if (line.entry && equalsNoCase(line.key, name)) {
            line.value = value;
            line.hasValue = true;
            // With the raw text gone, text() writes the new value instead of the old line.
            line.raw.clear();
            return;
        }
    Line line;
    line.entry = true;
    line.hasValue = true;
    line.key = name;
    line.value = value;
    // Searching backwards, base() points just past the last entry, so a new key goes above
    // trailing blanks and comments. Without entries it is the start of the section.
    auto lastEntry = std::find_if(target.lines.rbegin(), target.lines.rend(),
                                  [](const Line& l) { return l.entry; });
    target.lines.insert(lastEntry.base(), line);
}

void IniFile::removeKey(const std::string& section, const std::string& key)
{
    Section* target = find(trim(section));
    if (!target)
        return;
    std::string name = trim(key);
    auto& lines = target->lines;
    // Removes every entry of that name, where setValue changes just the first.
    lines.erase(
        std::remove_if(lines.begin(), lines.end(),
                       [&name](const Line& l) { return l.entry && equalsNoCase(l.key, name); }),
        lines.end());
}

void IniFile::removeSection(const std::string& section)
{
    std::string name = trim(section);
    sections_.erase(
        std::remove_if(sections_.begin(), sections_.end(),
                       [&name](const Section& s) { return equalsNoCase(s.name, name); }),
        sections_.end());
}

void IniFile::replaceSection(const std::string& section, const std::vector<std::string>& lines)
{
    Section& target = findOrAdd(trim(section));
    // Only entries go; comments and blank lines stay and end up below the new entries.
    target.lines.erase(std::remove_if(target.lines.begin(), target.lines.end(),
                                      [](const Line& l) { return l.entry; }),
                       target.lines.end());
    std::vector<Line> added;
    for (const auto& text : lines)
        if (!trim(text).empty())
            added.push_back(entryLine(text));
    target.lines.insert(target.lines.begin(), added.begin(), added.end());
}

}  // namespace headless
