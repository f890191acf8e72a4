/*
 * Checks GvOxRendParams, the adapter that offers renderers a host interface while putting their
 * pages into a rollup window of the caller's choice. Page calls must act on that rollup, whereas
 * time, viewport and prompt calls must reach the host. The fixture supplies both parts, a real
 * rollup control and the host interface, which have to outlive the adapter.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "ModuleHandles.h"
#include "customcontrols.h"
#include "gvoxrendparams.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "rollup.h"

namespace {

constexpr int IDD_RENDERER_PAGE = 300;

// Returning true for WM_INITDIALOG lets the dialog manager set the focus; false leaves other
// messages to default handling.
INT_PTR CALLBACK Page(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

// An adapter over the host's interface and a rollup window control of its own.
class RendParams : public testing::Test {
protected:
    void SetUp() override {
        ip = GetCOREInterface();
        // Comes before CreateWindowEx, which needs the RollupWindow class to exist.
        InitCustomControls(GetModuleHandle(nullptr));
        control = CreateWindowEx(0, "RollupWindow", "", WS_POPUP, 0, 0, 200, 400, nullptr, nullptr, nullptr, nullptr);
        rollup = GetIRollup(control);
        ASSERT_NE(rollup, nullptr);
        savedResources = ResourceModule;
        ResourceModule = resources = LoadLibrary(MODULE_DIR "/vistacastres.dll");
    }
    void TearDown() override {
        // The rollup interface is released while its window still exists.
        ReleaseIRollup(rollup);
        DestroyWindow(control);
        ResourceModule = savedResources;
        FreeLibrary(resources);
        standin::ResetScene(ip);
    }

    Interface* ip = nullptr;
    HWND control = nullptr;
    IRollupWindow* rollup = nullptr;
    HMODULE resources = nullptr;
    HMODULE savedResources = nullptr;
};

TEST_F(RendParams, PagesGoIntoTheDialogsRollup) {
    GvOxRendParams params(ip, rollup);
    const HINSTANCE module = GetModuleHandle(nullptr);
    HWND first = params.AddRollupPage(module, MAKEINTRESOURCE(IDD_RENDERER_PAGE), Page, "First");
    HWND second = params.AddRollupPage(module, MAKEINTRESOURCE(IDD_RENDERER_PAGE), Page, "Second");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetParent(first), control);
    EXPECT_EQ(rollup->GetNumPanels(), 2);
    params.DeleteRollupPage(first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(rollup->GetNumPanels(), 1);
    // Deleting the first page moves the second down to index 0.
    EXPECT_EQ(rollup->GetPanelDlg(0), second);
    // This handle is already destroyed and the next is the rollup control itself; neither is a
    // page.
    params.DeleteRollupPage(first);
    params.DeleteRollupPage(control);
    EXPECT_EQ(rollup->GetNumPanels(), 1) << "a window that is no page deletes nothing";
}

TEST_F(RendParams, QueriesGoToTheHost) {
    GvOxRendParams params(ip, rollup);
    ip->SetTime(320);
    EXPECT_EQ(params.GetTime(), 320);
    EXPECT_EQ(params.GetViewport(0), ip->GetViewport(0));
    EXPECT_EQ(params.GetINodeByName("no such node"), nullptr);
    params.ShowPrompt("rendering");
    EXPECT_EQ(standin::GetPrompt(ip), "rendering");
    // The adapter answers these two calls with 0.
    EXPECT_EQ(params.SetPickMode(nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(params.Execute(1, 0, 0, 0), 0);
    ip->SetTime(0);
}

// Either part missing makes the constructor throw a string literal.
TEST_F(RendParams, BothPartsAreRequired) {
    EXPECT_THROW(GvOxRendParams(nullptr, rollup), const char*);
    EXPECT_THROW(GvOxRendParams(ip, nullptr), const char*);
}

}  // namespace
