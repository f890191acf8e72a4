// A font loader of made-up fonts for the font manager's and the text shape's tests: it reports
// "Square Regular", "Square Bold", "Square Regular" again and "Broken" (which never opens), opens
// any name that begins with "Square", and builds every character as a square of the height's side
// whose advance is the height.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bezfontloader.h"
#include "classdesc.h"

struct SquareFontLog {
    int alive = 0;
    std::vector<std::string> opened;
    std::vector<std::string> closed;
    std::vector<UINT> built;
};

extern SquareFontLog squareFontLog;
extern PluginClassDescriptor& squareFontClass;

// Tests whose font manager knows the square loader only, with a fresh log.
class SquareFontTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
