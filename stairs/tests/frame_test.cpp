#include <gtest/gtest.h>

#include <string>

#include "commctrl.h"
#include "cstr.h"
#include "customcontrols.h"
#include "headless.h"
#include "moduleloader.h"
#include "object.h"
#include "stairs.h"
#include "stairsexports.h"
#include "superclass.h"

namespace {
struct ClassRow {
    const char* className;
    const char* objectName;
    // What the object's own class-name query answers: the object name, but the class name
    // for the stair path.
    const char* classNameQuery;
    SClass_ID superClass;
    Class_ID classId;
    const char* category;
};

const ClassRow classTable[] = {
    {"Spiral Stair", "SpiralStair", "SpiralStair", 0x10, Class_ID(0x589D2C12, 0x3D713EC9), "Stairs"},
    {"Straight Stair", "StraightStair", "StraightStair", 0x10, Class_ID(0x2C693321, 0x63BE1109), "Stairs"},
    {"L-Type Stair", "LTypeStair", "LTypeStair", 0x10, Class_ID(0x71EF1F8C, 0x6C773E1F), "Stairs"},
    {"U-Type Stair", "UTypeStair", "UTypeStair", 0x10, Class_ID(0x5D56671C, 0x20264CEB), "Stairs"},
    {"StPathClass", "StairPath", "StPathClass", 0x40, Class_ID(0x0DC3000C, 0x65772051), "Splines"},
};

std::string Text(const char* text) { return text ? text : "(null)"; }

class StairsFrame : public testing::Test {
protected:
    void SetUp() override {
        if (!hInstance)
            DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    }
};
}

TEST_F(StairsFrame, ExportsDescribeTheModule) {
    EXPECT_STREQ(LibDescription(), " Stair Library ");
    EXPECT_EQ(LibVersion(), 0x09C40500u);
    EXPECT_EQ(LibNumberClasses(), 5);
    EXPECT_EQ(LibClassDesc(5), nullptr);
    EXPECT_EQ(LibClassDesc(-1), nullptr);
    EXPECT_NE(LibClassDesc(4), nullptr);
}

TEST_F(StairsFrame, ClassTableRowsInOrder) {
    for (int i = 0; i < 5; ++i) {
        const ClassRow& row = classTable[i];
        PluginClassDescriptor* d = LibClassDesc(i);
        ASSERT_NE(d, nullptr) << i;
        EXPECT_EQ(Text(d->GetClassNameText()), row.className) << i;
        EXPECT_EQ(Text(d->GetCategoryText()), row.category) << i;
        EXPECT_EQ(d->GetSuperClassCode(), row.superClass) << i;
        EXPECT_EQ(d->GetClassIdentifier(), row.classId) << i;
        EXPECT_EQ(d->IsPublicClass(), 1);
        EXPECT_EQ(d->BeginCustomCreation(nullptr), 0);
        EXPECT_EQ(d->EndCustomCreation(nullptr), 0);
        EXPECT_EQ(d->MayCreate(nullptr), TRUE);
        EXPECT_EQ(d->HasClassOptions(), FALSE);
        EXPECT_EQ(d->ExtraCommandCount(), 0);
        EXPECT_EQ(d->RunExtraCommand(0), 0);
        EXPECT_EQ(d->ExtraQuery(0, 0, 0), 0u);

        // The object answers its descriptor's identity, its class name and its object name.
        auto* object = static_cast<Object*>(static_cast<Animatable*>(d->CreateInstanceForHost(FALSE)));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->ClassID(), row.classId);
        EXPECT_EQ(object->SuperClassID(), row.superClass);
        CStr name;
        object->GetClassName(name);
        EXPECT_EQ(name.str(), row.classNameQuery);
        EXPECT_EQ(Text(object->GetObjectName()), row.objectName);
        object->DeleteThis();
    }
}

TEST_F(StairsFrame, EntryFunctionInitialisesTheControlsOnce) {
    HINSTANCE self = GetModuleHandle(nullptr);
    controlsInit = FALSE;
    int custom = CustomControlsInitCount();
    int common = headless::CommonControlsInitCount();
    DllMain(self, DLL_PROCESS_ATTACH, nullptr);
    EXPECT_EQ(CustomControlsInitCount(), custom + 1);
    EXPECT_EQ(headless::CommonControlsInitCount(), common + 1);

    HINSTANCE other = reinterpret_cast<HINSTANCE>(0x1000);
    EXPECT_EQ(DllMain(other, DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, other);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, self);
    EXPECT_EQ(CustomControlsInitCount(), custom + 1);
    EXPECT_EQ(headless::CommonControlsInitCount(), common + 1);
}

TEST(LoadResText, NullWithoutHandleOrString) {
    HINSTANCE saved = hInstance;
    hInstance = nullptr;
    EXPECT_EQ(LoadResText(30026), nullptr);
    hInstance = GetModuleHandle(nullptr);
    EXPECT_STREQ(LoadResText(30026), "Straight Stair");
    EXPECT_EQ(LoadResText(12345), nullptr);
    // A missing text copied into the host's string is empty, not a crash.
    CStr missing = LoadResText(12345);
    EXPECT_TRUE(missing.isNull());
    hInstance = saved;
}

TEST(StairsModule, LoadsThroughTheHostLoader) {
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(std::string(MODULE_DIR) + "/stairs.so", error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->description, " Stair Library ");
    EXPECT_EQ(module->version, 0x09C40500u);
    ASSERT_EQ(module->classes.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        PluginClassDescriptor* d = module->classes[i].descriptor;
        // The module's own copy of the frame, with texts from its own string table.
        EXPECT_NE(d, LibClassDesc(i));
        EXPECT_EQ(Text(d->GetClassNameText()), classTable[i].className);
        const RegisteredClass* entry = registry.Find(classTable[i].superClass, classTable[i].classId);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->category, classTable[i].category);
    }
    auto* stair = static_cast<Object*>(static_cast<Animatable*>(module->classes[1].descriptor->CreateInstanceForHost(FALSE)));
    EXPECT_STREQ(stair->GetObjectName(), "StraightStair");
    stair->DeleteThis();
}
