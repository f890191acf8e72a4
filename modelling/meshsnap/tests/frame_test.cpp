/*
 * Checks the plug-in's outer frame rather than its snapping: the exported functions, the class
 * descriptor, the entry function, string lookup and loading through the host. The fixture attaches
 * the module by hand if it has no handle yet.
 */
#include <gtest/gtest.h>

#include "meshsnap.h"
#include "pluginexports.h"
#include "meshsnapsnap.h"
#include "moduleframe.h"

namespace {
const ModuleEntryPoints module{DllMain, LibDescription, LibNumberClasses, LibClassDesc, LibVersion};
const DescriptorRow classRow{"MeshsnapSnap", "", 0x1070, Class_ID(0x52256183, 0x106B5FDA), 0};

class MeshsnapFrame : public testing::Test {
protected:
    void SetUp() override {
        if (!hInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    }
};
}  // namespace

TEST_F(MeshsnapFrame, ExportsAndDescriptor) {
    ExpectExports(module, "Mesh object snap (Brontal)", 1);
    PluginClassDescriptor* d = LibClassDesc(0);
    ExpectDescriptor(d, classRow);
    auto* made = static_cast<Osnap*>(d->CreateInstanceForHost(FALSE));
    ASSERT_NE(dynamic_cast<MeshsnapSnap*>(made), nullptr);
    // The object came from the descriptor, so it is released through its own DeleteThis.
    made->DeleteThis();
}

TEST_F(MeshsnapFrame, EntryFunctionKeepsEveryHandleAndInitialisesControlsOnce) {
    ExpectEntryKeepsEveryHandle(module, hInstance, controlsInit);
}

// String 5 is IDS_VERTEX; 12 is one past the highest string id, 11.
TEST(MeshsnapTexts, NullWithoutHandleOrString) {
    ExpectResTexts(LoadResText, hInstance, 5, "Vertex", 12);
}

TEST(MeshsnapModule, LoadsThroughTheHostLoader) {
    ExpectModuleLoads(MODULE_DIR "/meshsnap.so", "Mesh object snap (Brontal)", {classRow}, LibClassDesc(0));
}
