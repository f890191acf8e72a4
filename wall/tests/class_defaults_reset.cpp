// The wall's creation defaults and the insertion managers' busy flag are class state that many
// tests change: every test starts from the class's own defaults, whatever ran before it.
#include <gtest/gtest.h>

#include "insertible_manager.h"
#include "wall_class_desc.h"

namespace {

class ClassDefaultsReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        WallClassDesc.ResetClassDefaults(FALSE);
        InsertibleManager::ResetBusy();
    }
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ClassDefaultsReset);
    return true;
}();

}  // namespace
