/*
 * Keeps a terminated string either in the object's inline buffer or in a heap array, with text
 * pointing at whichever is in use. Assign and Clear return to the inline buffer when they can,
 * while Append and Reserve move to the heap once 32 bytes or more are needed. Pointers taken from
 * text may dangle after any such change.
 */
#include "qvtext.h"

#include <cstring>

QvText::QvText() : text(inlineBuffer), capacity(kInline)
{
    inlineBuffer[0] = '\0';
}

QvText::QvText(const char* s) : QvText()
{
    Assign(s);
}

QvText::QvText(const QvText& other) : QvText()
{
    Assign(other.text);
}

QvText& QvText::operator=(const QvText& other)
{
    if (&other != this)
        Assign(other.text);
    return *this;
}

QvText::~QvText()
{
    FreeHeap();
}

// Leaves length and the inline bytes as they were, so the caller must set them next.
void QvText::FreeHeap()
{
    if (text != inlineBuffer)
        delete[] text;
    text = inlineBuffer;
    capacity = kInline;
}

void QvText::Assign(const char* s)
{
    if (!s)
        s = "";
    if (s >= text && s < text + capacity) {
        // The copy is needed because FreeHeap below could delete the very bytes being assigned.
        QvText copy(s);  // s lies inside our own buffer
        Assign(copy.text);
        return;
    }
    const int n = static_cast<int>(std::strlen(s));
    if (n + 1 > kInline - 1) {
        if (text == inlineBuffer || capacity < n + 1) {
            FreeHeap();
            text = new char[n + 1];
        }
    } else {
        FreeHeap();
    }
    std::memcpy(text, s, n + 1);
    length = n;
    // May understate the real buffer, inline or reused, which costs at most an early reallocation.
    capacity = n + 1;
}

void QvText::Reserve(int extra)
{
    const int needed = length + extra + 1;
    if (needed < kInline || (text != inlineBuffer && capacity >= needed))
        return;
    char* larger = new char[needed];
    std::memcpy(larger, text, length + 1);
    if (text != inlineBuffer)
        delete[] text;
    text = larger;
    capacity = needed;
}

// With length 20 and n 15, 36 bytes are needed, so Reserve(20) allocates 41.
void QvText::Append(const char* s, int n)
{
    if (!s || n <= 0)
        return;
    // Grow geometrically so that a long string built piece by piece is not quadratic.
    if (length + n + 1 > capacity && length + n + 1 >= kInline)
        Reserve(n > length ? n : length);
    std::memcpy(text + length, s, n);
    length += n;
    text[length] = '\0';
}

void QvText::Append(const char* s)
{
    if (s)
        Append(s, static_cast<int>(std::strlen(s)));
}

void QvText::Clear()
{
    FreeHeap();
    inlineBuffer[0] = '\0';
    length = 0;
}

int QvText::Equals(const char* s) const
{
    return std::strcmp(text, s ? s : "") == 0 ? 1 : 0;
}

int QvText::Differs(const char* s) const
{
    return Equals(s) ? 0 : 1;
}

int NamesEqual(const char* a, const char* b)
{
    const bool aEmpty = !a || !*a;
    const bool bEmpty = !b || !*b;
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty ? 1 : 0;
    return std::strcmp(a, b) == 0 ? 1 : 0;
}
