/*
 * Checks the stair module's plug-in frame in two ways: through entry functions linked straight
 * into the test, and through a stairs.so that the host loader opens. One table of expected rows
 * serves both, with its row order standing for the class index. The fixture attaches the module
 * before the tests that use it, while the loader tests build their own registry and loader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cstr.h"
#include "moduleframe.h"
#include "moduleloader.h"
#include "object.h"
#include "stairs.h"
#include "stairsexports.h"
#include "superclass.h"

namespace {
const ModuleEntryPoints module{DllMain, LibDescription, LibNumberClasses, LibClassDesc, LibVersion};

struct ClassRow {
    DescriptorRow descriptor;
    const char* objectName;
    // What the object's own class-name query answers: the object name, but the class name
    // for the stair path.
    const char* classNameQuery;
};

// Row i is compared with LibClassDesc(i) and with classes[i] of the loaded module, so a reordered
// row fails even when its contents are right.
const ClassRow classTable[] = {
    {{"Spiral Stair", "Stairs", 0x10, Class_ID(0x589D2C12, 0x3D713EC9)}, "SpiralStair", "SpiralStair"},
    {{"Straight Stair", "Stairs", 0x10, Class_ID(0x2C693321, 0x63BE1109)}, "StraightStair", "StraightStair"},
    {{"L-Type Stair", "Stairs", 0x10, Class_ID(0x71EF1F8C, 0x6C773E1F)}, "LTypeStair", "LTypeStair"},
    {{"U-Type Stair", "Stairs", 0x10, Class_ID(0x5D56671C, 0x20264CEB)}, "UTypeStair", "UTypeStair"},
    {{"StPathClass", "Splines", 0x40, Class_ID(0x0DC3000C, 0x65772051)}, "StairPath", "StPathClass"},
};

// Keeps only the descriptor part of each row, in table order, for the loader check.
std::vector<DescriptorRow> DescriptorRows() {
    std::vector<DescriptorRow> rows;
    for (const ClassRow& row : classTable) rows.push_back(row.descriptor);
    return rows;
}

class StairsFrame : public testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before each fixture test, so once the handle is set the later tests skip the
        // attach.
        if (!hInstance)
            DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    }
};
}

TEST_F(StairsFrame, ExportsDescribeTheModule) {
    ExpectExports(module, " Stair Library ", 5);
    EXPECT_EQ(LibVersion(), 0x09C40500u);
    // With five classes, 4 is the last valid index.
    EXPECT_NE(LibClassDesc(4), nullptr);
}

TEST_F(StairsFrame, ClassTableRowsInOrder) {
    for (int i = 0; i < 5; ++i) {
        const ClassRow& row = classTable[i];
        PluginClassDescriptor* d = LibClassDesc(i);
        ExpectDescriptor(d, row.descriptor);
        ASSERT_NE(d, nullptr) << i;

        // The object answers its descriptor's identity, its class name and its object name.
        auto* object = static_cast<Object*>(static_cast<Animatable*>(d->CreateInstanceForHost(FALSE)));
        // Fatal, because the next lines call through the pointer.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->ClassID(), row.descriptor.classId);
        EXPECT_EQ(object->SuperClassID(), row.descriptor.superClass);
        CStr name;
        object->GetClassName(name);
        EXPECT_EQ(name.str(), row.classNameQuery);
        EXPECT_EQ(FrameText(object->GetObjectName()), row.objectName);
        object->DeleteThis();
    }
}

TEST_F(StairsFrame, EntryFunctionInitialisesTheControlsOnce) {
    ExpectEntryKeepsEveryHandle(module, hInstance, controlsInit);
}

TEST(LoadResText, NullWithoutHandleOrString) {
    ExpectResTexts(LoadResText, hInstance, 30026, "Straight Stair", 12345);
    // A missing text copied into the host's string is empty, not a crash.
    CStr missing = LoadResText(12345);
    EXPECT_TRUE(missing.isNull());
}

TEST(StairsModule, LoadsThroughTheHostLoader) {
    ExpectModuleLoads(std::string(MODULE_DIR) + "/stairs.so", " Stair Library ", DescriptorRows());
}

TEST(StairsModule, LoadedModuleHasItsOwnFrameInTableOrder) {
    ClassRegistry registry;
    // The loader is built on the registry, so the registry is declared first and outlives it.
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(std::string(MODULE_DIR) + "/stairs.so", error);
    ASSERT_NE(module, nullptr) << error;
    // Fatal, so that the loop and the classes[1] access below stay in range.
    ASSERT_EQ(module->classes.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        PluginClassDescriptor* d = module->classes[i].descriptor;
        // The module's own copy of the frame, with texts from its own string table.
        EXPECT_NE(d, LibClassDesc(i));
        EXPECT_EQ(FrameText(d->GetClassNameText()), classTable[i].descriptor.className);
    }
    // Index 1 is the straight stair's row. The object is deleted while the loader is still in
    // scope.
    auto* stair = static_cast<Object*>(static_cast<Animatable*>(module->classes[1].descriptor->CreateInstanceForHost(FALSE)));
    EXPECT_STREQ(stair->GetObjectName(), "StraightStair");
    stair->DeleteThis();
}
