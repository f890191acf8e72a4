// The statements of an .rc file: STRINGTABLE, DIALOG and DIALOGEX with their controls, MENU and
// MENUEX, BITMAP, ICON and CURSOR file references, VERSIONINFO, LANGUAGE (ignored), and the
// editor's own DESIGNINFO, TEXTINCLUDE and AFX_DIALOG_LAYOUT blocks (skipped).
#pragma once

#include <string>

#include "rc_model.h"
#include "rc_token.h"

namespace rc {

class Parser {
public:
    Parser(const Tokens& tokens, std::string rcFolder);

    Model parse();
    const std::vector<std::string>& filesEmbedded() const { return filesEmbedded_; }

private:
    const Token& peek(size_t ahead = 0) const;
    const Token& next();
    bool acceptPunct(const char* punct);
    bool acceptWord(const char* word);
    bool isWord(const char* word, size_t ahead = 0) const;
    void expectPunct(const char* punct);
    void expectBegin();
    bool acceptEnd();
    [[noreturn]] void fail(const std::string& message) const;
    [[noreturn]] void fail(const Token& at, const std::string& message) const;

    long long number();
    long long style(long long initial);
    std::string string();
    Name name();
    Name textOrId();
    void skipMemoryOptions();
    void skipBlock();

    void stringTable(Model& model);
    void dialog(Model& model, Name name, bool extended);
    void control(Dialog& dialog);
    void menu(Model& model, Name name, bool extended);
    void menuItems(Menu& menu, unsigned level);
    void file(Model& model, Name name, unsigned type);
    void version(Model& model, Name name);
    void versionBlock(Version& version, const std::string& outer);

    const Tokens& tokens_;
    size_t position_ = 0;
    std::string rcFolder_;
    std::vector<std::string> filesEmbedded_;
};

}  // namespace rc
