// The host's Bezier font manager: the fonts that the outline-font loaders report, opened by name
// and shared by handle, and the characters built through the loader that reported the font.
//
// Stand-in choices:
// - Enumeration asks every loader class anew and keeps each style it reports (its full name in
//   BezFontInfo::name) with the loader class that reported it; the first report of a name wins.
// - A name no loader reported is offered to each loader class in turn, which may know it by
//   other rules (a face name its platform matches to an installed font).
// - A font opened twice shares one handle, counted; the last CloseFont ends its loader instance.
// - Handles are small positive numbers; -1 is no font.
#pragma once

#include "bezfontloader.h"
#include "hostapi.h"

class BezierShape;

typedef int BEZFONTHANDLE;

class BezFontEnumProc {
public:
    virtual ~BezFontEnumProc() = default;
    // Nonzero to go on.
    virtual BOOL CALLBACK Entry(BezFontInfo& info, LPARAM userInfo) = 0;
};

class HOST_API BezFontManager {
public:
    void EnumerateFonts(BezFontEnumProc& proc, LPARAM userInfo);
    // The style reported under this full name; FALSE when no loader reports it.
    BOOL GetFontInfo(const CStr& name, BezFontInfo& info);
    BEZFONTHANDLE OpenFont(const CStr& name, DWORD flags);
    BOOL CloseFont(BEZFONTHANDLE handle);
    BOOL BuildCharacter(BEZFONTHANDLE handle, UINT index, float height, BezierShape& shape, float& width,
                        int fontShapeVersion = 1);
};

HOST_API extern BezFontManager theBezFontManager;
