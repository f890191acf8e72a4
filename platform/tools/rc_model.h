// What one .rc file declares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

// Either a number or a text: id counts when isId is true, text when it is false. A default Name is
// the number 0.
struct Name {
    bool isId = true;
    unsigned id = 0;
    std::string text;
};

struct StringEntry {
    unsigned id;
    std::string text;
};

struct DialogItem {
    std::string className;
    Name text;
    unsigned id = 0;
    uint32_t style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    uint32_t helpId = 0;
};

struct Dialog {
    Name name;
    bool extended = false;
    uint32_t style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption, className;
    Name menu;
    int pointSize = 0;
    std::string typeface;
    int weight = 0, italic = 0, charset = 0;
    uint32_t helpId = 0;
    std::vector<DialogItem> items;
};

// Menus are stored flat: a popup is followed by its items at level + 1, so the order of the list
// carries the tree.
struct MenuItem {
    unsigned level = 0;
    bool popup = false;
    std::string text;
    unsigned id = 0;
    uint32_t type = 0, state = 0, helpId = 0;
};

struct Menu {
    Name name;
    bool extended = false;
    std::vector<MenuItem> items;
};

// The bytes of an embedded file. For a bitmap they start after the 14-byte BMP file header.
struct Binary {
    Name name;
    unsigned type;
    std::vector<unsigned char> data;
};

// The block is what follows "StringFileInfo\" in the block path.
struct VersionString {
    std::string block, key, value;
};

struct Version {
    Name name;
    uint32_t fileVersionMS = 0, fileVersionLS = 0, productVersionMS = 0, productVersionLS = 0;
    uint32_t fileFlagsMask = 0, fileFlags = 0, fileOS = 0, fileType = 0, fileSubtype = 0;
    std::vector<VersionString> strings;
    // Language and code page alternate, so the count is even.
    std::vector<uint16_t> translations;
};

struct Model {
    std::vector<StringEntry> strings;
    std::vector<Dialog> dialogs;
    std::vector<Menu> menus;
    std::vector<Binary> binaries;
    std::vector<Version> versions;
};

}  // namespace rc
