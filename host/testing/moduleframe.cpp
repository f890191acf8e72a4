/*
 * Checks one plug-in module through the entry points handed in, so the same checks serve modules
 * that define identical names. Some functions drive the entry function through attach and detach,
 * and those end with the module attached for the tests that follow. Others read descriptors and
 * texts, work the dialogs through a scripted driver, or load the built file into a fresh registry.
 * The reference parameters are the module's own variables, which the checks both set and read.
 */
#include "moduleframe.h"

#include <gtest/gtest.h>

#include "classregistry.h"
#include "controldrivers.h"
#include "customcontrols.h"
#include "headless.h"
#include "moduleloader.h"

// A std::string must not be built from a null pointer, so null becomes a visible marker and a
// missing text shows up as an ordinary mismatch.
std::string FrameText(const TCHAR* text) {
    return text ? text : "(null)";
}

void ExpectExports(const ModuleEntryPoints& module, const char* description, int classCount) {
    EXPECT_EQ(FrameText(module.description()), description);
    EXPECT_EQ(module.version(), PluginApiVersion);
    EXPECT_EQ(module.numberClasses(), classCount);
    // Valid indices run from 0 to classCount - 1; with 3 classes, 3 and -1 are the nearest ones
    // outside.
    EXPECT_EQ(module.classDesc(classCount), nullptr);
    EXPECT_EQ(module.classDesc(-1), nullptr);
}

void ExpectDescriptor(PluginClassDescriptor* d, const DescriptorRow& row) {
    // A null descriptor ends this function only; the caller carries on with its next row.
    ASSERT_NE(d, nullptr) << row.className;
    // Adds the class name to each failure below, since one test may check several rows.
    SCOPED_TRACE(row.className);
    EXPECT_EQ(FrameText(d->GetClassNameText()), row.className);
    EXPECT_EQ(FrameText(d->GetCategoryText()), row.category);
    EXPECT_EQ(d->GetSuperClassCode(), row.superClass);
    EXPECT_EQ(d->GetClassIdentifier(), row.classId);
    EXPECT_EQ(d->IsPublicClass(), row.isPublic);
    EXPECT_EQ(d->BeginCustomCreation(nullptr), 0);
    EXPECT_EQ(d->EndCustomCreation(nullptr), 0);
    EXPECT_EQ(d->MayCreate(nullptr), TRUE);
    EXPECT_EQ(d->HasClassOptions(), FALSE);
    EXPECT_EQ(d->ExtraCommandCount(), 0);
    EXPECT_EQ(d->RunExtraCommand(0), 0);
    EXPECT_EQ(d->ExtraQuery(0, 0, 0), 0u);
}

// The module must be attached on entry and offer at least one class, because class 0 is used to
// show that its name goes null after the detach.
void ExpectSecondAttachRefused(const ModuleEntryPoints& module, const char* description) {
    HINSTANCE self = GetModuleHandle(nullptr);
    EXPECT_EQ(module.dllMain(self, DLL_PROCESS_ATTACH, nullptr), FALSE);
    EXPECT_EQ(module.dllMain(self, DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(module.dllMain(self, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(module.description(), nullptr);
    EXPECT_EQ(module.classDesc(0)->GetClassNameText(), nullptr);
    // Attaches again so that the texts are back for later tests.
    EXPECT_EQ(module.dllMain(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(FrameText(module.description()), description);
}

// The starting state doesn't matter: the module is detached and its flag cleared first. If the
// count was 3, it must be 4 after the first attach and still 4 after the refused one and after a
// detach and new attach, so the flag has to survive a detach.
void ExpectControlsInitialisedOnFirstAttachOnly(const ModuleEntryPoints& module, int& controlsInit) {
    HINSTANCE self = GetModuleHandle(nullptr);
    module.dllMain(self, DLL_PROCESS_DETACH, nullptr);
    controlsInit = FALSE;
    const int before = CustomControlsInitCount();
    EXPECT_EQ(module.dllMain(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(CustomControlsInitCount(), before + 1);
    EXPECT_EQ(module.dllMain(self, DLL_PROCESS_ATTACH, nullptr), FALSE);
    module.dllMain(self, DLL_PROCESS_DETACH, nullptr);
    EXPECT_EQ(module.dllMain(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(CustomControlsInitCount(), before + 1);
}

// For modules whose entry function stores the handle on each call, a detach included, unlike those
// that forget it there. The last call passes the program's own handle, so instance ends up usable
// again.
void ExpectEntryKeepsEveryHandle(const ModuleEntryPoints& module, HINSTANCE& instance, int& controlsInit) {
    HINSTANCE self = GetModuleHandle(nullptr);
    // Only has to differ from the program's handle, so that the comparison shows which call stored
    // last.
    HINSTANCE other = reinterpret_cast<HINSTANCE>(0x1000);
    controlsInit = FALSE;
    const int custom = CustomControlsInitCount();
    const int common = headless::CommonControlsInitCount();
    EXPECT_EQ(module.dllMain(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(module.dllMain(other, DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(instance, other);
    EXPECT_EQ(module.dllMain(self, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(instance, self);
    EXPECT_EQ(CustomControlsInitCount(), custom + 1);
    EXPECT_EQ(headless::CommonControlsInitCount(), common + 1);
}

void ExpectResTexts(LoadResTextFunction load, HINSTANCE& instance, int id, const char* text, int missingId) {
    // The checks below don't return early on failure, so the saved handle is put back even when
    // one fails.
    HINSTANCE saved = instance;
    instance = nullptr;
    EXPECT_EQ(load(id), nullptr);
    instance = GetModuleHandle(nullptr);
    EXPECT_EQ(FrameText(load(id)), text);
    EXPECT_EQ(load(missingId), nullptr);
    instance = saved;
}

FrameDialogs RunFrameDialogs(const std::function<void()>& openAbout, const std::function<BOOL()>& openControl) {
    FrameDialogs seen;
    int templateId = 0;
    std::string author;
    // This driver writes to locals by reference, so it must be replaced before the function
    // returns. Both dialogs report through the same variables, which is why the about box's values
    // are copied out before the settings dialog opens.
    headless::SetDialogDriver([&](HWND dialog) {
        templateId = headless::GetDialogTemplateId(dialog);
        char text[64] = {};
        GetDlgItemText(dialog, 1101, text, sizeof text);
        author = text;
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    // Clearing the cursor first means that an arrow found afterwards was set by the call under
    // test, not left from before.
    SetCursor(nullptr);
    openAbout();
    seen.aboutTemplate = templateId;
    seen.author = author;
    seen.arrowAfterAbout = GetCursor() == arrow;
    SetCursor(nullptr);
    // Counted from here so that an initialisation made by the about box is not credited to the
    // settings dialog.
    const int controlsBefore = CustomControlsInitCount();
    seen.controlOk = openControl();
    seen.controlTemplate = templateId;
    seen.arrowAfterControl = GetCursor() == arrow;
    seen.controlsInitialised = CustomControlsInitCount() - controlsBefore;

    headless::SetDialogDriver([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    // True when the settings function returns FALSE after Cancel.
    seen.controlCancelled = !openControl();
    headless::SetDialogDriver(nullptr);
    return seen;
}

void ExpectFrameDialogs(const FrameDialogs& seen, const FrameDialogs& expected) {
    EXPECT_EQ(seen.aboutTemplate, expected.aboutTemplate);
    EXPECT_EQ(seen.author, expected.author);
    EXPECT_EQ(seen.arrowAfterAbout, expected.arrowAfterAbout);
    EXPECT_EQ(seen.controlTemplate, expected.controlTemplate);
    EXPECT_EQ(seen.arrowAfterControl, expected.arrowAfterControl);
    EXPECT_EQ(seen.controlOk, expected.controlOk);
    EXPECT_EQ(seen.controlCancelled, expected.controlCancelled);
    EXPECT_EQ(seen.controlsInitialised, expected.controlsInitialised);
}

void ExpectModuleLoads(const std::string& path, const char* description, const std::vector<DescriptorRow>& rows,
                       PluginClassDescriptor* inProcess) {
    // Declared before the loader that refers to it, so it is destroyed after it.
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(path, error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->description, description);
    EXPECT_EQ(module->version, PluginApiVersion);
    // Equal counts together with the lookups below catch extra classes as well as absent ones; the
    // loop alone would miss an extra class.
    ASSERT_EQ(module->classes.size(), rows.size());
    for (const DescriptorRow& row : rows) {
        const RegisteredClass* entry = registry.Find(row.superClass, row.classId);
        ASSERT_NE(entry, nullptr) << row.className;
        EXPECT_EQ(entry->className, row.className);
        EXPECT_EQ(entry->category, row.category);
        if (inProcess) {
            // An equal pointer would mean the test program's linked-in descriptor was registered
            // instead of the one in the loaded file.
            EXPECT_NE(entry->descriptor, inProcess);
        }
    }
}
