// The base of outline-font loaders, through which the host's text shapes get their letters, and the
// records the host's Bezier font manager exchanges with them. A loader is not an Animatable: its
// descriptor's CreateInstanceForHost hands it out as a BezFontLoader*, and the host ends it with
// DeleteThis.
//
// Stand-in choices:
// - BezFontMetrics keeps the Windows text metrics of a style, field for field.
// - The manager asks every loader to enumerate, keeps each reported style with the loader that
//   reported it, opens a font by its full name on that loader and builds characters through it.
#pragma once

#include "cstr.h"
#include "hostapi.h"
#include "wingdi.h"

class BezierShape;

class HOST_API BezFontMetrics {
public:
    BezFontMetrics() = default;
    explicit BezFontMetrics(const TEXTMETRIC* tm);

    LONG Height = 0;
    LONG Ascent = 0;
    LONG Descent = 0;
    LONG InternalLeading = 0;
    LONG ExternalLeading = 0;
    LONG AveCharWidth = 0;
    LONG MaxCharWidth = 0;
    LONG Weight = 0;
    LONG Overhang = 0;
    LONG DigitizedAspectX = 0;
    LONG DigitizedAspectY = 0;
    BYTE FirstChar = 0;
    BYTE LastChar = 0;
    BYTE DefaultChar = 0;
    BYTE BreakChar = 0;
    BYTE Italic = 0;
    BYTE Underlined = 0;
    BYTE StruckOut = 0;
    BYTE PitchAndFamily = 0;
    BYTE CharSet = 0;
};

class HOST_API BezFontInfo {
public:
    BezFontInfo() = default;
    BezFontInfo(const CStr& name, const CStr& style, DWORD type, DWORD flags, const BezFontMetrics& metrics)
        : name(name), style(style), type(type), flags(flags), metrics(metrics) {}

    CStr name;
    CStr style;
    DWORD type = 0;
    DWORD flags = 0;
    BezFontMetrics metrics;
};

class DllData;

// What a loader calls for each style it finds; nonzero to go on.
class BezFontMgrEnumProc {
public:
    virtual ~BezFontMgrEnumProc() = default;
    virtual BOOL CALLBACK Entry(BezFontInfo& info, LPARAM userInfo, DllData* dllData) = 0;
};

class HOST_API BezFontLoader {
public:
    virtual ~BezFontLoader() = default;
    virtual int EnumerateFonts(BezFontMgrEnumProc& proc, LPARAM userInfo) = 0;
    virtual int OpenFont(CStr name, DWORD flags, DWORD type) = 0;
    virtual void CloseFont() = 0;
    // The outline of one character at the height into shape, and its advance into width; form 1
    // approximates quadratic pieces, any other value converts them exactly.
    virtual int BuildCharacter(UINT index, float height, BezierShape& shape, float& width,
                               int fontShapeVersion = 1) = 0;
    virtual void DeleteThis() { delete this; }
};
