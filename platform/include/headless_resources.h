// The tables that the resource compiler writes for one module's .rc file, and their registration
// under the HINSTANCE of the module the tables are linked into (found from the tables' own
// address, so the same objects register under a .so or under a test program alike).
// Only generated code includes this header.
#pragma once

#include <cstddef>

#include "wintypes.h"

namespace headless::rc {

// A resource name or a control text: an id when text is null, else a string.
struct Name {
    unsigned id;
    const char* text;
};

struct String {
    unsigned id;
    const char* text;
    unsigned length;
};

struct DialogItem {
    const char* className;
    Name text;
    unsigned id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    DWORD helpId;
};

struct Dialog {
    Name name;
    bool extended;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    const char* caption;
    const char* className;
    Name menu;
    WORD pointSize;
    const char* typeface;
    WORD weight;
    BYTE italic;
    BYTE charset;
    DWORD helpId;
    const DialogItem* items;
    unsigned itemCount;
};

// Menus are flat: an item's level is its depth; a popup's items follow it one level deeper.
struct MenuItem {
    unsigned level;
    bool popup;
    const char* text;
    unsigned id;
    DWORD type;
    DWORD state;
    DWORD helpId;
};

struct Menu {
    Name name;
    bool extended;
    const MenuItem* items;
    unsigned itemCount;
};

// Bitmaps, icons and cursors: the bytes of the referenced file (a bitmap without its file header).
struct Binary {
    Name name;
    unsigned type;
    const unsigned char* data;
    size_t size;
};

struct VersionString {
    const char* block;
    const char* key;
    const char* value;
};

struct Version {
    Name name;
    DWORD fileVersionMS, fileVersionLS;
    DWORD productVersionMS, productVersionLS;
    DWORD fileFlagsMask, fileFlags, fileOS, fileType, fileSubtype;
    const VersionString* strings;
    unsigned stringCount;
    const WORD* translations;
    unsigned translationCount;
};

struct Module {
    const String* strings;
    unsigned stringCount;
    const Dialog* dialogs;
    unsigned dialogCount;
    const Menu* menus;
    unsigned menuCount;
    const Binary* binaries;
    unsigned binaryCount;
    const Version* versions;
    unsigned versionCount;
};

// Registers the tables for as long as it lives (a static of the generated source).
class Registration {
public:
    explicit Registration(const Module& module);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    const Module& module_;
};

}  // namespace headless::rc
