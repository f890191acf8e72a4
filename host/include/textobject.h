// The host's text shape as modules reach it: made by class id, its text interface asked for through
// GetObjectInterface, its size, kerning and leading in its parameter block.
#pragma once

#include "classid.h"
#include "cstr.h"
#include "hostapi.h"
#include "wintypes.h"

inline constexpr Class_ID TEXT_CLASS_ID(0x1993, 0);
constexpr ULONG TEXT_OBJECT_INTERFACE = 0x1070;

// Parameters of the text shape's block.
enum { TEXT_PARAM_SIZE, TEXT_PARAM_KERNING, TEXT_PARAM_LEADING };

class ITextObject {
public:
    virtual ~ITextObject() = default;
    // FALSE, and nothing changed, for an empty face name.
    virtual BOOL SetTextFont(const CStr& face, DWORD flags) = 0;
    virtual BOOL SetTextString(const CStr& text) = 0;
    virtual void SetTextItalic(BOOL italic) = 0;
    virtual void SetTextBold(BOOL bold) = 0;
    virtual CStr GetTextFont() = 0;
    virtual CStr GetTextString() = 0;
    virtual BOOL GetTextItalic() = 0;
    virtual BOOL GetTextBold() = 0;
};
