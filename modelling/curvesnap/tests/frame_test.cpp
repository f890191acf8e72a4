/*
 * Checks what the host sees of the module: its exports, class descriptor, entry function, strings
 * and loading as a library. The helpers of moduleframe.h compare these with the expected values in
 * module and classRow.
 */
#include <gtest/gtest.h>

#include "curvesnap.h"
#include "pluginexports.h"
#include "moduleframe.h"
#include "shapesnap.h"

namespace {
const ModuleEntryPoints module{DllMain, LibDescription, LibNumberClasses, LibClassDesc, LibVersion};
const DescriptorRow classRow{"ShapeSnap", "", 0x1070, Class_ID(0x1F120DE7, 0x30BC716F), 0};

class CurvesnapFrame : public testing::Test {
protected:
    // Calls the entry function by hand when no handle is set yet, as resources are looked up
    // through it.
    void SetUp() override {
        if (!hInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    }
};
}  // namespace

TEST_F(CurvesnapFrame, ExportsAndDescriptor) {
    ExpectExports(module, "Perpendicular and tangent snaps (Brontal)", 1);
    PluginClassDescriptor* d = LibClassDesc(0);
    ExpectDescriptor(d, classRow);
    // Cast first to Osnap, the base that the module's class row names, then checked for its real
    // type.
    auto* made = static_cast<Osnap*>(d->CreateInstanceForHost(FALSE));
    ASSERT_NE(dynamic_cast<ShapeSnap*>(made), nullptr);
    made->DeleteThis();
}

TEST_F(CurvesnapFrame, EntryFunctionKeepsEveryHandleAndInitialisesControlsOnce) {
    ExpectEntryKeepsEveryHandle(module, hInstance, controlsInit);
}

TEST(CurvesnapTexts, NullWithoutHandleOrString) {
    // 6 is the id of the perpendicular name, while resource.h defines no string 5.
    ExpectResTexts(LoadResText, hInstance, 6, "Perpendicular", 5);
}

TEST(CurvesnapModule, LoadsThroughTheHostLoader) {
    ExpectModuleLoads(MODULE_DIR "/curvesnap.so", "Perpendicular and tangent snaps (Brontal)",
                      {classRow}, LibClassDesc(0));
}
