// The lexical items of the reader: names, strings, words, numbers, route parts, and skipping or
// capturing whole values.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "qvchars.h"
#include "qvreader.h"
#include "readerrors.h"
#include "resload.h"
#include "resource.h"

namespace {

constexpr int kPiece = 255;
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
        atom = QvAtom::Intern(text.text, text.Length());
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
    atom = QvAtom::Intern(name, length);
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

namespace {

// Reads the characters of a number from a source that delivers them one at a time, keeps those
// accepted and takes back the one after. True when they make a number.
template <class Source>
bool ScanNumber(Source& in, bool allowSign, bool real) {
    char c;
    bool have = in.Get(c);
    auto keep = [&] {
        in.Keep(c);
        have = in.Get(c);
    };
    if (have && allowSign && (c == '-' || c == '+')) keep();
    bool ok = false;
    if (!real) {
        if (have && c == '0') {
            keep();
            if (have && c == 'x') {
                keep();
                while (have && IsHexDigitChar(static_cast<unsigned char>(c))) {
                    keep();
                    ok = true;
                }
            } else {
                ok = true;
                while (have && IsDigitChar(static_cast<unsigned char>(c))) keep();
            }
        } else {
            while (have && IsDigitChar(static_cast<unsigned char>(c))) {
                keep();
                ok = true;
            }
        }
    } else {
        while (have && IsDigitChar(static_cast<unsigned char>(c))) {
            keep();
            ok = true;
        }
        if (have && c == '.') {
            keep();
            while (have && IsDigitChar(static_cast<unsigned char>(c))) {
                keep();
                ok = true;
            }
        }
        if (ok && have && (c == 'e' || c == 'E')) {
            keep();
            if (have && (c == '-' || c == '+')) keep();
            bool digits = false;
            while (have && IsDigitChar(static_cast<unsigned char>(c))) {
                keep();
                digits = true;
            }
            ok = digits;
        }
    }
    if (have) in.Back();
    return ok;
}

// The bytes of the current block, read in place; running off its end abandons the scan.
struct BlockSource {
    const unsigned char* next;
    const unsigned char* end;
    bool ranOut = false;

    bool Get(char& c) {
        if (next == end) {
            ranOut = true;
            return false;
        }
        c = static_cast<char>(*next++);
        return true;
    }
    void Back() { --next; }
    void Keep(char) {}
};

// The reader's characters from every source, gathered into a number's text.
struct GatheringSource {
    QvReader& reader;
    char* text;
    int length = 0;
    bool overflow = false;

    bool Get(char& c) { return reader.GetChar(c) != 0; }
    void Back() { reader.PutBack('\0'); }
    void Keep(char c) {
        if (length < QvReader::kNumberText - 1)
            text[length++] = c;
        else
            overflow = true;
    }
};

// A number's text with strtod's decimal point (the locale's), NUL-terminated.
std::string LocaleText(const char* first, const char* last, char decimalPoint) {
    std::string text(first, last);
    for (char& c : text)
        if (c == '.') c = decimalPoint;
    return text;
}

// What strtoull reads from the text with base 0 (hexadecimal after 0x, octal after 0), saturated,
// and the sign before it.
uint64_t Magnitude(const char* first, const char* last, bool& negative) {
    negative = *first == '-';
    if (*first == '-' || *first == '+') ++first;
    int base = 10;
    if (*first == '0') {
        base = 8;
        if (last - first > 1 && first[1] == 'x') {
            base = 16;
            first += 2;
        }
    }
    uint64_t magnitude = 0;
    if (std::from_chars(first, last, magnitude, base).ec == std::errc::result_out_of_range) magnitude = UINT64_MAX;
    return magnitude;
}

int32_t ClampedLong(uint64_t magnitude, bool negative) {
    if (negative)
        return magnitude > uint64_t(INT32_MAX) + 1 ? INT32_MIN : static_cast<int32_t>(-static_cast<int64_t>(magnitude));
    return magnitude > uint64_t(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(magnitude);
}

// The powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

// The text of a number is scanned in place when it ends inside the current block, and gathered
// character by character from the sources otherwise. Returns 1 when the item is a number; a run
// longer than kNumberText - 1 characters is consumed and refused.
int QvReader::ReadNumberText(NumberText& number, bool allowSign, bool real) {
    if (!SkipWhitespace()) return 0;
    if (rereadStack.empty() && !replayText && headerRead && position < limit) {
        BlockSource in{bytes + position, bytes + limit};
        const bool ok = ScanNumber(in, allowSign, real);
        if (!in.ranOut) {
            number.first = reinterpret_cast<const char*>(bytes + position);
            number.last = reinterpret_cast<const char*>(in.next);
            position = static_cast<size_t>(in.next - bytes);
            atEnd = 0;
            lastSource = Source::Stream;
            lastDelivered = false;
            return ok && number.last - number.first < kNumberText ? 1 : 0;
        }
    }
    GatheringSource in{*this, number.gathered};
    const bool ok = ScanNumber(in, allowSign, real);
    number.first = number.gathered;
    number.last = number.gathered + in.length;
    return ok && !in.overflow ? 1 : 0;
}

void QvReader::TakeInPlace(const unsigned char* next) {
    position = static_cast<size_t>(next - bytes);
    atEnd = 0;
    lastSource = Source::Stream;
    lastDelivered = false;
}

const unsigned char* QvReader::SignedInPlace(bool& negative) const {
    if (!rereadStack.empty() || replayText || !headerRead || position >= limit) return nullptr;
    const unsigned char* p = bytes + position;
    negative = *p == '-';
    return *p == '-' || *p == '+' ? p + 1 : p;
}

int QvReader::ReadLongInPlace(int32_t& value) {
    bool negative;
    const unsigned char* p = SignedInPlace(negative);
    if (!p) return 0;
    const unsigned char* const end = bytes + limit;
    if (p == end || !IsDigitChar(*p)) return 0;
    // Eighteen digits cannot overflow; a leading 0 starts an octal or hexadecimal number.
    constexpr int kDigits = 18;
    uint64_t magnitude = 0;
    const unsigned char* const first = p;
    if (*p == '0')
        ++p;
    else
        while (p < end && IsDigitChar(*p) && p - first < kDigits) magnitude = magnitude * 10 + (*p++ - '0');
    if (p == end || IsDigitChar(*p) || *p == 'x') return 0;
    value = ClampedLong(magnitude, negative);
    TakeInPlace(p);
    return 1;
}

int QvReader::ReadLong(int32_t& value) {
    if (!SkipWhitespace()) return 0;
    if (ReadLongInPlace(value)) return 1;
    NumberText number;
    if (!ReadNumberText(number, true, false)) return 0;
    bool negative;
    const uint64_t magnitude = Magnitude(number.first, number.last, negative);
    value = ClampedLong(magnitude, negative);
    return 1;
}

int QvReader::ReadShort(int16_t& value) {
    int32_t wide;
    if (!ReadLong(wide)) return 0;
    value = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(wide) & 0xFFFF));
    return 1;
}

int QvReader::ReadULong(uint32_t& value) {
    NumberText number;
    if (!ReadNumberText(number, false, false)) return 0;
    bool negative;
    const uint64_t magnitude = Magnitude(number.first, number.last, negative);
    value = magnitude > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(magnitude);
    return 1;
}

// Digits with a decimal point and no exponent, as an integer of at most 2^53 over an exact power of
// ten: one division, which rounds correctly as from_chars does.
int QvReader::ReadDoubleInPlace(double& value) {
    bool negative;
    const unsigned char* p = SignedInPlace(negative);
    if (!p) return 0;
    const unsigned char* const end = bytes + limit;
    constexpr int kDigits = 19;  // no overflow of 64 bits
    uint64_t mantissa = 0;
    int digits = 0;
    int fraction = 0;
    for (; p < end && IsDigitChar(*p); ++p, ++digits) mantissa = mantissa * 10 + (*p - '0');
    if (p < end && *p == '.')
        for (++p; p < end && IsDigitChar(*p); ++p, ++digits, ++fraction) mantissa = mantissa * 10 + (*p - '0');
    if (p == end || digits == 0 || digits > kDigits || *p == 'e' || *p == 'E' || mantissa > (uint64_t(1) << 53) ||
        fraction >= static_cast<int>(std::size(kExactPowers)))
        return 0;
    value = static_cast<double>(mantissa) / kExactPowers[fraction];
    if (negative) value = -value;
    TakeInPlace(p);
    return 1;
}

// from_chars rounds correctly, as strtod does; beyond the range of a double, where from_chars
// gives no value, strtod gives its infinity or its value below the smallest.
int QvReader::ReadDouble(double& value) {
    if (!SkipWhitespace()) return 0;
    if (ReadDoubleInPlace(value)) return 1;
    NumberText number;
    if (!ReadNumberText(number, true, true)) return 0;
    const char* first = number.first;
    const bool negative = *first == '-';
    if (*first == '-' || *first == '+') ++first;
    const std::from_chars_result read = std::from_chars(first, number.last, value);
    if (read.ec != std::errc() || read.ptr != number.last)
        value = std::strtod(LocaleText(first, number.last, decimalPoint).c_str(), nullptr);
    if (negative) value = -value;
    if (std::isfinite(value)) return 1;
    PostReadError(*this, LoadResText(IDS_REAL_RANGE), LocaleText(number.first, number.last, decimalPoint).c_str());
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
