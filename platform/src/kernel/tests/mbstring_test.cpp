/*
 * Runs tables of UTF-8 text through the platform's multibyte calls. The first test fills a
 * destination, copies into it, and then reads back count bytes plus one more, so padding and
 * overrun show up together. The second test looks at single characters: whether a byte opens a
 * sequence, how far a step goes, and what counts as white space.
 */
#include "mbstring.h"
#include "winnls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Mbsnbcpy, CopiesWholeCharactersOnly)
{
    struct Case {
        const char* source;
        size_t count;
        std::string expected;  // all count bytes of the destination
    };
    // The text a, E2 82 AC takes four bytes. With count 3 the last character does not fit, so "a"
    // is followed by two nulls; with count 4 it fits exactly and no null is added.
    const Case cases[] = {
        {"Arial", 8, std::string("Arial\0\0\0", 8)},
        {"Arial", 3, "Ari"},
        {"\xCE\xA9mega", 1, std::string("\0", 1)},
        {"\xCE\xA9mega", 2, "\xCE\xA9"},
        {"a\xE2\x82\xAC", 3, std::string("a\0\0", 3)},
        {"a\xE2\x82\xAC", 4, "a\xE2\x82\xAC"},
        {"", 2, std::string("\0\0", 2)},
    };
    for (const Case& c : cases) {
        unsigned char dest[16];
        // A nonzero fill makes missing null padding visible, as well as a write past count.
        std::memset(dest, 'x', sizeof dest);
        unsigned char* result =
            _mbsnbcpy(dest, reinterpret_cast<const unsigned char*>(c.source), c.count);
        EXPECT_EQ(result, dest);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(dest), c.count), c.expected)
            << c.source << " " << c.count;
        EXPECT_EQ(dest[c.count], 'x') << "nothing past count";
    }
}

TEST(MultibyteCharacters, LeadBytesAndStepsFollowTheSequences)
{
    struct Case {
        const char* text;
        bool lead;
        size_t step;
    };
    // The cut-off pair E2 82 still begins with a lead byte but steps by 1, and the empty string
    // steps by 0, so a walk stays on the terminator.
    const Case cases[] = {
        {"a", false, 1},         {"\xCE\xA9x", true, 2},     {"\xE2\x82\xAC", true, 3},
        {"\xF0\x9F\x98\x80", true, 4}, {"\xE2\x82", true, 1}, {"\x80", false, 1},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDBCSLeadByte(static_cast<BYTE>(c.text[0])) != FALSE, c.lead) << c.text;
        EXPECT_EQ(static_cast<size_t>(CharNext(c.text) - c.text), c.step) << c.text;
    }
    for (char c : {' ', '\t', '\n', '\r', '\v', '\f'})
        EXPECT_TRUE(_ismbcspace(static_cast<unsigned char>(c)));
    for (unsigned int c : {unsigned('a'), unsigned('0'), unsigned(','), 0u, 0xA0u})
        EXPECT_FALSE(_ismbcspace(c));
}
