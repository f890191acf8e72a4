// Numbers as the reader takes them: the double nearest the text (the one strtod gives), where the
// number ends and what the next item reads, at the edges of every source the reader has. Each text
// is read both at the end of the input and followed by more, which the reader converts in place.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "readerfixture.h"

namespace {

using NumberTest = ReaderFixture;

// Compares the bytes, because == takes -0.0 and 0.0 as equal and would let a lost sign through for
// "-0" or "-1e-400".
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The text alone, and followed by more of the file.
std::string Endings(const std::string& text, int i) {
    // The added tail begins with a space, so it ends the number without changing it, and it holds
    // nothing that reads as a name. One expected rest therefore serves both endings: "0x10" and
    // "0x10 ,\n" both leave "x10".
    return i == 0 ? text : text + " ,\n";
}

// When ok is 0, number stays empty and is not looked at, but rest is still compared, since a
// refused number may have used up some of its text.
struct RealText {
    std::string text;
    int ok;
    std::string number;  // the part that is the number
    std::string rest;    // what the next name reads
};

// The expected double is computed at run time from the number column, not from the whole text. The
// two differ for "0x10": strtod would take all of it as hexadecimal 16, while the reader must stop
// after the 0.
TEST_F(NumberTest, RealsAreTheDoubleStrtodGivesForTheirText) {
    // Many rows sit on an edge. 9007199254740993 is 2^53 + 1, halfway between two doubles, and
    // goes to the even one, ...992. 18446744073709551621 is 2^64 + 5, which wraps to 5 in 64 bits.
    // The long 1.000... row is exactly 1 + 2^-53 and rounds down to 1; the same digits with a
    // further 1 round up. A number may have 255 characters, sign and point included: 256 sevens
    // are refused for their length, though a double could hold the value. Underflow is accepted as
    // a zero or a subnormal, overflow is refused.
    const RealText cases[] = {
        {"-0", 1, "-0", ""},
        {"+0.0e0", 1, "+0.0e0", ""},
        {"0x10", 1, "0", "x10"},
        {".5", 1, ".5", ""},
        {"5.", 1, "5.", ""},
        {"-.5e-3", 1, "-.5e-3", ""},
        {"00012.5000", 1, "00012.5000", ""},
        {"1E5", 1, "1E5", ""},
        {"5e0001", 1, "5e0001", ""},
        {"1.5e+3x", 1, "1.5e+3", "x"},
        {"0.1", 1, "0.1", ""},
        {"0.3", 1, "0.3", ""},
        {"2.5abc", 1, "2.5", "abc"},
        {"1.1.2", 1, "1.1", ""},
        {"9007199254740992", 1, "9007199254740992", ""},
        {"9007199254740993", 1, "9007199254740993", ""},
        {"-900719925474099.3", 1, "-900719925474099.3", ""},
        {"90071992547409.93", 1, "90071992547409.93", ""},
        {"123456789012345.67", 1, "123456789012345.67", ""},
        {"18446744073709551621", 1, "18446744073709551621", ""},
        {"1844674407370955162.1", 1, "1844674407370955162.1", ""},
        {"1234567890123456789", 1, "1234567890123456789", ""},
        {"12345678901234567890", 1, "12345678901234567890", ""},
        {"0.0000000000000000000001", 1, "0.0000000000000000000001", ""},
        {"0.00000000000000000000001", 1, "0.00000000000000000000001", ""},
        {"0.0000000000000000000003", 1, "0.0000000000000000000003", ""},
        {"+.7", 1, "+.7", ""},
        {"0.1234", 1, "0.1234", ""},
        {"-45.6789,", 1, "-45.6789", ""},
        {"1.00000000000000011102230246251565404236316680908203125", 1,
         "1.00000000000000011102230246251565404236316680908203125", ""},
        {"1.000000000000000111022302462515654042363166809082031250001", 1,
         "1.000000000000000111022302462515654042363166809082031250001", ""},
        {"123456789012345678901234567890", 1, "123456789012345678901234567890", ""},
        {"1.7976931348623157e308", 1, "1.7976931348623157e308", ""},
        {"2.2250738585072011e-308", 1, "2.2250738585072011e-308", ""},
        {"4.9e-324", 1, "4.9e-324", ""},
        {"2e-324", 1, "2e-324", ""},
        {"1e-400", 1, "1e-400", ""},
        {"-1e-400", 1, "-1e-400", ""},
        {"0.000000000000000000000000000000000000000000001e-300", 1,
         "0.000000000000000000000000000000000000000000001e-300", ""},
        {"0e999999999999", 1, "0e999999999999", ""},
        {"1e-999999999999", 1, "1e-999999999999", ""},
        {std::string(255, '7'), 1, std::string(255, '7'), ""},
        {"-" + std::string(254, '3'), 1, "-" + std::string(254, '3'), ""},
        {"0." + std::string(250, '0') + "125", 1, "0." + std::string(250, '0') + "125", ""},
        {std::string(256, '7'), 0, "", ""},
        {"1e400", 0, "", ""},
        {"-1e400", 0, "", ""},
        {"1.7976931348623159e308", 0, "", ""},
        {"1e", 0, "", ""},
        {"1ex", 0, "", "x"},
        {"e5", 0, "", "e5"},
        {"+", 0, "", ""},
        {"+x", 0, "", "x"},
    };
    for (const RealText& c : cases)
        for (int ending = 0; ending < 2; ++ending) {
            const std::string text = Endings(c.text, ending);
            QvReader& r = Open(kV1 + text);
            // No row expects 777, so a read that reports success without storing anything fails
            // the comparison.
            double value = 777;
            ASSERT_EQ(r.ReadDouble(value), c.ok) << text;
            if (c.ok) {
                EXPECT_TRUE(SameBits(value, std::strtod(c.number.c_str(), nullptr))) << text << " read " << value;
            }
            // The name is read from the same reader straight after the number, so it shows where
            // the number stopped. This holds after a failure too: "1ex" uses up "1e" and leaves
            // "x", while "e5" is left whole.
            QvAtom rest;
            r.ReadName(rest, 1);
            EXPECT_EQ(rest.Text(), c.rest) << text;
        }
    // Checks the sign of "-0" by itself, without relying on what strtod returns for it. The
    // variable starts at a positive 1, so the sign bit can only come from the read.
    for (int ending = 0; ending < 2; ++ending) {
        double zero = 1;
        ASSERT_EQ(Open(kV1 + Endings("-0", ending)).ReadDouble(zero), 1);
        EXPECT_TRUE(std::signbit(zero));
    }
}

// Floats are the doubles above rounded once; the refused ones post their error.
TEST_F(NumberTest, FloatsRoundTheDouble) {
    // Values at the edges of float: close to the largest, the smallest normal and the smallest
    // subnormal one. 7e-46 is just under half of the smallest subnormal, about 1.4e-45, and
    // becomes 0. 16777217 is 2^24 + 1, a tie that goes to 16777216.
    const std::string texts[] = {"0.1",     "3.4028234e38", "3.40282346e38", "1.17549435e-38",
                                 "1.4e-45", "7e-46",        "16777217",      "0.33333334326744"};
    for (const std::string& text : texts)
        for (int ending = 0; ending < 2; ++ending) {
            float value = 0;
            ASSERT_EQ(Open(kV1 + Endings(text, ending)).ReadFloat(value), 1) << text;
            // The expected value takes the same two steps, text to double and double to float.
            // Using strtof here would round the decimal text directly and can differ in the last
            // bit.
            EXPECT_EQ(value, static_cast<float>(std::strtod(text.c_str(), nullptr))) << text;
        }
}

// The value column counts only when ok is 1; for a refused text the test expects its own start
// value to be left alone.
struct IntegerText {
    std::string text;
    int ok;
    int32_t value;
    std::string rest;
};

// A value out of range is still a success: ReadLong returns 1 and stores the nearest limit.
TEST_F(NumberTest, IntegersInEveryBaseSaturateAtTheirRange) {
    // A leading 0 means octal and stops before the first digit that is not octal: "0129" is 012,
    // 1*8 + 2 = 10. The x counts only after a single 0, so "00x1" gives 0 and leaves "x1", while
    // "0xg" fails with "0x" already used up. There is no fraction or exponent: "12e3" is 12 with
    // "e3" left. 253 zeros and "12" make 255 characters and read as octal 10; 256 characters are
    // refused even though the value would be 1.
    const IntegerText cases[] = {
        {"0", 1, 0, ""},
        {"-0", 1, 0, ""},
        {"0777", 1, 511, ""},
        {"0129", 1, 10, ""},
        {"00x1", 1, 0, "x1"},
        {"0x1g", 1, 1, "g"},
        {"0xabcDEF", 1, 0xABCDEF, ""},
        {"-0x7FFFFFFF", 1, -INT32_MAX, ""},
        {"0x7FFFFFFF", 1, INT32_MAX, ""},
        {"0x80000000", 1, INT32_MAX, ""},
        {"-0x80000000", 1, INT32_MIN, ""},
        {"-0x80000001", 1, INT32_MIN, ""},
        {"0xFFFFFFFFFFFFFFFFFFFF", 1, INT32_MAX, ""},
        {"7", 1, 7, ""},
        {"+12", 1, 12, ""},
        {"-360", 1, -360, ""},
        {"0,", 1, 0, ""},
        {"999999999999999999", 1, INT32_MAX, ""},
        {"-999999999999999999", 1, INT32_MIN, ""},
        {"1000000000000000000", 1, INT32_MAX, ""},
        {"18446744073709551621", 1, INT32_MAX, ""},
        {"-18446744073709551621", 1, INT32_MIN, ""},
        {"2147483647", 1, INT32_MAX, ""},
        {"2147483648", 1, INT32_MAX, ""},
        {"-2147483648", 1, INT32_MIN, ""},
        {"-2147483649", 1, INT32_MIN, ""},
        {"99999999999999999999999", 1, INT32_MAX, ""},
        {"-99999999999999999999999", 1, INT32_MIN, ""},
        {"077777777777777777777777", 1, INT32_MAX, ""},
        {"1.5", 1, 1, ""},
        {"12e3", 1, 12, "e3"},
        {std::string(253, '0') + "12", 1, 10, ""},
        {std::string(255, '0') + "1", 0, 0, ""},
        {"-" + std::string(253, '0') + "7", 1, -7, ""},
        {"+", 0, 0, ""},
        {"x1", 0, 0, "x1"},
        {"0xg", 0, 0, "g"},
    };
    for (const IntegerText& c : cases)
        for (int ending = 0; ending < 2; ++ending) {
            const std::string text = Endings(c.text, ending);
            QvReader& r = Open(kV1 + text);
            int32_t value = 777;
            ASSERT_EQ(r.ReadLong(value), c.ok) << text;
            // A refused read must not touch the caller's variable, so 777 has to survive it.
            EXPECT_EQ(value, c.ok ? c.value : 777) << text;
            QvAtom rest;
            r.ReadName(rest, 1);
            EXPECT_EQ(rest.Text(), c.rest) << text;
        }
}

TEST_F(NumberTest, UnsignedIntegersTakeNoSignAndSaturate) {
    // An expected value of -1 marks a text that must be refused. The column is int64_t so that -1
    // and UINT32_MAX can both be held and told apart.
    const std::pair<std::string, int64_t> cases[] = {
        {"4294967295", UINT32_MAX},
        {"4294967296", UINT32_MAX},
        {"0x100000000", UINT32_MAX},
        {"017", 15},
        {"99999999999999999999", UINT32_MAX},
        {"+1", -1},
        {"-1", -1},
    };
    for (const auto& [text, expected] : cases) {
        uint32_t value = 5;
        ASSERT_EQ(Open(kV1 + text).ReadULong(value), expected >= 0 ? 1 : 0) << text;
        // For the refused rows only the return value is checked, not what is left in the variable.
        if (expected >= 0) {
            EXPECT_EQ(value, static_cast<uint32_t>(expected)) << text;
        }
    }
}

// A number ends at the end of the input, of a replayed text and of a token put back, and at a
// carriage return, which still counts its line.
TEST_F(NumberTest, NumbersEndWhereTheirSourceEnds) {
    double value = 0;
    QvReader& r = Open(kV1 + "2.5");
    ASSERT_EQ(r.ReadDouble(value), 1);
    EXPECT_EQ(value, 2.5);
    // Nothing follows 2.5, so a second read finds no number and returns 0 instead of giving the
    // old one again.
    EXPECT_EQ(r.ReadDouble(value), 0);

    // "\r\n" counts as one line end and the lone "\r" as another, so 3 stands two lines below 1.5.
    // The "\n" after 3 is not counted yet when lineNumber is compared, because the number stops in
    // front of it.
    QvReader& lines = Open(kV1 + "1.5\r\n-2\r3\n");
    int32_t whole = 0;
    ASSERT_EQ(lines.ReadDouble(value), 1);
    EXPECT_EQ(value, 1.5);
    ASSERT_EQ(lines.ReadLong(whole), 1);
    EXPECT_EQ(whole, -2);
    ASSERT_EQ(lines.ReadLong(whole), 1);
    EXPECT_EQ(whole, 3);
    EXPECT_EQ(lines.lineNumber, 4);

    QvReader& replay = Open(kV2 + "9");
    // The header is dealt with before the replay begins, as the replayed text has none of its own.
    replay.GetVersion();
    replay.BeginReplay("12.25");
    ASSERT_EQ(replay.ReadDouble(value), 1);
    EXPECT_EQ(value, 12.25);
    // The end of the replayed text acts as the end of the input: the read fails rather than
    // running on into the 9 of the file. Only after EndReplay does the file go on, with the 9
    // still unread.
    EXPECT_EQ(replay.ReadDouble(value), 0);
    replay.EndReplay();
    ASSERT_EQ(replay.ReadDouble(value), 1);
    EXPECT_EQ(value, 9);

    QvReader& token = Open(kV1 + "5 6");
    token.GetVersion();
    // The characters of the token are followed directly by those of the file, and the number runs
    // across the join: "-0x1" and then "5" read as -0x15, which is -21. The space after the 5 ends
    // it, so the next number is 6.
    token.PutBackToken("-0x1");
    ASSERT_EQ(token.ReadLong(whole), 1);
    EXPECT_EQ(whole, -0x15);
    ASSERT_EQ(token.ReadLong(whole), 1);
    EXPECT_EQ(whole, 6);
}

}  // namespace
