// The wall's creation defaults are class state that many tests change through the parameter
// block: every test starts from the class's own defaults, whatever ran before it.
#include <gtest/gtest.h>

#include "wall_class_desc.h"

namespace {

class ClassDefaultsReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { WallClassDesc.ResetClassDefaults(FALSE); }
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ClassDefaultsReset);
    return true;
}();

}  // namespace
