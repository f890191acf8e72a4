/*
 * Treats multibyte text as UTF-8: the lead byte gives a sequence's length, and copying and
 * stepping use it to keep characters whole.
 */
#include "mbstring.h"

#include "winnls.h"

#include <cstring>

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The bytes of the sequence that c begins, 1 for a byte that begins none.
size_t sequenceLength(unsigned char c)
{
    if (c >= 0xF0 && c < 0xF8)
        return 4;
    // Bytes from 0xF8 up also arrive here and count as 1.
    if (c >= 0xE0)
        return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0)
        return 2;
    return 1;
}

}  // namespace

unsigned char* _mbsnbcpy(unsigned char* dest, const unsigned char* source, size_t count)
{
    size_t length = 0;
    while (length < count && source[length])
        ++length;
    std::memcpy(dest, source, length);
    std::memset(dest + length, 0, count - length);
    // A full copy may have cut the last character. With count 4 and "abc" plus a two-byte lead,
    // start is 3 and 3 + 2 > 4, so that lead is zeroed.
    if (length == count && length > 0) {
        size_t start = length - 1;
        while (start > 0 && isContinuation(dest[start]))
            --start;
        if (start + sequenceLength(dest[start]) > length)
            std::memset(dest + start, 0, length - start);
    }
    return dest;
}

int _ismbcspace(unsigned int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

BOOL IsDBCSLeadByte(BYTE c)
{
    return sequenceLength(c) > 1 ? TRUE : FALSE;
}

char* CharNextA(const char* text)
{
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
    if (!*at)
        return const_cast<char*>(text);
    const size_t length = sequenceLength(*at);
    size_t step = 1;
    // The terminating zero is no continuation byte, so this never runs past the end.
    while (step < length && isContinuation(at[step]))
        ++step;
    return const_cast<char*>(text + (step == length ? step : 1));
}
