/*
 * Runs SplitWords over a table of lines, each with the words or the error text expected of it; an
 * empty error text means that the split must succeed.
 */
#include <gtest/gtest.h>

#include "wordsplit.h"

TEST(SplitWords, SplitsAsAShellDoes) {
    struct Case { const char* line; std::vector<std::string> words; const char* error; } cases[] = {
        {"", {}, ""},
        {"   # only a comment", {}, ""},
        {"list", {"list"}, ""},
        {"  create\t'Straight Stair'  width=39 ", {"create", "Straight Stair", "width=39"}, ""},
        {"save \"out/a b.scene\" # comment", {"save", "out/a b.scene"}, ""},
        {"name a#b", {"name", "a#b"}, ""},
        {"say \"q\\\"uote \\n\" 'it\\s'", {"say", "q\"uote \\n", "it\\s"}, ""},
        {"a\\ b c\\#d", {"a b", "c#d"}, ""},
        {"empty '' \"\"", {"empty", "", ""}, ""},
        {"glued'one'\"two\"three", {"gluedonetwothree"}, ""},
        {"open 'no end", {}, "unterminated single quote"},
        {"open \"no end", {}, "unterminated double quote"},
        {"trailing \\", {}, "the line ends in a backslash"},
    };
    for (const Case& c : cases) {
        SplitResult r = SplitWords(c.line);
        EXPECT_EQ(r.error, c.error) << c.line;
        // Words finished before an error stay in the result, so the words are compared only on
        // success: "open 'no end" fails with the word open already stored.
        if (r.error.empty()) {
            EXPECT_EQ(r.words, c.words) << c.line;
        }
    }
}
