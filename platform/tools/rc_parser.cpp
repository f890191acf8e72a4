/*
 * Turns the preprocessed token list into a Model by recursive descent, with one token of lookahead
 * and no backtracking. parse() reads the statements at the top level and hands each resource to a
 * method that fills one record and adds it to the model. They all share the cursor position_,
 * which number() and style() lend to an ExpressionReader by reference, so an expression moves the
 * parser along too. The first error throws rc::Error with a file and line, and no partial model is
 * returned. The token list must end with an End token, because the lookahead and the loops stop
 * there.
 */
#include "rc_parser.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>

#include "commctrl.h"
#include "rc_error.h"
#include "rc_expression.h"
#include "windows.h"

namespace rc {
namespace {

// The statements that declare one control, with the control's class and default style.
struct ControlKind {
    const char* keyword;
    const char* className;
    uint32_t style;
    // False for statements that go straight from the keyword to the id, such as EDITTEXT.
    bool hasText;
};

const ControlKind controlKinds[] = {
    {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, true},
    {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP, true},
    {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, true},
    {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"PUSHBOX", "BUTTON", BS_PUSHBOX | WS_TABSTOP, true},
    {"CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"RADIOBUTTON", "BUTTON", BS_RADIOBUTTON | WS_TABSTOP, true},
    {"AUTORADIOBUTTON", "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, true},
    {"STATE3", "BUTTON", BS_3STATE | WS_TABSTOP, true},
    {"AUTO3STATE", "BUTTON", BS_AUTO3STATE | WS_TABSTOP, true},
    {"GROUPBOX", "BUTTON", BS_GROUPBOX, true},
    {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", "COMBOBOX", CBS_SIMPLE | WS_TABSTOP, false},
    {"LISTBOX", "LISTBOX", LBS_NOTIFY | WS_BORDER, false},
    {"SCROLLBAR", "SCROLLBAR", SBS_HORZ, false},
};

const char* const memoryOptions[] = {"DISCARDABLE", "PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED",
                                     "PURE",        "IMPURE",  "SHARED",     "NONSHARED"};

// Keywords, class names and resource names are compared or stored in upper case, which makes them
// case-insensitive.
std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), ::toupper);
    return text;
}

}  // namespace

Parser::Parser(const Tokens& tokens, std::string rcFolder)
    : tokens_(tokens), rcFolder_(std::move(rcFolder))
{
}

// Looking past the end gives the last token, the End token, so callers need no bounds check. The
// list must not be empty, or size() - 1 would wrap.
const Token& Parser::peek(size_t ahead) const
{
    return tokens_[std::min(position_ + ahead, tokens_.size() - 1)];
}

// Never moves past the End token. A loop that calls this must therefore test for the end itself,
// or it would spin there. The reference stays valid after the step because the token list is not
// changed.
const Token& Parser::next()
{
    const Token& token = peek();
    if (position_ < tokens_.size() - 1)
        ++position_;
    return token;
}

bool Parser::acceptPunct(const char* punct)
{
    if (!peek().is(punct))
        return false;
    next();
    return true;
}

// The word must be passed in upper case, since only the token is converted. A quoted string never
// matches, so "END" in quotes does not close a block.
bool Parser::isWord(const char* word, size_t ahead) const
{
    const Token& token = peek(ahead);
    return token.kind == Token::Identifier && upper(token.text) == word;
}

bool Parser::acceptWord(const char* word)
{
    if (!isWord(word))
        return false;
    next();
    return true;
}

void Parser::expectPunct(const char* punct)
{
    if (!acceptPunct(punct))
        fail(std::string("expected '") + punct + "'");
}

void Parser::expectBegin()
{
    if (!acceptWord("BEGIN") && !acceptPunct("{"))
        fail("expected BEGIN");
}

// Also the guard of the block loops: at the end of the file it throws, so a loop on !acceptEnd()
// cannot run forever on a missing END.
bool Parser::acceptEnd()
{
    if (peek().kind == Token::End)
        fail("missing END");
    return acceptWord("END") || acceptPunct("}");
}

void Parser::fail(const std::string& message) const
{
    // What is missing belongs to the statement before, when the next token is on a later line.
    const Token& at = peek();
    if (position_ > 0) {
        const Token& previous = tokens_[position_ - 1];
        if (previous.file == at.file && previous.line < at.line)
            throw Error(previous.file, previous.line, message + " (at the end of the line)");
    }
    fail(at, message);
}

void Parser::fail(const Token& at, const std::string& message) const
{
    std::string found = at.kind == Token::End ? "end of file" : "'" + at.text + "'";
    throw Error(at.file, at.line, message + " (at " + found + ")");
}

// Reads a full expression and leaves the cursor after it. Macros are already replaced by now, so a
// name that is still here has no value and is an error.
long long Parser::number()
{
    ExpressionReader reader(tokens_, position_, [this](const Token& token) -> long long {
        fail(token, "undefined symbol " + token.text);
    });
    if (!reader.startsExpression())
        fail("expected a number");
    return reader.full();
}

// Folds a '|' list from left to right onto the initial value. A term with NOT clears its bits, the
// others set theirs. Starting from WS_CHILD | WS_VISIBLE, the list "WS_BORDER | NOT WS_VISIBLE"
// ends as WS_CHILD | WS_BORDER.
long long Parser::style(long long initial)
{
    ExpressionReader reader(tokens_, position_, [this](const Token& token) -> long long {
        fail(token, "undefined symbol " + token.text);
    });
    long long value = initial;
    do {
        if (acceptWord("NOT"))
            value &= ~reader.term();
        else if (reader.startsExpression())
            value |= reader.term();
        else
            fail("expected a style");
    } while (acceptPunct("|"));
    return value;
}

// Joins literals that stand next to each other, so a long text can be split over several lines.
std::string Parser::string()
{
    if (peek().kind != Token::String)
        fail("expected a string");
    std::string text = next().text;
    while (peek().kind == Token::String)
        text += next().text;
    return text;
}

// A name that no macro replaced is taken as a text name, not as an undefined symbol. Text names
// are put in upper case. A number must fit 16 bits.
Name Parser::name()
{
    Name result;
    const Token& token = peek();
    if (token.kind == Token::String || token.kind == Token::Identifier) {
        result.isId = false;
        result.text = upper(next().text);
        return result;
    }
    // The range error is reported at the token saved above, because number() has already moved the
    // cursor.
    long long id = number();
    if (id < 0 || id > 0xFFFF)
        fail(token, "resource id out of range");
    result.id = static_cast<unsigned>(id);
    return result;
}

// The text of a control, or the resource it shows. A quoted string keeps its case, a bare name is
// put in upper case as in name(), and a number is cut to 16 bits instead of being checked.
Name Parser::textOrId()
{
    Name result;
    if (peek().kind == Token::String) {
        result.isId = false;
        result.text = string();
    } else if (peek().kind == Token::Identifier && !isWord("NOT")) {
        result.isId = false;
        result.text = upper(next().text);
    } else {
        result.id = static_cast<unsigned>(number()) & 0xFFFF;
    }
    return result;
}

// These words have no effect on the model, and there may be any number of them in any order.
void Parser::skipMemoryOptions()
{
    while (std::any_of(std::begin(memoryOptions), std::end(memoryOptions),
                       [this](const char* option) { return isWord(option); }))
        next();
}

// Skips everything up to the next BEGIN and then to the END that matches it. The depth starts at 1
// for that BEGIN, rises at each nested one and falls at each END, so inner blocks do not end the
// skip early.
void Parser::skipBlock()
{
    while (!isWord("BEGIN") && !peek().is("{")) {
        if (peek().kind == Token::End)
            fail("expected BEGIN");
        next();
    }
    expectBegin();
    int depth = 1;
    while (depth > 0) {
        // acceptEnd() comes first because it throws at the end of the file. next() would stay
        // there, and the loop would never finish.
        if (acceptEnd())
            --depth;
        else if (acceptWord("BEGIN") || acceptPunct("{"))
            ++depth;
        else
            next();
    }
}

// LANGUAGE and STRINGTABLE start with their keyword, so they must be tried before name(), which
// would take them for a resource name. The other statements put the name first, as in "101
// DIALOG".
Model Parser::parse()
{
    Model model;
    while (peek().kind != Token::End) {
        if (acceptWord("LANGUAGE")) {
            number();
            expectPunct(",");
            number();
            continue;
        }
        if (acceptWord("STRINGTABLE")) {
            stringTable(model);
            continue;
        }
        const Token& at = peek();
        Name resourceName = name();
        const Token& typeToken = next();
        // A type that is not a word becomes the empty string, matches no branch and ends in the
        // error below.
        std::string type = typeToken.kind == Token::Identifier ? upper(typeToken.text) : "";
        if (type == "DIALOG" || type == "DIALOGEX")
            dialog(model, resourceName, type == "DIALOGEX");
        else if (type == "MENU" || type == "MENUEX")
            menu(model, resourceName, type == "MENUEX");
        else if (type == "BITMAP")
            file(model, resourceName, 2);
        else if (type == "ICON")
            file(model, resourceName, 3);
        else if (type == "CURSOR")
            file(model, resourceName, 1);
        else if (type == "VERSIONINFO")
            version(model, resourceName);
        else if (type == "DESIGNINFO" || type == "TEXTINCLUDE" || type == "AFX_DIALOG_LAYOUT")
            skipBlock();
        else
            fail(typeToken, "unsupported resource type after " +
                                (at.kind == Token::End ? std::string("name") : at.text));
    }
    return model;
}

// Adds the entries to the one list that all string tables of the file share, so an id used in an
// earlier table counts as a duplicate too.
void Parser::stringTable(Model& model)
{
    skipMemoryOptions();
    while (isWord("LANGUAGE") || isWord("CHARACTERISTICS") || isWord("VERSION")) {
        bool language = isWord("LANGUAGE");
        next();
        number();
        if (language) {
            expectPunct(",");
            number();
        }
    }
    expectBegin();
    while (!acceptEnd()) {
        const Token& at = peek();
        long long id = number();
        if (id < 0 || id > 0xFFFF)
            fail(at, "string id out of range");
        // The comma between id and text is optional.
        acceptPunct(",");
        std::string text = string();
        for (const auto& existing : model.strings)
            if (existing.id == id)
                fail(at, "string id " + std::to_string(id) + " defined twice");
        model.strings.push_back({static_cast<unsigned>(id), text});
    }
}

// Reads position and size, then the optional statements in any order, then the controls. The
// dialog is added to the model only after its END.
void Parser::dialog(Model& model, Name name, bool extended)
{
    Dialog d;
    d.name = name;
    d.extended = extended;
    skipMemoryOptions();
    d.x = static_cast<int>(number());
    expectPunct(",");
    d.y = static_cast<int>(number());
    expectPunct(",");
    d.cx = static_cast<int>(number());
    expectPunct(",");
    d.cy = static_cast<int>(number());
    if (extended && acceptPunct(","))
        d.helpId = static_cast<uint32_t>(number());
    // Tracked apart from the values, since "STYLE 0" differs from no STYLE at all, and an empty
    // CAPTION still asks for a caption bar.
    bool styleGiven = false;
    bool captionGiven = false;
    for (;;) {
        if (acceptWord("STYLE")) {
            d.style = static_cast<uint32_t>(style(0));
            styleGiven = true;
        } else if (acceptWord("EXSTYLE")) {
            d.exStyle = static_cast<uint32_t>(style(0));
        } else if (acceptWord("CAPTION")) {
            d.caption = string();
            captionGiven = true;
        } else if (acceptWord("FONT")) {
            d.pointSize = static_cast<int>(number());
            expectPunct(",");
            d.typeface = string();
            // Weight, italic and charset exist only in DIALOGEX. Each one can be given only if the
            // one before it is there.
            if (extended && acceptPunct(",")) {
                d.weight = static_cast<int>(number());
                if (acceptPunct(",")) {
                    d.italic = static_cast<int>(number());
                    if (acceptPunct(","))
                        d.charset = static_cast<int>(number());
                }
            }
        } else if (acceptWord("MENU")) {
            // The parameter called name hides the method, hence this->.
            d.menu = this->name();
        } else if (acceptWord("CLASS")) {
            // A class given by number is stored as its decimal digits.
            d.className = peek().kind == Token::String ? string() : std::to_string(number());
        } else if (acceptWord("LANGUAGE")) {
            number();
            expectPunct(",");
            number();
        } else if (acceptWord("CHARACTERISTICS") || acceptWord("VERSION")) {
            number();
        } else {
            break;
        }
    }
    // The derived bits are added only after the loop, because a STYLE that follows CAPTION or FONT
    // assigns the whole value and would wipe them out. Without STYLE but with a caption the result
    // is WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION.
    if (!styleGiven)
        d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    if (captionGiven)
        d.style |= WS_CAPTION;
    if (!d.typeface.empty())
        d.style |= DS_SETFONT;
    expectBegin();
    while (!acceptEnd())
        control(d);
    model.dialogs.push_back(std::move(d));
}

// Reads one control in one of three layouts: CONTROL has its class and style before the
// coordinates, ICON may leave out the size, and the statements of controlKinds have their styles
// last. The lambdas hold the parts that several layouts share.
void Parser::control(Dialog& dialog)
{
    const Token& keywordToken = next();
    std::string keyword = keywordToken.kind == Token::Identifier ? upper(keywordToken.text) : "";
    DialogItem item;
    auto coordinates = [this, &item]() {
        item.x = static_cast<int>(number());
        expectPunct(",");
        item.y = static_cast<int>(number());
        expectPunct(",");
        item.cx = static_cast<int>(number());
        expectPunct(",");
        item.cy = static_cast<int>(number());
    };
    auto optionalStyles = [this, &item, &dialog]() {
        if (acceptPunct(",")) {
            // Starts from the control's default style, so the list adds to the defaults and only
            // NOT takes one away. The extended style starts from 0.
            item.style = static_cast<uint32_t>(style(item.style));
            if (acceptPunct(",")) {
                item.exStyle = static_cast<uint32_t>(style(0));
                if (dialog.extended && acceptPunct(","))
                    item.helpId = static_cast<uint32_t>(number());
            }
        }
    };
    // A plain dialog keeps 16 bits of the id and an extended one 32, so -1 becomes 0xFFFF in the
    // first and 0xFFFFFFFF in the second.
    auto id = [this, &dialog]() {
        unsigned value = static_cast<unsigned>(number());
        return dialog.extended ? value : value & 0xFFFF;
    };

    const uint32_t always = WS_CHILD | WS_VISIBLE;
    if (keyword == "CONTROL") {
        item.text = textOrId();
        expectPunct(",");
        item.id = id();
        expectPunct(",");
        // The class may be quoted or a bare word. Upper case brings it into line with the class
        // names in controlKinds.
        item.className = upper(peek().kind == Token::String ? string() : next().text);
        expectPunct(",");
        // Only child and visible are preset here. Unlike the statements of the table, CONTROL gets
        // no default such as WS_TABSTOP.
        item.style = static_cast<uint32_t>(style(always));
        expectPunct(",");
        coordinates();
        if (acceptPunct(",")) {
            item.exStyle = static_cast<uint32_t>(style(0));
            if (dialog.extended && acceptPunct(","))
                item.helpId = static_cast<uint32_t>(number());
        }
    } else if (keyword == "ICON") {
        item.className = "STATIC";
        item.text = textOrId();
        expectPunct(",");
        item.id = id();
        expectPunct(",");
        // coordinates() cannot be used, as it demands all four numbers. Without a size, cx and cy
        // stay 0, and no styles can follow.
        item.x = static_cast<int>(number());
        expectPunct(",");
        item.y = static_cast<int>(number());
        item.style = always | SS_ICON;
        if (acceptPunct(",")) {
            item.cx = static_cast<int>(number());
            expectPunct(",");
            item.cy = static_cast<int>(number());
            optionalStyles();
        }
    } else {
        auto kind = std::find_if(std::begin(controlKinds), std::end(controlKinds),
                                 [&keyword](const ControlKind& k) { return keyword == k.keyword; });
        if (kind == std::end(controlKinds))
            fail(keywordToken, "unknown control statement");
        item.className = kind->className;
        item.style = always | kind->style;
        if (kind->hasText) {
            item.text = textOrId();
            expectPunct(",");
        } else {
            // Makes the text an empty string. The default Name would mean the resource with number
            // 0.
            item.text.isId = false;
        }
        item.id = id();
        expectPunct(",");
        coordinates();
        optionalStyles();
    }
    // A block after a control holds data for its creation. It is passed over and not kept.
    if (isWord("BEGIN") || peek().is("{"))
        skipBlock();
    dialog.items.push_back(std::move(item));
}

void Parser::menu(Model& model, Name name, bool extended)
{
    Menu m;
    m.name = name;
    m.extended = extended;
    skipMemoryOptions();
    expectBegin();
    menuItems(m, 0);
    model.menus.push_back(std::move(m));
}

// Reads items up to the END of this block and calls itself for each popup. A popup "File" at level
// 0 that holds "Open" gives File/0, Open/1, and the next popup is at level 0 again.
void Parser::menuItems(Menu& menu, unsigned level)
{
    while (!acceptEnd()) {
        MenuItem item;
        item.level = level;
        const Token& keyword = next();
        if (keyword.kind != Token::Identifier ||
            (upper(keyword.text) != "MENUITEM" && upper(keyword.text) != "POPUP"))
            fail(keyword, "expected MENUITEM or POPUP");
        item.popup = upper(keyword.text) == "POPUP";
        // A separator has no text or id, so it must be handled before string() is called. It is
        // marked in type, while the options of a plain menu go into state.
        if (!item.popup && acceptWord("SEPARATOR")) {
            item.type = MF_SEPARATOR;
            menu.items.push_back(item);
            continue;
        }
        item.text = string();
        if (menu.extended) {
            // "text" [, id [, type [, state [, helpId]]]], any of them left empty
            uint32_t* fields[] = {&item.id, &item.type, &item.state, &item.helpId};
            // With "Open", 5,,1 the id becomes 5, the type stays 0 because the next token is
            // another comma, the state becomes 1, and the loop stops at helpId for want of a
            // comma.
            for (uint32_t* field : fields) {
                if (!acceptPunct(","))
                    break;
                // After a trailing comma the next token may belong to the next statement. The
                // words BEGIN, END, MENUITEM and POPUP must therefore not be read as values, or
                // number() would report them as undefined symbols.
                if (!peek().is(",") &&
                    (peek().kind == Token::Number || peek().is("(") || peek().is("-") ||
                     peek().is("~") ||
                     (peek().kind == Token::Identifier && !isWord("BEGIN") && !isWord("MENUITEM") &&
                      !isWord("POPUP") && !isWord("END"))))
                    *field = static_cast<uint32_t>(number());
            }
        } else {
            // A popup of a plain menu has no id, so its options follow the text directly.
            if (!item.popup) {
                expectPunct(",");
                item.id = static_cast<unsigned>(number()) & 0xFFFF;
            }
            static const std::pair<const char*, uint32_t> options[] = {
                {"CHECKED", MF_CHECKED},
                {"GRAYED", MF_GRAYED},
                {"HELP", MF_HELP},
                {"INACTIVE", MF_DISABLED},
                {"MENUBARBREAK", MF_MENUBARBREAK},
                {"MENUBREAK", MF_MENUBREAK}};
            for (;;) {
                // Commas between options are optional, but one that is read must be followed by an
                // option.
                bool comma = acceptPunct(",");
                auto option = std::find_if(std::begin(options), std::end(options),
                                           [this](const auto& o) { return isWord(o.first); });
                if (option == std::end(options)) {
                    if (comma)
                        fail("expected a menu option");
                    break;
                }
                next();
                item.state |= option->second;
            }
        }
        // The popup must be stored before its children are read, since their place after it is
        // what ties them to it.
        menu.items.push_back(item);
        if (item.popup) {
            expectBegin();
            menuItems(menu, level + 1);
        }
    }
}

// Embeds a whole file as the data of a resource. A relative path is taken from the folder of the
// .rc file given to the constructor, even if the statement stands in an included file.
void Parser::file(Model& model, Name name, unsigned type)
{
    skipMemoryOptions();
    const Token& at = peek();
    std::string fileName = string();
    // Paths in .rc files are often written with backslashes. This must come before the test for a
    // leading '/'.
    std::replace(fileName.begin(), fileName.end(), '\\', '/');
    std::string path = fileName[0] == '/' ? fileName : rcFolder_ + "/" + fileName;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(at, "cannot open " + fileName);
    // Recorded only once the file has opened. The path ends up in the depfile, so a changed
    // picture causes a rebuild.
    filesEmbedded_.push_back(path);
    Binary binary{name, type, {}};
    binary.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A bitmap resource starts at the info header, without the 14-byte file header. The size is
    // tested first, so that neither the two signature bytes nor the erase can reach past the end.
    if (type == 2) {
        if (binary.data.size() < 14 || binary.data[0] != 'B' || binary.data[1] != 'M')
            fail(at, fileName + " is not a BMP file");
        binary.data.erase(binary.data.begin(), binary.data.begin() + 14);
    }
    model.binaries.push_back(std::move(binary));
}

void Parser::version(Model& model, Name name)
{
    Version v;
    v.name = name;
    // Packs up to four 16-bit parts into two words, with missing parts as 0. "1,2,3,4" gives ms
    // 0x00010002 and ls 0x00030004, and "5,1" gives 0x00050001 and 0.
    auto pair = [this](uint32_t& ms, uint32_t& ls) {
        long long parts[4] = {0, 0, 0, 0};
        parts[0] = number();
        for (int i = 1; i < 4 && acceptPunct(","); ++i)
            parts[i] = number();
        ms = static_cast<uint32_t>(((parts[0] & 0xFFFF) << 16) | (parts[1] & 0xFFFF));
        ls = static_cast<uint32_t>(((parts[2] & 0xFFFF) << 16) | (parts[3] & 0xFFFF));
    };
    // The fixed entries may come in any order. A repeated one overwrites the earlier value, and
    // the first other word ends the list.
    for (;;) {
        if (acceptWord("FILEVERSION"))
            pair(v.fileVersionMS, v.fileVersionLS);
        else if (acceptWord("PRODUCTVERSION"))
            pair(v.productVersionMS, v.productVersionLS);
        else if (acceptWord("FILEFLAGSMASK"))
            v.fileFlagsMask = static_cast<uint32_t>(number());
        else if (acceptWord("FILEFLAGS"))
            v.fileFlags = static_cast<uint32_t>(number());
        else if (acceptWord("FILEOS"))
            v.fileOS = static_cast<uint32_t>(number());
        else if (acceptWord("FILETYPE"))
            v.fileType = static_cast<uint32_t>(number());
        else if (acceptWord("FILESUBTYPE"))
            v.fileSubtype = static_cast<uint32_t>(number());
        else
            break;
    }
    expectBegin();
    versionBlock(v, "");
    model.versions.push_back(std::move(v));
}

// Walks nested BLOCKs with outer as the path so far, empty at the top. "StringFileInfo" holding
// "040904B0" gives the path "StringFileInfo\040904B0". The path decides what a VALUE means, and
// each call consumes the END of its own block.
void Parser::versionBlock(Version& version, const std::string& outer)
{
    while (!acceptEnd()) {
        if (acceptWord("BLOCK")) {
            std::string block = string();
            expectBegin();
            if (outer.empty() && upper(block) != "STRINGFILEINFO" && upper(block) != "VARFILEINFO")
                fail("unknown version block " + block);
            versionBlock(version, outer.empty() ? block : outer + "\\" + block);
            continue;
        }
        if (!acceptWord("VALUE"))
            fail("expected BLOCK or VALUE");
        std::string key = string();
        std::string upperOuter = upper(outer);
        if (upperOuter == "VARFILEINFO") {
            while (acceptPunct(","))
                version.translations.push_back(static_cast<uint16_t>(number()));
            // The test covers all translations so far. Earlier VALUEs left the count even, so an
            // odd count comes from this one.
            if (version.translations.size() % 2 != 0)
                fail("Translation needs language and code page pairs");
        } else if (upperOuter.rfind("STRINGFILEINFO\\", 0) == 0 &&
                   upperOuter.find('\\', 15) == std::string::npos) {
            std::string value;
            while (acceptPunct(","))
                value += string();
            // The texts are often written with a closing \0, which the tokenizer has turned into a
            // NUL character. The value ends before the first one, so "1.0\0" is stored as "1.0".
            // Without a NUL the whole text stays.
            value = value.substr(0, value.find('\0'));
            // The block is cut from outer and not from upperOuter, which keeps the spelling of the
            // source.
            version.strings.push_back({outer.substr(15), key, value});
        } else {
            fail("VALUE outside a string table or VarFileInfo");
        }
    }
}

}  // namespace rc
