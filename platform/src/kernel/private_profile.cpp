// The private-profile calls on real files through the path mapping. Every call reads the file
// afresh and every change writes it whole, as a file replacement (so that a failed write loses
// nothing); one lock keeps the calls of all threads apart.
#include <cctype>
#include <climits>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "filereplacement.h"
#include "headless.h"
#include "ini_file.h"
#include "text_copy.h"

using namespace headless;

namespace {

// Taken before the file is loaded and held until it is saved, so that two threads changing
// different keys of one file cannot each write back a copy that lacks the other's change.
std::mutex profileMutex;

// A bare name such as "app.ini" is put in the folder that WindowsFolder() gives; a name with a
// separator of either kind goes to the mapping as it stands. Callers must have ruled out a null
// name, which std::string cannot take.
std::string profilePath(LPCSTR fileName)
{
    std::string name(fileName);
    if (name.find_first_of("\\/") == std::string::npos)
        name = WindowsFolder() + "\\" + name;
    return MapPath(name.c_str());
}

// A file that cannot be opened leaves an empty IniFile, so callers that ignore the result go on as
// with an empty file: reads fall back to their defaults and writes start a new file.
bool load(const std::string& path, IniFile& file)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file = IniFile();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    file = IniFile::parse(text.str());
    return true;
}

// The count from fwrite is not looked at; success or failure after the open comes from the commit
// alone.
BOOL save(const std::string& path, const IniFile& file)
{
    FILE* out = OpenFileReplacement(path.c_str());
    if (!out)
        return FALSE;
    std::string text = file.text();
    std::fwrite(text.data(), 1, text.size(), out);
    return CommitFileReplacement(out);
}

// A plain cast would turn sizes above INT_MAX negative; 0xFFFFFFFF becomes 2147483647 instead.
int bufferSize(DWORD size)
{
    return size > static_cast<DWORD>(INT_MAX) ? INT_MAX : static_cast<int>(size);
}

// Decimal or 0x hexadecimal, with a sign, up to the first other character.
UINT parseInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    unsigned base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Unsigned arithmetic, so a number too large wraps modulo 2^32 instead of being undefined:
    // "4294967297" gives 1.
    UINT value = 0;
    for (; i < text.size(); ++i) {
        int c = std::tolower(static_cast<unsigned char>(text[i]));
        // Other characters count as 99, which is above both bases and ends the loop. In decimal
        // the letters end it too: "12abc" gives 12, while "0x1F" gives 31.
        unsigned digit = std::isdigit(c) ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99);
        if (digit >= base)
            break;
        value = value * base + digit;
    }
    // "-5" gives 4294967291, which a caller reads back as -5 by casting to INT.
    return negative ? 0u - value : value;
}

}  // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                              DWORD size, LPCSTR fileName)
{
    if (!buffer || size == 0 || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> lock(profileMutex);
    IniFile file;
    // A missing file is no failure here: the last error is set, and the empty IniFile still leads
    // to the default below.
    if (!load(profilePath(fileName), file))
        SetLastError(ERROR_FILE_NOT_FOUND);
    if (!section)
        return copyStringList(file.sectionNames(), buffer, size);
    if (!key)
        return copyStringList(file.keys(section), buffer, size);
    std::string value;
    // A key that is present with an empty value keeps that empty value; the default stands in for
    // absent keys.
    if (!file.value(section, key, value)) {
        value = defaultValue ? defaultValue : "";
        // Trailing blanks are cut from the default, not from a stored value. For a default of
        // blanks alone the search gives npos, the + 1 wraps to 0 and the whole string is erased.
        value.erase(value.find_last_not_of(' ') + 1);
    }
    return static_cast<DWORD>(copyTruncated(value, buffer, bufferSize(size)));
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    if (!section || !key || !fileName)
        return static_cast<UINT>(defaultValue);
    std::lock_guard<std::mutex> lock(profileMutex);
    IniFile file;
    load(profilePath(fileName), file);
    std::string value;
    // Unlike the string call, an empty value counts as absent here. A value without leading
    // digits, such as "yes", is still parsed and gives 0, not the default.
    if (!file.value(section, key, value) || value.empty())
        return static_cast<UINT>(defaultValue);
    return parseInteger(value);
}

DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName)
{
    if (!section || !buffer || size == 0 || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> lock(profileMutex);
    IniFile file;
    load(profilePath(fileName), file);
    return copyStringList(file.entries(section), buffer, size);
}

DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName)
{
    if (!buffer || size == 0 || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> lock(profileMutex);
    IniFile file;
    load(profilePath(fileName), file);
    return copyStringList(file.sectionNames(), buffer, size);
}

// A null key removes the section, a null value removes the key, and otherwise the value is set.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    if (!section || !fileName) {
        // All three null is the request to flush a cache the platform does not keep.
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(profileMutex);
    std::string path = profilePath(fileName);
    IniFile file;
    load(path, file);
    if (!key) {
        // Removing what is not there succeeds without a save, so that it neither rewrites the file
        // nor creates a missing one.
        if (!file.hasSection(section))
            return TRUE;
        file.removeSection(section);
    } else if (!value) {
        // Receives a value nobody reads; the lookup is made for its answer whether the key exists.
        std::string old;
        if (!file.value(section, key, old))
            return TRUE;
        file.removeKey(section, key);
    } else {
        file.setValue(section, key, value);
    }
    return save(path, file);
}

// Null keysAndValues removes the section, while an empty list still goes to replaceSection, with
// no lines.
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR keysAndValues, LPCSTR fileName)
{
    if (!section || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(profileMutex);
    std::string path = profilePath(fileName);
    IniFile file;
    load(path, file);
    if (!keysAndValues) {
        if (!file.hasSection(section))
            return TRUE;
        file.removeSection(section);
    } else {
        std::vector<std::string> lines;
        // The list is strings laid end to end and closed by an empty one, as in "a=1\0b=2\0\0".
        // Stepping by length + 1 passes each terminator, so a list without the closing empty
        // string would be read beyond its end.
        for (const char* line = keysAndValues; *line;
             line += std::char_traits<char>::length(line) + 1)
            lines.push_back(line);
        file.replaceSection(section, lines);
    }
    return save(path, file);
}
