/*
 * Runs the kit's two entry forms as a host would, through a small sample module made of a
 * description, a one-entry class table and a version. Template wrappers give each form and choice
 * of controls the signature of a DllMain, and Module bundles such an entry with the sample's other
 * functions for the shared checks. The forms keep their state in the globals hInstance and
 * controlsInit, so a test must reset both before it can expect first-attach behaviour.
 */
#include <gtest/gtest.h>

#include "controldrivers.h"
#include "customcontrols.h"
#include "headless.h"
#include "kit/classrow.h"
#include "kit/classtable.h"
#include "kit/entryforms.h"
#include "kittestids.h"
#include "moduleframe.h"
#include "superclass.h"

namespace {

using kit::Controls;

kit::RowDescriptor sampleDesc({kit::TableText<IDS_NAME>, kit::TableText<IDS_CATEGORY>, HelperSuperClass,
                               Class_ID(1, 0)});
PluginClassDescriptor* const classTable[] = {&sampleDesc};

const TCHAR* Description() {
    return LoadResText(IDS_DESCRIPTION);
}
int NumberClasses() {
    return kit::ClassCount(classTable);
}
PluginClassDescriptor* ClassDesc(int i) {
    return kit::ClassAt(classTable, i);
}
ULONG Version() {
    return PluginApiVersion;
}

// The choice of controls is a template argument because a DllMain has no parameter for it; each
// instance is a plain function that fits DllMainFunction.
template <Controls controls>
BOOL WINAPI AttachOnceEntry(HINSTANCE hinstDLL, DWORD reason, LPVOID) {
    return kit::AttachOnce(hinstDLL, reason, controls);
}

template <Controls controls>
BOOL WINAPI KeepEveryHandleEntry(HINSTANCE hinstDLL, DWORD, LPVOID) {
    return kit::KeepEveryHandle(hinstDLL, controls);
}

ModuleEntryPoints Module(DllMainFunction entry) {
    return {entry, Description, NumberClasses, ClassDesc, Version};
}

constexpr const char* description = "Sample module (kit)";

class EntryForms : public ::testing::Test {
protected:
    // Puts the globals back to their values in a process that has not yet attached the module.
    void SetUp() override {
        hInstance = nullptr;
        controlsInit = FALSE;
    }
    void TearDown() override { SetUp(); }
};

struct EntryCase {
    const char* name;
    DllMainFunction entry;
    // How many times the whole attach, detach, attach sequence should run each initialiser, not
    // how many times per attach.
    int customInits;
    int commonInits;
};

const EntryCase entryCases[] = {
    {"attach once", AttachOnceEntry<Controls::None>, 0, 0},
    {"attach once, custom", AttachOnceEntry<Controls::Custom>, 1, 0},
    {"attach once, custom and common", AttachOnceEntry<Controls::CustomAndCommon>, 1, 1},
    {"every handle", KeepEveryHandleEntry<Controls::None>, 0, 0},
    {"every handle, custom", KeepEveryHandleEntry<Controls::Custom>, 1, 0},
    {"every handle, custom and common", KeepEveryHandleEntry<Controls::CustomAndCommon>, 1, 1},
};

TEST_F(EntryForms, InitialiseTheirControlsOnceAcrossAttaches) {
    HINSTANCE self = GetModuleHandle(nullptr);
    for (const EntryCase& c : entryCases) {
        SCOPED_TRACE(c.name);
        // The fixture's own reset happens once per test, but each case here needs one, or
        // controlsInit left by an earlier case would suppress its initialisation.
        SetUp();
        // The counters run on through the whole process, so the test compares the increase and not
        // the total.
        const int custom = CustomControlsInitCount();
        const int common = headless::CommonControlsInitCount();
        EXPECT_EQ(c.entry(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
        EXPECT_EQ(hInstance, self);
        // The attach-once form drops its handle here, which is why the attach below is accepted;
        // the other form stores the handle again.
        EXPECT_EQ(c.entry(self, DLL_PROCESS_DETACH, nullptr), TRUE);
        EXPECT_EQ(c.entry(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
        EXPECT_EQ(FrameText(Description()), description);
        EXPECT_EQ(CustomControlsInitCount(), custom + c.customInits);
        EXPECT_EQ(headless::CommonControlsInitCount(), common + c.commonInits);
    }
}

TEST_F(EntryForms, AttachOnceRefusesASecondAttachAndForgetsTheHandleOnDetach) {
    for (DllMainFunction entry : {AttachOnceEntry<Controls::None>, AttachOnceEntry<Controls::Custom>,
                                  AttachOnceEntry<Controls::CustomAndCommon>}) {
        SetUp();
        // This attach has to succeed first, so that the helper's attach is the second one.
        ASSERT_EQ(entry(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr), TRUE);
        ExpectSecondAttachRefused(Module(entry), description);
    }
}

TEST_F(EntryForms, AttachOnceInitialisesOnTheFirstAcceptedAttachOnly) {
    const ModuleEntryPoints module = Module(AttachOnceEntry<Controls::Custom>);
    ExpectControlsInitialisedOnFirstAttachOnly(module, controlsInit);
}

TEST_F(EntryForms, KeepEveryHandleAcceptsEveryCall) {
    ExpectEntryKeepsEveryHandle(Module(KeepEveryHandleEntry<Controls::CustomAndCommon>), hInstance, controlsInit);
    HINSTANCE self = GetModuleHandle(nullptr);
    const DllMainFunction entry = KeepEveryHandleEntry<Controls::None>;
    EXPECT_EQ(entry(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    // The repeated attach without a detach between is the call that AttachOnce would refuse.
    EXPECT_EQ(entry(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(FrameText(Description()), description);
}

TEST_F(EntryForms, TextsLoadOnlyWithAModuleHandle) {
    // The id 99 is not among the strings in kittestids.h, so it stands for a missing text.
    ExpectResTexts(LoadResText, hInstance, IDS_NAME, "Sample", 99);
}

}  // namespace
