/*
 * Runs SplitPathFile over a table of names with slashes, backslashes, drives and roots, then once
 * with an output left out.
 */
#include <gtest/gtest.h>

#include <string>

#include "splitpath.h"

namespace {
struct SplitRow {
    const char* name;
    const char* path;
    const char* file;
};
}  // namespace

TEST(SplitPathFile, SplitsAtTheLastSeparator) {
    const SplitRow rows[] = {
        {"c:\\maps\\brick.jpg", "c:\\maps", "brick.jpg"},
        {"c:\\brick.jpg", "c:\\", "brick.jpg"},
        {"c:brick.jpg", "c:", "brick.jpg"},
        {"/srv/maps/brick.jpg", "/srv/maps", "brick.jpg"},
        {"/brick.jpg", "/", "brick.jpg"},
        {"maps/sub\\brick.jpg", "maps/sub", "brick.jpg"},
        {"brick.jpg", "", "brick.jpg"},
        {"c:\\maps\\", "c:\\maps", ""},
        {"", "", ""},
    };
    for (const SplitRow& r : rows) {
        // Both start as "x", so a row that expects an empty part fails if that output is not
        // written.
        CStr path("x"), file("x");
        SplitPathFile(CStr(r.name), &path, &file);
        EXPECT_EQ(std::string(path.data()), r.path) << r.name;
        EXPECT_EQ(std::string(file.data()), r.file) << r.name;
    }
    CStr file;
    // A null output is skipped, and the other one is still filled.
    SplitPathFile(CStr("a\\b"), nullptr, &file);
    EXPECT_EQ(std::string(file.data()), "b");
}
