#include <gtest/gtest.h>

#include <string>

#include "cstr.h"
#include "customcontrols.h"
#include "headless.h"
#include "moduleloader.h"
#include "modifier.h"
#include "simpleosmtowsm.h"
#include "stretch.h"
#include "stretchexports.h"

namespace {
std::string Text(const char* text) { return text ? text : "(null)"; }

struct ClassRow {
    SClass_ID superClass;
    Class_ID classId;
    const char* category;
};

const ClassRow classRows[] = {
    {0x810, Class_ID(0x000100B0, 0x00BC2D21), "TALVU ADDITIONAL"},
    {0x830, Class_ID(0x000100B0, 0x98FE71A2), "Modifier-Based"},
};

class StretchFrame : public testing::Test {
protected:
    void SetUp() override {
        if (!hInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    }
};
}  // namespace

TEST_F(StretchFrame, ExportsAndDescriptors) {
    EXPECT_STREQ(LibDescription(), "Stretch modifier (Brontal)");
    EXPECT_EQ(LibVersion(), 0x09C40500u);
    EXPECT_EQ(LibNumberClasses(), 2);
    EXPECT_EQ(LibClassDesc(2), nullptr);
    EXPECT_EQ(LibClassDesc(-1), nullptr);
    for (int i = 0; i < 2; ++i) {
        PluginClassDescriptor* d = LibClassDesc(i);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->IsPublicClass(), 1) << i;
        EXPECT_EQ(Text(d->GetClassNameText()), "Stretch") << i;
        EXPECT_EQ(Text(d->GetCategoryText()), classRows[i].category) << i;
        EXPECT_EQ(d->GetSuperClassCode(), classRows[i].superClass) << i;
        EXPECT_EQ(d->GetClassIdentifier(), classRows[i].classId) << i;
        EXPECT_EQ(d->BeginCustomCreation(nullptr), 0);
        EXPECT_EQ(d->EndCustomCreation(nullptr), 0);
        EXPECT_EQ(d->MayCreate(nullptr), TRUE);
        EXPECT_EQ(d->HasClassOptions(), FALSE);
        EXPECT_EQ(d->ExtraCommandCount(), 0);
        EXPECT_EQ(d->RunExtraCommand(0), 0);
        EXPECT_EQ(d->ExtraQuery(0, 0, 0), 0u);

        auto* made = dynamic_cast<BaseObject*>(static_cast<Animatable*>(d->CreateInstanceForHost(FALSE)));
        ASSERT_NE(made, nullptr);
        CStr written;
        made->GetClassName(written);
        EXPECT_EQ(written.str(), "Stretch");
        EXPECT_STREQ(made->GetObjectName(), "Stretch");
        EXPECT_EQ(made->ClassID(), classRows[i].classId);
        EXPECT_EQ(made->SuperClassID(), classRows[i].superClass);
        made->DeleteThis();
    }
}

TEST_F(StretchFrame, TextsAreLoadedOnceIntoTheirOwnBuffers) {
    const TCHAR* first = LoadResTextOnce(modClassNameText);
    HINSTANCE saved = hInstance;
    hInstance = nullptr;  // a second load would find nothing
    EXPECT_EQ(LoadResTextOnce(modClassNameText), first);
    EXPECT_STREQ(LoadResTextOnce(modClassNameText), "Stretch");
    hInstance = saved;
    // The same text for another use has a buffer of its own.
    EXPECT_NE(LoadResTextOnce(warpClassNameText), first);
    EXPECT_STREQ(LoadResTextOnce(warpClassNameText), "Stretch");
    EXPECT_STREQ(LoadResTextOnce(pageTitleText), "Parameters");
    // Parameter names share one buffer, loaded anew each time.
    const TCHAR* stretchName = LoadParamName(60002);
    EXPECT_EQ(LoadParamName(60003), stretchName);
    EXPECT_STREQ(stretchName, "Amplify");
}

TEST_F(StretchFrame, EntryFunctionKeepsBothHandlesAndInitialisesControlsOnce) {
    HINSTANCE self = GetModuleHandle(nullptr);
    controlsInit = FALSE;
    int custom = CustomControlsInitCount();
    int common = headless::CommonControlsInitCount();
    EXPECT_EQ(DllMain(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(DllMain(reinterpret_cast<HINSTANCE>(0x1000), DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, reinterpret_cast<HINSTANCE>(0x1000));
    EXPECT_EQ(hModule, reinterpret_cast<HINSTANCE>(0x1000));
    EXPECT_EQ(DllMain(self, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, self);
    EXPECT_EQ(hModule, self);
    EXPECT_EQ(CustomControlsInitCount(), custom + 1);
    EXPECT_EQ(headless::CommonControlsInitCount(), common + 1);
}

TEST(StretchModule, LoadsThroughTheHostLoader) {
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(std::string(MODULE_DIR) + "/stretch.so", error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->description, "Stretch modifier (Brontal)");
    EXPECT_EQ(module->version, 0x09C40500u);
    ASSERT_EQ(module->classes.size(), 2u);
    for (const ClassRow& row : classRows) {
        const RegisteredClass* entry = registry.Find(row.superClass, row.classId);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->className, "Stretch");
        EXPECT_EQ(entry->category, row.category);
    }
}
