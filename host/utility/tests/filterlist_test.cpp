/*
 * Reads a filter list back as its user would, text by text up to an empty one, and checks the raw
 * bytes at its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "filterlist.h"

namespace {

std::string Whole(const FilterList& list) {
    const char* at = list.Text();
    std::string whole;
    while (*at) {
        whole += at;
        whole += '|';
        at += std::strlen(at) + 1;
    }
    return whole;
}

TEST(FilterList, KeepsEachTextWithTheClosingTerminators) {
    FilterList list;
    EXPECT_EQ(Whole(list), "");
    EXPECT_EQ(list.Text()[1], '\0') << "an empty list still ends twice";
    list.Append("Panoramas (*.hlgv)");
    list.Append("*.hlgv");
    list.Append(nullptr);
    list.Append("All files (*.*)");
    list.Append("*.*");
    EXPECT_EQ(Whole(list), "Panoramas (*.hlgv)|*.hlgv|All files (*.*)|*.*|");
    // Each length is followed by its terminator; the final 2 are the terminator of "*.*" and the
    // closing one, 47 bytes in all.
    const std::string raw(list.Text(), 18 + 1 + 6 + 1 + 15 + 1 + 3 + 2);
    EXPECT_EQ(raw.substr(raw.size() - 2), std::string(2, '\0'));
}

}  // namespace
