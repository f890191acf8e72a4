/*
 * Reads an .rc file and its includes into one flat token list with macros replaced and directives
 * carried out. For each file processFile() strips comments and goes line by line: a line with '#'
 * goes to directive(), the others are tokenized, expanded and appended. An #include leads back
 * into processFile(), so the tokens stand in reading order. The macro table is shared by all files
 * and changes as they are read, so a macro works only from its #define on. The stack of open #if
 * groups belongs to a single file. Errors are thrown as rc::Error.
 */
#include "rc_preprocessor.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

#include "rc_error.h"
#include "rc_expression.h"

namespace rc {
namespace {

// Headers of the platform whose symbols the compiler knows without reading them.
const char* const systemHeaders[] = {"windows.h", "winres.h",   "winresrc.h", "afxres.h",
                                     "winuser.h", "winver.h",   "commctrl.h", "richedit.h",
                                     "dlgs.h",    "wintypes.h", "winnt.h"};

// Compares the last part of the path in lower case, so "sys/Windows.h" counts as windows.h.
bool isSystemHeader(const std::string& name)
{
    std::string base = name.substr(
        name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);
    std::transform(base.begin(), base.end(), base.begin(), ::tolower);
    return std::any_of(std::begin(systemHeaders), std::end(systemHeaders),
                       [&base](const char* header) { return base == header; });
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Files with these endings hold C code that the resource parser could not read. Only their
// directives, above all the #defines, are used.
bool isHeaderFile(const std::string& path)
{
    size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    return extension == ".h" || extension == ".hpp" || extension == ".c";
}

// Replaces comments by blanks, keeping line breaks and string literals.
std::string stripComments(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            out += c;
            // An escaped character is copied together with its backslash, so \" does not end the
            // string. A line break is left out of this and ends the string below, so an unclosed
            // quote affects one line only.
            if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n')
                out += text[++i];
            else if (c == '"' || c == '\n')
                inString = false;
        } else if (c == '"') {
            inString = true;
            out += c;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            if (i < text.size())
                out += '\n';
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i += 2;
            while (i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/')) {
                if (text[i] == '\n')
                    out += '\n';
                ++i;
            }
            ++i;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// The '\r' matters: files are read in binary mode, so lines of a CRLF file still end with it.
std::string trim(const std::string& text)
{
    size_t start = text.find_first_not_of(" \t\r\f\v");
    if (start == std::string::npos)
        return "";
    size_t end = text.find_last_not_of(" \t\r\f\v");
    return text.substr(start, end - start + 1);
}

// On entry i is at the character after the backslash. On return it is at the last character used,
// and the caller steps past that.
char decodeEscape(const std::string& text, size_t& i)
{
    char c = text[i];
    switch (c) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'v':
        return '\v';
    case 'x': {
        int value = 0, digits = 0;
        // At most two hex digits are taken, so "\x41B" gives 'A' followed by 'B'.
        while (digits < 2 && i + 1 < text.size() &&
               std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
            ++i;
            ++digits;
            value = value * 16 + (std::isdigit(static_cast<unsigned char>(text[i]))
                                      ? text[i] - '0'
                                      : (std::tolower(text[i]) - 'a' + 10));
        }
        return static_cast<char>(value);
    }
    default:
        // Up to three octal digits: "\101" goes 1, 8, 65, which is 'A'. A lone "\0" gives NUL.
        if (c >= '0' && c <= '7') {
            int value = c - '0', digits = 1;
            while (digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7') {
                ++i;
                ++digits;
                value = value * 8 + (text[i] - '0');
            }
            return static_cast<char>(value);
        }
        // Other characters stand for themselves, which covers the escaped backslash and quote.
        return c;
    }
}

}  // namespace

Preprocessor::Preprocessor(std::vector<std::string> includeFolders,
                           const std::map<std::string, long long>& predefined)
    : includeFolders_(std::move(includeFolders))
{
    // Known symbols become ordinary macros of one number token, so #ifdef, #undef and expressions
    // treat them like those from a #define. They carry no position, since expand() sets that at
    // the place of use.
    for (const auto& [name, value] : predefined) {
        Token token;
        token.kind = Token::Number;
        token.value = value;
        token.text = std::to_string(value);
        macros_[name] = {token};
    }
}

Tokens Preprocessor::run(const std::string& file)
{
    Tokens tokens;
    processFile(file, false, tokens, 0);
    // The parser relies on this closing token. It takes the line of the last real token, so that
    // an error at the end of the file has a usable position.
    Token end;
    end.kind = Token::End;
    end.file = file;
    end.line = tokens.empty() ? 1 : tokens.back().line;
    tokens.push_back(end);
    return tokens;
}

// Tries the folder of the including file first, then the include folders in the order given, and
// takes the first file that opens. A name with a leading '/' is used as it stands. An empty result
// means not found.
std::string Preprocessor::findInclude(const std::string& name, const std::string& from) const
{
    std::vector<std::string> folders{folderOf(from)};
    folders.insert(folders.end(), includeFolders_.begin(), includeFolders_.end());
    for (const auto& folder : folders) {
        std::string path = name[0] == '/' ? name : folder + "/" + name;
        if (std::ifstream(path))
            return path;
    }
    return "";
}

void Preprocessor::processFile(const std::string& path, bool directivesOnly, Tokens& out, int depth)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(path, 0, "cannot open file");
    filesRead_.push_back(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string content = buffer.str();
    // A UTF-8 byte order mark would hide a '#' at the start of the first line and is not a valid
    // token.
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0)
        content.erase(0, 3);
    // Must come before the split into lines, as a comment may span several of them.
    std::string text = stripComments(content);

    std::vector<Condition> conditions;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        // Keeps the line where the directive starts, while lineNumber moves on over its
        // continuation lines.
        int first = ++lineNumber;
        std::string content = trim(line);
        if (!content.empty() && content[0] == '#') {
            // Joins directives that end in a backslash. Trimming has removed any '\r', so the
            // backslash really is the last character. Other lines are not joined.
            while (!content.empty() && content.back() == '\\' && std::getline(lines, line)) {
                content.pop_back();
                content += " " + trim(line);
                ++lineNumber;
            }
            // Directives are passed on even in a skipped region, because nested #if and #endif
            // must still be matched there.
            directive(trim(content.substr(1)), path, first, conditions, directivesOnly, out, depth);
            continue;
        }
        bool active = conditions.empty() || conditions.back().active;
        if (!active || directivesOnly || content.empty())
            continue;
        std::set<std::string> expanding;
        expand(tokenize(content, path, first), out, expanding);
    }
    if (!conditions.empty())
        throw Error(path, lineNumber, "#if without #endif");
}

void Preprocessor::directive(const std::string& text, const std::string& file, int line,
                             std::vector<Condition>& conditions, bool directivesOnly, Tokens& out,
                             int depth)
{
    size_t nameEnd = 0;
    while (nameEnd < text.size() && std::isalpha(static_cast<unsigned char>(text[nameEnd])))
        ++nameEnd;
    std::string name = text.substr(0, nameEnd);
    std::string rest = trim(text.substr(nameEnd));
    bool active = conditions.empty() || conditions.back().active;

    auto firstWord = [&rest]() {
        size_t end = 0;
        while (end < rest.size() &&
               (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '_'))
            ++end;
        return rest.substr(0, end);
    };

    if (name == "if" || name == "ifdef" || name == "ifndef") {
        bool value = false;
        // In a skipped region the condition is not evaluated, so an error in it does no harm
        // there. The group is still pushed, to pair with its #endif.
        if (active) {
            if (name == "if")
                value = condition(rest, file, line) != 0;
            else
                value = (macros_.count(firstWord()) != 0) == (name == "ifdef");
        }
        conditions.push_back({active && value, value, active});
    } else if (name == "elif") {
        if (conditions.empty())
            throw Error(file, line, "#elif without #if");
        Condition& c = conditions.back();
        // Evaluated only if the surrounding code is active and no earlier branch was taken. For
        // #if 0, #elif 1, #elif 1, #else only the second branch is active, and the condition of
        // the third is never read.
        bool value = c.outerActive && !c.taken && condition(rest, file, line) != 0;
        c.active = value;
        c.taken = c.taken || value;
    } else if (name == "else") {
        if (conditions.empty())
            throw Error(file, line, "#else without #if");
        Condition& c = conditions.back();
        c.active = c.outerActive && !c.taken;
        c.taken = true;
    } else if (name == "endif") {
        if (conditions.empty())
            throw Error(file, line, "#endif without #if");
        conditions.pop_back();
    } else if (!active) {
        return;
    } else if (name == "define") {
        std::string macro = firstWord();
        if (macro.empty())
            throw Error(file, line, "#define without a name");
        std::string body = rest.substr(macro.size());
        // Only a parenthesis directly after the name makes a macro function-like. "#define A (1)"
        // has a blank there and is accepted.
        if (!body.empty() && body[0] == '(')
            throw Error(file, line, "function-like macro " + macro + " is not supported");
        // The body is stored unexpanded, so it may use macros that are defined later. A second
        // #define replaces the first, and an empty body makes the name vanish where it is used.
        macros_[macro] = tokenize(trim(body), file, line);
    } else if (name == "undef") {
        macros_.erase(firstWord());
    } else if (name == "include") {
        if (rest.size() < 2)
            throw Error(file, line, "#include without a file");
        bool angled = rest[0] == '<';
        char close = angled ? '>' : '"';
        size_t end = rest.find(close, 1);
        if ((rest[0] != '"' && !angled) || end == std::string::npos)
            throw Error(file, line, "bad #include");
        std::string included = rest.substr(1, end - 1);
        std::string path = findInclude(included, file);
        if (path.empty()) {
            // Reached only when no folder has the file, so a project's own file wins over a known
            // system name. An angled include that is not found is skipped silently.
            if (angled || isSystemHeader(included))
                return;
            throw Error(file, line, "cannot find include file " + included);
        }
        if (depth > 32)
            throw Error(file, line, "includes nested too deep");
        // Once inside a header, everything it includes is read for directives only as well.
        processFile(path, directivesOnly || isHeaderFile(path), out, depth + 1);
    } else if (name == "pragma") {
        return;
    } else if (name == "error") {
        throw Error(file, line, "#error " + rest);
    } else {
        throw Error(file, line, "unknown directive #" + name);
    }
}

// Splits one line into tokens that all carry the given file and line. Strings are stored decoded
// and without quotes.
Tokens Preprocessor::tokenize(const std::string& text, const std::string& file, int line) const
{
    Tokens tokens;
    size_t i = 0;
    auto make = [&](Token::Kind kind) {
        Token token;
        token.kind = kind;
        token.file = file;
        token.line = line;
        return token;
    };
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '"' ||
                   ((c == 'L' || c == 'l') && i + 1 < text.size() && text[i + 1] == '"')) {
            // The L prefix of a wide string is dropped, so both forms give the same token.
            if (c != '"')
                ++i;
            Token token = make(Token::String);
            ++i;
            for (;;) {
                if (i >= text.size())
                    throw Error(file, line, "unterminated string");
                char s = text[i++];
                if (s == '"') {
                    // A doubled quote stands for one quote character: "a""b" is the single string
                    // a"b. Two literals need a blank between them to count as separate.
                    if (i < text.size() && text[i] == '"') {
                        token.text += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                if (s == '\\' && i < text.size()) {
                    token.text += decodeEscape(text, i);
                    ++i;
                    continue;
                }
                token.text += s;
            }
            tokens.push_back(token);
        } else if (std::isalpha(c) || c == '_') {
            Token token = make(Token::Identifier);
            while (i < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                token.text += text[i++];
            tokens.push_back(token);
        } else if (std::isdigit(c)) {
            Token token = make(Token::Number);
            size_t start = i;
            int base = 10;
            if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
                base = 16;
                i += 2;
            }
            unsigned long long value = 0;
            bool digits = false;
            while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) {
                int d = std::isdigit(static_cast<unsigned char>(text[i]))
                            ? text[i] - '0'
                            : std::tolower(text[i]) - 'a' + 10;
                // A hex digit that does not fit the base ends the number. For "12ab" the loop
                // stops at 'a', and the check below rejects it, because a number must not run into
                // a letter.
                if (d >= base)
                    break;
                value = value * base + d;
                digits = true;
                ++i;
            }
            // Suffixes do not change the value: 0x10L is 16.
            while (i < text.size() && std::strchr("lLuU", text[i]))
                ++i;
            if (!digits || (i < text.size() &&
                            (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')))
                throw Error(file, line, "bad number " + text.substr(start, i - start + 1));
            token.value = static_cast<long long>(value);
            token.text = text.substr(start, i - start);
            tokens.push_back(token);
        } else {
            static const char* const pairs[] = {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
            Token token = make(Token::Punct);
            // Pairs are tried before single characters, or "<<" would become two '<' tokens.
            for (const char* pair : pairs)
                if (text.compare(i, 2, pair) == 0)
                    token.text = pair;
            if (token.text.empty()) {
                if (!std::strchr(",|&()+-*/%~!<>=^{}", c))
                    throw Error(file, line, std::string("unexpected character '") + text[i] + "'");
                token.text = std::string(1, text[i]);
            }
            i += token.text.size();
            tokens.push_back(token);
        }
    }
    return tokens;
}

// Appends the input to out with macros replaced, and expands their bodies in turn. The set holds
// the macros being expanded and stops endless recursion: with A defined as B and B as A, an A
// becomes B, then A again, which is left as a name.
void Preprocessor::expand(const Tokens& input, Tokens& out, std::set<std::string>& expanding) const
{
    for (const Token& token : input) {
        auto macro = token.kind == Token::Identifier ? macros_.find(token.text) : macros_.end();
        if (macro == macros_.end() || expanding.count(token.text)) {
            out.push_back(token);
            continue;
        }
        expanding.insert(token.text);
        Tokens body = macro->second;
        for (Token& replaced : body) {
            // Replaced tokens take the position of the use, so an error points to the line in the
            // script and not to the #define. The body is a copy, so the stored macro is unchanged.
            replaced.file = token.file;
            replaced.line = token.line;
        }
        expand(body, out, expanding);
        // Taken out again so that the same macro can be replaced later in the line.
        expanding.erase(token.text);
    }
}

long long Preprocessor::condition(const std::string& text, const std::string& file, int line) const
{
    Tokens raw = tokenize(text, file, line);
    Tokens resolved;
    // defined has to be settled before expansion, which would replace the name by its value. With
    // VER defined as 3, "defined(VER) && VER > 2" becomes "1 && VER > 2" and then "1 && 3 > 2".
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].kind == Token::Identifier && raw[i].text == "defined") {
            bool parenthesised = i + 1 < raw.size() && raw[i + 1].is("(");
            size_t nameAt = i + (parenthesised ? 2 : 1);
            if (nameAt >= raw.size() || raw[nameAt].kind != Token::Identifier)
                throw Error(file, line, "bad defined()");
            Token value = raw[i];
            value.kind = Token::Number;
            value.value = macros_.count(raw[nameAt].text) ? 1 : 0;
            resolved.push_back(value);
            i = nameAt + (parenthesised ? 1 : 0);
            continue;
        }
        resolved.push_back(raw[i]);
    }
    Tokens expanded;
    std::set<std::string> expanding;
    expand(resolved, expanded, expanding);
    Token end;
    end.file = file;
    end.line = line;
    expanded.push_back(end);
    size_t position = 0;
    // Names that are still left count as 0, as in C. The reader moves position, so anything other
    // than the End token there means the text goes on after a complete expression.
    ExpressionReader reader(expanded, position, [](const Token&) { return 0LL; });
    long long value = reader.full();
    if (expanded[position].kind != Token::End)
        throw Error(file, line, "bad #if expression");
    return value;
}

}  // namespace rc
