// Character classes of the reader, on unsigned bytes, as the classic locale defines them.
#pragma once

inline bool IsDigitChar(unsigned char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsAlnumChar(unsigned char c)
{
    return IsDigitChar(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool IsSpaceChar(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool IsIdentifierChar(unsigned char c)
{
    return IsAlnumChar(c) || c == '_';
}

inline bool IsIdentifierStart(unsigned char c)
{
    return IsIdentifierChar(c) && !IsDigitChar(c);
}

inline bool IsHexDigitChar(unsigned char c)
{
    return IsDigitChar(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A character of a DEF name: alphanumeric, or none of +'"\{} , white space or control characters.
inline bool IsNameChar(unsigned char c)
{
    if (IsAlnumChar(c))
        return true;
    if (c == '+' || c == '\'' || c == '"' || c == '\\' || c == '{' || c == '}')
        return false;
    return !IsSpaceChar(c) && !(c < 32 || c == 127);
}
