/*
 * Pins down how the reader turns characters into numbers, strings, names and skipped values. Most
 * tests open a short text behind a version header, call one read function and then read the next
 * name, which shows exactly where the first call stopped. The header matters, because VRML 1.0 and
 * 2.0 treat backslashes differently. The last tests lower the reader's limits after opening it and
 * before reading, to reach the errors for overlong input cheaply.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "readerfixture.h"

namespace {

using LexerTest = ReaderFixture;

// The value counts only where ok is 1; a failing row is checked against the starting value
// instead.
struct IntegerCase {
    std::string text;
    int ok;
    int32_t value;
    std::string rest;  // what the next name reads
};

TEST_F(LexerTest, Integers) {
    // A leading 0 means octal, so 010 is 8, while 09 yields 0 with its digits used up. Hex needs a
    // small x: 0X1F reads as 0 and leaves X1F behind. Numbers out of range stop at the limits of
    // 32 bits, but 300 digits are refused as a token.
    const IntegerCase cases[] = {
        {"0x1F", 1, 31, ""},
        {"010", 1, 8, ""},
        {"09", 1, 0, ""},
        {"-0x10", 1, -16, ""},
        {"+5", 1, 5, ""},
        {"0X1F", 1, 0, "X1F"},
        {"12abc", 1, 12, "abc"},
        {"99999999999", 1, INT32_MAX, ""},
        {"-99999999999", 1, INT32_MIN, ""},
        {"-", 0, 0, ""},
        {"0x", 0, 0, ""},
        {"abc", 0, 0, "abc"},
        {std::string(300, '1'), 0, 0, ""},
    };
    for (const IntegerCase& c : cases) {
        QvReader& r = Open(kV1 + c.text);
        // 777 is a marker that shows a failed read does not touch the caller's variable.
        int32_t value = 777;
        EXPECT_EQ(r.ReadLong(value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 777) << c.text;
        QvAtom rest;
        r.ReadName(rest, 1);
        EXPECT_EQ(rest.Text(), c.rest) << c.text;
    }
}

TEST_F(LexerTest, ShortsKeepTheLowBitsAndUnsignedSaturates) {
    int16_t s;
    // A short is read as a long and keeps its low 16 bits, so 0x12345 gives 0x2345 without an
    // error.
    ASSERT_EQ(Open(kV1 + "0x12345").ReadShort(s), 1);
    EXPECT_EQ(s, 0x2345);
    uint32_t u;
    ASSERT_EQ(Open(kV1 + "0xFFFFFFFFFF").ReadULong(u), 1);
    EXPECT_EQ(u, UINT32_MAX);
    // A minus sign is refused rather than wrapped to a large unsigned value.
    EXPECT_EQ(Open(kV1 + "-1").ReadULong(u), 0);
}

struct RealCase {
    std::string text;
    int ok;
    double value;
};

TEST_F(LexerTest, Reals) {
    // A digit is needed on at least one side of the point, and another after an exponent sign. The
    // 300 nines fail by length, although a double could hold the value.
    const RealCase cases[] = {
        {".5", 1, 0.5}, {"5.", 1, 5.0}, {"1e3", 1, 1000.0}, {"-2.5E-2", 1, -0.025},
        {"+3", 1, 3.0}, {"1e", 0, 0},   {".", 0, 0},        {"-", 0, 0},
        {"-.", 0, 0},   {"1e+", 0, 0},  {"x", 0, 0},        {std::string(300, '9'), 0, 0},
    };
    for (const RealCase& c : cases) {
        double value = 0;
        EXPECT_EQ(Open(kV1 + c.text).ReadDouble(value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    // Reals out of range are refused with a read error, never an infinity.
    const std::pair<std::string, bool> ranges[] = {{"1e300", true}, {"-1e39", true}, {"3e38", false}, {"1e-50", false}};
    // A float ends near 3.4e38, so 3e38 passes and -1e39 is refused. 1e-50 is too small for a
    // float, yet it is accepted.
    for (const auto& [textOf, refused] : ranges) {
        log.Clear();
        float f = 0;
        EXPECT_EQ(Open(kV1 + textOf).ReadFloat(f), refused ? 0 : 1) << textOf;
        EXPECT_TRUE(std::isfinite(f)) << textOf;
        // rfind with position 0 tests for a prefix, so a row that is not refused must have no such
        // error logged.
        EXPECT_EQ(FirstError().rfind("Real number", 0) == 0, refused) << textOf << ": " << FirstError();
    }
    double d = 0;
    EXPECT_EQ(Open(kV1 + "1e400").ReadDouble(d), 0);
}

struct StringCase {
    std::string text;
    std::string value;
    std::string rest;
};

TEST_F(LexerTest, QuotedAndUnquotedStrings) {
    // A backslash is dropped only in front of a quote and is otherwise ordinary text. A missing
    // closing quote is accepted at the end of the input. After plain,next the comma is still
    // unread, which leaves the following name empty.
    const StringCase cases[] = {
        {"\"a \\\"b\\\" c\" x", "a \"b\" c", "x"},
        {"\"back\\nslash\"", "back\\nslash", ""},
        {"\"C:\\dir\\ \" x", "C:\\dir\\ ", "x"},
        {"\"two \\\\ stay\"", "two \\\\ stay", ""},
        {"\"no end", "no end", ""},
        {"plain,next", "plain", ""},
        {"plain next", "plain", "next"},
        {"\"" + std::string(600, 's') + "\"", std::string(600, 's'), ""},
        {"\"two\nlines\"", "two\nlines", ""},
    };
    for (const StringCase& c : cases) {
        QvReader& r = Open(kV1 + c.text);
        QvText value;
        ASSERT_EQ(r.ReadString(value), 1) << c.text;
        EXPECT_EQ(std::string(value.text), c.value) << c.text;
        QvAtom rest;
        r.ReadName(rest, 1);
        EXPECT_EQ(rest.Text(), c.rest) << c.text;
    }
    QvReader& r = Open(kV1 + "\"two\nlines\"");
    QvText value;
    r.ReadString(value);
    EXPECT_EQ(r.lineNumber, 3);
}

// VRML 1.0 escapes the quote alone; VRML 2.0 also takes a doubled backslash as one.
TEST_F(LexerTest, ABackslashEscapesABackslashOnlyInVersionTwo) {
    // In the first row the second backslash of the last pair escapes the quote, so the text runs
    // on to the next quote. In the second row the pair becomes one backslash and the quote after
    // it closes the text.
    const std::pair<std::string, std::string> cases[] = {
        {kV1 + "\"C:\\\\dir\\\\\" x\" y", "C:\\\\dir\\\" x"},
        {kV2 + "\"C:\\\\dir\\\\\" x", "C:\\dir\\"},
    };
    for (const auto& [text, value] : cases) {
        QvText read;
        ASSERT_EQ(Open(text).ReadString(read), 1) << text;
        EXPECT_EQ(std::string(read.text), value) << text;
    }
}

TEST_F(LexerTest, UnquotedStringEndsAtACommaInBothVersionsButAWordDoesNot) {
    for (const std::string& header : {kV1, kV2}) {
        QvText value;
        ASSERT_EQ(Open(header + "abc,def").ReadString(value), 1);
        EXPECT_STREQ(value.text, "abc");
        // ReadWord stops at white space and takes the comma along. For a quoted text it returns
        // the whole of it, quotes included.
        ASSERT_EQ(Open(header + "abc,def ghi").ReadWord(value), 1);
        EXPECT_STREQ(value.text, "abc,def");
        ASSERT_EQ(Open(header + "\"a b\" c").ReadWord(value), 1);
        EXPECT_STREQ(value.text, "\"a b\"");
    }
}

TEST_F(LexerTest, LongIdentifierKeepsItsFirst255Characters) {
    QvReader& r = Open(kV1 + std::string(300, 'a') + " next");
    QvAtom name;
    ASSERT_EQ(r.ReadName(name, 1), 1);
    EXPECT_EQ(std::string(name.Text()), std::string(255, 'a'));
    // The 45 characters beyond the limit are consumed too; otherwise they would come back as a
    // second name.
    ASSERT_EQ(r.ReadName(name, 1), 1);
    EXPECT_STREQ(name.Text(), "next");
    // A name can't begin with a digit, yet the call still returns 1. Callers have to test for the
    // empty name themselves.
    ASSERT_EQ(Open(kV1 + "9lives").ReadName(name, 1), 1);
    EXPECT_STREQ(name.Text(), "");
}

TEST_F(LexerTest, SkippingAndCapturingWholeValues) {
    // The brace in quotes does not close the item, the nested ones are matched, and the lone
    // apostrophe is an ordinary character.
    QvReader& r = Open(kV2 + "{ a [ b \"}\" { c } ] 'x } after");
    ASSERT_EQ(r.SkipItem(), 1);
    QvAtom name;
    r.ReadName(name, 1);
    EXPECT_STREQ(name.Text(), "after");

    // Skipping ends a quoted text where ReadString ends it: after an escaped quote, not at an
    // apostrophe.
    for (const std::string& quoted : {std::string("\"it\\\"s\" rest"), std::string("\"it'\" rest")}) {
        QvText read;
        ASSERT_EQ(Open(kV2 + quoted).ReadString(read), 1) << quoted;
        QvReader& q = Open(kV2 + quoted);
        ASSERT_EQ(q.SkipItem(), 1) << quoted;
        q.ReadName(name, 1);
        EXPECT_STREQ(name.Text(), "rest") << quoted;
    }

    QvReader& c = Open(kV2 + "[ field SFString s \"a]b\" [x] ] after");
    // Returns the text between the outer brackets as a new[] array owned by the caller. Brackets
    // in quotes are not counted, nested ones are, and reading goes on behind the closing one.
    char* captured = c.CaptureBracketed('[', ']');
    ASSERT_NE(captured, nullptr);
    EXPECT_STREQ(captured, " field SFString s \"a]b\" [x] ");
    delete[] captured;
    c.ReadName(name, 1);
    EXPECT_STREQ(name.Text(), "after");

    EXPECT_EQ(Open(kV2 + "[ [ [").SkipItem(), 0);
    // Nesting this deep has to end in a return value of 0 and not in an exhausted stack.
    EXPECT_EQ(Open(kV2 + std::string(100000, '[')).SkipItem(), 0);
}

TEST_F(LexerTest, RoutePartsEndAtPointOrWhiteSpace) {
    QvReader& r = Open(kV2 + "Node.event TO");
    r.SkipWhitespace();
    char part[8];
    ASSERT_EQ(r.ReadRoutePart(part, sizeof part), 1);
    EXPECT_STREQ(part, "Node");
    // The point that ended the first part has been consumed, so this call starts directly at the
    // event name.
    ASSERT_EQ(r.ReadRoutePart(part, sizeof part), 1);
    EXPECT_STREQ(part, "event");
    QvReader& longer = Open(kV2 + "VeryLongName.x ");
    longer.SkipWhitespace();
    ASSERT_EQ(longer.ReadRoutePart(part, sizeof part), 1);
    // A buffer of 8 keeps six characters of a longer name. The rest is skipped, so the next part
    // is still x.
    EXPECT_STREQ(part, "VeryLo");
    ASSERT_EQ(longer.ReadRoutePart(part, sizeof part), 1);
    EXPECT_STREQ(part, "x");
}

}  // namespace

namespace {

// A NUL character in a text, in either version and quoted or not, and a text or list longer than
// the reader's limit are read errors, never a text cut short or an allocation that may fail.
TEST_F(LexerTest, TextsWithNulOrBeyondTheLimitAreReadErrors) {
    // The explicit lengths are needed because a string built from a plain literal would end at the
    // NUL.
    const std::string nul("\"a\0b\" x", 7);
    const std::string bare("a\0b x", 5);
    for (const std::string& header : {kV1, kV2})
        for (const std::string& text : {nul, bare}) {
            log.Clear();
            QvText value;
            EXPECT_EQ(Open(header + text).ReadString(value), 0);
            EXPECT_EQ(FirstError(), "NUL character in text");
        }
    log.Clear();
    QvReader& r = Open(kV2 + "\"" + std::string(40, 'a') + "\"");
    r.textLimit = 30;
    QvText value;
    EXPECT_EQ(r.ReadString(value), 0);
    EXPECT_EQ(FirstError(), "Text longer than 30 characters");

    for (const std::string& header : {kV1, kV2}) {
        log.Clear();
        QvReader& lists = Open(header + "AllFields { floats [ 1, 2, 3, 4 ] }");
        // The fourth value exceeds the limit, and the error fails the whole file, not just the
        // field.
        lists.listLimit = 3;
        EXPECT_EQ(ReadVrmlFile(lists, root), 0);
        EXPECT_EQ(FirstError(), "More than 3 values in one field");
    }
}

}  // namespace
