// The lexical items of the reader: names, strings, words, numbers, route parts, and skipping or
// capturing whole values.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "qvchars.h"
#include "qvreader.h"
#include "readerrors.h"
#include "resload.h"
#include "resource.h"

namespace {

constexpr int kPiece = 255;
constexpr int kNumberText = 256;
constexpr int kIdentifier = 255;

bool IsSkipDelimiter(char c) {
    return std::strchr("\"#',[]{}", c) != nullptr && c != '\0';
}

}  // namespace

void QvReader::FlushPiece(QvText& text, char* piece, int& length) {
    if (text.Length() + length > textLimit) {
        if (!textFault) textFault = IDS_TEXT_TOO_LONG;
    } else {
        text.Append(piece, length);
    }
    length = 0;
}

// A NUL character is never stored: it would end the text there.
void QvReader::StoreCharacter(QvText& text, char* piece, int& length, char c) {
    if (c == '\0') {
        if (!textFault) textFault = IDS_NUL_IN_TEXT;
        return;
    }
    if (length == kPiece) FlushPiece(text, piece, length);
    piece[length++] = c;
}

int QvReader::EndText(QvText& text, char* piece, int& length) {
    FlushPiece(text, piece, length);
    if (!textFault) return 1;
    if (textFault == IDS_TEXT_TOO_LONG)
        PostReadError(*this, LoadResText(textFault), textLimit);
    else
        PostReadError(*this, LoadResText(textFault));
    textFault = 0;
    text.Clear();
    return 0;
}

int QvReader::ReadName(QvAtom& atom, int identifierOnly) {
    if (!SkipWhitespace()) return 0;
    if (!identifierOnly) {
        QvText text;
        if (!ReadString(text)) return 0;
        atom = QvAtom::Intern(text.text);
        return 1;
    }
    char name[kIdentifier + 1];
    int length = 0;
    char c;
    if (GetChar(c)) {
        if (IsIdentifierStart(static_cast<unsigned char>(c))) {
            name[length++] = c;
            while (GetChar(c)) {
                if (!IsIdentifierChar(static_cast<unsigned char>(c))) {
                    PutBack(c);
                    break;
                }
                if (length < kIdentifier) name[length++] = c;
            }
        } else {
            PutBack(c);
        }
    }
    name[length] = '\0';
    atom = QvAtom::Intern(name);
    return 1;
}

int QvReader::ReadString(QvText& text) {
    if (!SkipWhitespace()) return 0;
    text.Clear();
    char c;
    if (!GetChar(c)) return 0;
    char piece[kPiece];
    int length = 0;
    if (c == '"') {
        while (GetChar(c)) {
            if (c == '"') break;
            if (c == '\\') {
                char after;
                if (!GetChar(after)) {
                    StoreCharacter(text, piece, length, c);
                    break;
                }
                if (Escapes(after)) {
                    StoreCharacter(text, piece, length, after);
                    continue;
                }
                PutBack(after);
            }
            StoreCharacter(text, piece, length, c);
        }
    } else {
        PutBack(c);
        while (GetChar(c)) {
            if (IsSpaceChar(static_cast<unsigned char>(c)) || c == ',') {
                PutBack(c);
                break;
            }
            StoreCharacter(text, piece, length, c);
        }
    }
    return EndText(text, piece, length);
}

int QvReader::ReadWord(QvText& text) {
    if (!SkipWhitespace()) return 0;
    text.Clear();
    char c;
    if (!GetChar(c)) return 0;
    PutBack(c);
    char piece[kPiece];
    int length = 0;
    if (c == '"') {
        GetChar(c);
        StoreCharacter(text, piece, length, c);
        while (GetChar(c)) {
            StoreCharacter(text, piece, length, c);
            if (c == '"') break;
        }
    } else {
        while (GetChar(c)) {
            if (IsSpaceChar(static_cast<unsigned char>(c))) {
                PutBack(c);
                break;
            }
            StoreCharacter(text, piece, length, c);
        }
    }
    return EndText(text, piece, length);
}

// Gathers the text of a number into `text` (at most size - 1 characters). Returns 1 when the
// item is a number; a run longer than the buffer is consumed and refused.
int QvReader::ReadNumberText(char* text, int size, bool allowSign, bool real) {
    if (!SkipWhitespace()) return 0;
    int length = 0;
    bool overflow = false;
    auto store = [&](char ch) {
        if (length < size - 1)
            text[length++] = ch;
        else
            overflow = true;
    };
    char c;
    bool have = GetChar(c) != 0;
    if (have && allowSign && (c == '-' || c == '+')) {
        store(c);
        have = GetChar(c) != 0;
    }
    bool ok = false;
    if (!real) {
        if (have && c == '0') {
            store(c);
            have = GetChar(c) != 0;
            if (have && c == 'x') {
                store(c);
                have = GetChar(c) != 0;
                while (have && IsHexDigitChar(static_cast<unsigned char>(c))) {
                    store(c);
                    ok = true;
                    have = GetChar(c) != 0;
                }
            } else {
                ok = true;
                while (have && IsDigitChar(static_cast<unsigned char>(c))) {
                    store(c);
                    have = GetChar(c) != 0;
                }
            }
        } else {
            while (have && IsDigitChar(static_cast<unsigned char>(c))) {
                store(c);
                ok = true;
                have = GetChar(c) != 0;
            }
        }
    } else {
        while (have && IsDigitChar(static_cast<unsigned char>(c))) {
            store(c);
            ok = true;
            have = GetChar(c) != 0;
        }
        if (have && c == '.') {
            store(decimalPoint);
            have = GetChar(c) != 0;
            while (have && IsDigitChar(static_cast<unsigned char>(c))) {
                store(c);
                ok = true;
                have = GetChar(c) != 0;
            }
        }
        if (ok && have && (c == 'e' || c == 'E')) {
            store(c);
            have = GetChar(c) != 0;
            if (have && (c == '-' || c == '+')) {
                store(c);
                have = GetChar(c) != 0;
            }
            bool digits = false;
            while (have && IsDigitChar(static_cast<unsigned char>(c))) {
                store(c);
                digits = true;
                have = GetChar(c) != 0;
            }
            ok = digits;
        }
    }
    if (have) PutBack(c);
    text[length] = '\0';
    return ok && !overflow ? 1 : 0;
}

int QvReader::ReadLong(int32_t& value) {
    char text[kNumberText];
    if (!ReadNumberText(text, sizeof text, true, false)) return 0;
    const long long parsed = std::strtoll(text, nullptr, 0);
    if (parsed > INT32_MAX)
        value = INT32_MAX;
    else if (parsed < INT32_MIN)
        value = INT32_MIN;
    else
        value = static_cast<int32_t>(parsed);
    return 1;
}

int QvReader::ReadShort(int16_t& value) {
    int32_t wide;
    if (!ReadLong(wide)) return 0;
    value = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(wide) & 0xFFFF));
    return 1;
}

int QvReader::ReadULong(uint32_t& value) {
    char text[kNumberText];
    if (!ReadNumberText(text, sizeof text, false, false)) return 0;
    const unsigned long long parsed = std::strtoull(text, nullptr, 0);
    value = parsed > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(parsed);
    return 1;
}

int QvReader::ReadDouble(double& value) {
    char text[kNumberText];
    if (!ReadNumberText(text, sizeof text, true, true)) return 0;
    value = std::strtod(text, nullptr);
    if (std::isfinite(value)) return 1;
    PostReadError(*this, LoadResText(IDS_REAL_RANGE), text);
    return 0;
}

// A real beyond the range of a float is refused: it would reach the scene as an infinity.
int QvReader::ReadFloat(float& value) {
    double wide;
    if (!ReadDouble(wide)) return 0;
    if (std::fabs(wide) > FLT_MAX) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", wide);
        PostReadError(*this, LoadResText(IDS_REAL_RANGE), text);
        return 0;
    }
    value = static_cast<float>(wide);
    return 1;
}

int QvReader::ReadRoutePart(char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    int length = 0;
    char c;
    for (;;) {
        if (!GetChar(c)) c = ' ';
        if (c == '.' || IsSpaceChar(static_cast<unsigned char>(c))) break;
        if (length == size - 1) {
            // Full: the rest of the part is read and dropped.
            for (;;) {
                if (!GetChar(c)) return 0;
                if (c == '.' || IsSpaceChar(static_cast<unsigned char>(c))) break;
            }
            if (length > 0) --length;
            break;
        }
        buffer[length++] = c;
    }
    buffer[length] = '\0';
    return length > 0 ? 1 : 0;
}

// The rule of ReadString: an escaped quote does not end the text.
int QvReader::SkipQuoted() {
    char c;
    while (GetChar(c)) {
        if (c == '"') return 1;
        if (c != '\\') continue;
        char after;
        if (!GetChar(after)) return 0;
        if (!Escapes(after)) PutBack(after);
    }
    return 0;
}

// Nested brackets are skipped with a stack of their closing characters, not by recursion, so
// that deep nesting in a file cannot exhaust the call stack.
int QvReader::SkipUntil(char close) {
    std::vector<char> closers{close};
    char c;
    for (;;) {
        if (!SkipWhitespace() || !GetChar(c)) return 0;
        if (c == closers.back()) {
            closers.pop_back();
            if (closers.empty()) return 1;
            continue;
        }
        if (c == '"') {
            if (!SkipQuoted()) return 0;
        } else if (c == '[') {
            closers.push_back(']');
        } else if (c == '{') {
            closers.push_back('}');
        } else {
            while (GetChar(c)) {
                if (IsSpaceChar(static_cast<unsigned char>(c)) || IsSkipDelimiter(c)) {
                    PutBack(c);
                    break;
                }
            }
        }
    }
}

int QvReader::SkipItem() {
    if (!SkipWhitespace()) return 0;
    char c;
    if (!GetChar(c)) return 0;
    if (c == '"') return SkipQuoted();
    if (c == '[') return SkipUntil(']');
    if (c == '{') return SkipUntil('}');
    while (GetChar(c)) {
        if (IsSpaceChar(static_cast<unsigned char>(c)) || IsSkipDelimiter(c)) {
            PutBack(c);
            break;
        }
    }
    return 1;
}

char* QvReader::CaptureBracketed(char open, char close) {
    if (!SkipWhitespace()) return nullptr;
    char c;
    if (!GetChar(c)) return nullptr;
    if (c != open) {
        PutBack(c);
        return nullptr;
    }
    return CaptureUntil(close);
}

char* QvReader::CaptureUntil(char close) {
    std::vector<char> open;
    QvText text;
    char piece[kPiece];
    int length = 0;
    char c;
    bool closed = false;
    while (GetChar(c)) {
        if (open.empty() && c == close) {
            closed = true;
            break;
        }
        StoreCharacter(text, piece, length, c);
        const char top = open.empty() ? '\0' : open.back();
        // Quoted text follows the rule of ReadString: a backslash takes the character after it
        // when it escapes that one; otherwise the character counts for itself.
        if (top == '\\') {
            open.pop_back();
            if (c == '\\' && !Escapes(c)) open.push_back(c);
        } else if ((top == '"' && c == '"') || (top == '[' && c == ']') || (top == '{' && c == '}')) {
            open.pop_back();
        } else if (top == '"') {
            if (c == '\\') open.push_back(c);
        } else if (c == '[' || c == '{' || c == '"') {
            open.push_back(c);
        }
    }
    // A text the end of the input leaves open is no text.
    if (!EndText(text, piece, length) || !closed) return nullptr;
    char* copy = new char[text.Length() + 1];
    std::memcpy(copy, text.text, text.Length() + 1);
    return copy;
}
