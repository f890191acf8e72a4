// TrueTypeBezFont: the TrueType outline-font loader. It lists the installed TrueType styles to the
// host's font manager, opens one by name at a cell height of 1000 and builds a character's
// outline as closed Bezier splines at the height asked for.
#pragma once

#include "bezfontloader.h"
#include "classid.h"
#include "spline3d.h"
#include "windows.h"

inline constexpr Class_ID TrueTypeBezFontClassID(0x1800, 0);

class TrueTypeBezFont : public BezFontLoader {
public:
    ~TrueTypeBezFont() override;
    int EnumerateFonts(BezFontMgrEnumProc& proc, LPARAM userInfo) override;
    int OpenFont(CStr name, DWORD flags, DWORD type) override;
    void CloseFont() override;
    int BuildCharacter(UINT index, float height, BezierShape& shape, float& width, int fontShapeVersion) override;

    HFONT font = nullptr;
    BezFontMgrEnumProc* enumProc = nullptr;
    LPARAM enumValue = 0;
};

// The family and style callbacks of EnumerateFonts; lParam is the loader.
int CALLBACK FamilyEnumProc(const LOGFONTA* logFont, const TEXTMETRICA* metrics, DWORD fontType, LPARAM lParam);
int CALLBACK StyleEnumProc(const LOGFONTA* logFont, const TEXTMETRICA* metrics, DWORD fontType, LPARAM lParam);
