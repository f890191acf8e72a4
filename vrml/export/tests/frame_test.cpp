/*
 * Checks the module's face to its host: the exported library functions, the table of four classes,
 * the exporter's descriptions and the handling of the module handle. The WorldwriterFrame tests
 * call the functions directly, after SetUp has made sure that the module is attached; the last
 * test goes through ModuleLoader and loads the built library.
 */
#include <gtest/gtest.h>

#include <string>

#include "classregistry.h"
#include "headless.h"
#include "moduleloader.h"
#include "sceneexport.h"
#include "superclass.h"
#include "worldwriter.h"
#include "pluginexports.h"

namespace {
struct ClassRow {
    const char* className;
    SClass_ID superClass;
    Class_ID classId;
    const char* category;
};

// The order counts: row i is compared with LibClassDesc(i), and ExporterDescribesItself relies on
// the exporter being at index 1.
const ClassRow classTable[] = {
    {"LOD", 0x50, Class_ID(0x538C1715, 0), "VRML 1.0/DUDU"},
    {"DUDU Export", 0xA20, Class_ID(0x08150CF5, 0), "Scene Export"},
    {"Inline", 0x50, Class_ID(0x6E4933EA, 0), "VRML 1.0/DUDU"},
    {"VRML/DUDU", 0x50, Class_ID(0x0A187AC4, 0), "VRML 1.0/DUDU"},
};

// Building a std::string from a null pointer is undefined, so null gets a visible text and the
// comparison fails instead.
std::string Text(const char* text) { return text ? text : "(null)"; }

class WorldwriterFrame : public testing::Test {
protected:
    void SetUp() override {
        // hInstance stays set after the first test, so later ones don't attach again.
        if (!hInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    }
};
}  // namespace

TEST_F(WorldwriterFrame, ExportsAndClassTable) {
    EXPECT_STREQ(LibDescription(), "VRML 1/DUDU exporter with helper objects (Brontal)");
    EXPECT_EQ(LibVersion(), 0x09C40500u);
    EXPECT_EQ(LibNumberClasses(), 4);
    // Four is one past the last index; beyond either end of the table the answer is null.
    EXPECT_EQ(LibClassDesc(4), nullptr);
    EXPECT_EQ(LibClassDesc(-1), nullptr);
    for (int i = 0; i < 4; ++i) {
        PluginClassDescriptor* d = LibClassDesc(i);
        ASSERT_NE(d, nullptr) << i;
        EXPECT_EQ(Text(d->GetClassNameText()), classTable[i].className) << i;
        EXPECT_EQ(Text(d->GetCategoryText()), classTable[i].category) << i;
        EXPECT_EQ(d->GetSuperClassCode(), classTable[i].superClass) << i;
        EXPECT_EQ(d->GetClassIdentifier(), classTable[i].classId) << i;
        EXPECT_EQ(d->IsPublicClass(), 1);
        EXPECT_TRUE(d->MayCreate(nullptr));
        EXPECT_FALSE(d->HasClassOptions());
    }
}

TEST_F(WorldwriterFrame, ExporterDescribesItself) {
    auto* exporter = static_cast<SceneExporterBase*>(LibClassDesc(1)->CreateInstanceForHost(TRUE));
    ASSERT_NE(exporter, nullptr);
    EXPECT_EQ(exporter->ExtCount(), 1);
    EXPECT_STREQ(exporter->Ext(0), "WRL");
    EXPECT_STREQ(exporter->Ext(1), "");
    EXPECT_STREQ(exporter->LongDesc(), "Quenrik DUDU");
    EXPECT_STREQ(exporter->ShortDesc(), "VRML 1.0/DUDU");
    EXPECT_STREQ(exporter->OtherMessage1(), "");
    EXPECT_EQ(exporter->Version(), 100u);
    // The factory hands over a new object, which the caller has to delete.
    delete exporter;
}

// A later call must take over the new handle, even for a thread attach, without initialising the
// common controls again; the count, reset at the start, stays 0.
TEST_F(WorldwriterFrame, SecondAttachKeepsControlsAndTakesTheHandle) {
    headless::ResetCommonControlsInitCount();
    HINSTANCE before = hInstance;
    DllMain(reinterpret_cast<HINSTANCE>(0x1234), DLL_THREAD_ATTACH, nullptr);
    EXPECT_EQ(hInstance, reinterpret_cast<HINSTANCE>(0x1234));
    EXPECT_EQ(headless::CommonControlsInitCount(), 0);
    // Puts the real handle back for the string look-ups below and for later tests.
    DllMain(before, DLL_PROCESS_ATTACH, nullptr);
    EXPECT_EQ(LoadResText(9999), nullptr);
    EXPECT_STREQ(LoadResText(4), "Can't create output file");
}

TEST(WorldwriterModule, LoadsThroughTheHostLoader) {
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* m = loader.Load(std::string(MODULE_DIR) + "/worldwriter.so", error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_EQ(m->description, "VRML 1/DUDU exporter with helper objects (Brontal)");
    ASSERT_EQ(m->classes.size(), 4u);
    const RegisteredClass* rc = registry.Find(SceneExportSuperClass, Class_ID(0x08150CF5, 0));
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->category, "Scene Export");
    auto* exporter = static_cast<SceneExporterBase*>(rc->descriptor->CreateInstanceForHost(FALSE));
    ASSERT_NE(exporter, nullptr);
    EXPECT_STREQ(exporter->Ext(0), "WRL");
    delete exporter;
}
