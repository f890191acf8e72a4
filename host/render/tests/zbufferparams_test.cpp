/*
 * Drives the renderer's parameter pages as a user would: a page is created in the command panel,
 * its check box is clicked, and the change is applied or discarded. PanelParams stands between the
 * renderer and the panel, and the tests reach the page's window through the same rollup. Each
 * dialog is ended with DeleteThis, which has to take its page out of the panel again.
 */
#include <gtest/gtest.h>

#include <string>

#include "interface.h"
#include "interfacecontrols.h"
#include "rollup.h"
#include "zbufferrenderer.h"

namespace {

// A dialog's side of the renderer's pages: the pages go into the command panel.
class PanelParams : public IRendParams {
public:
    explicit PanelParams(Interface* ip) : ip(ip), rollup(ip->GetCommandPanelRollup()) {}
    TimeValue GetTime() override { return ip->CurrentTime(); }
    INode* GetINodeByName(const TCHAR* name) override { return ip->GetINodeByName(name); }
    ViewExp* GetViewport(int i) override { return ip->GetViewport(i); }
    // Picking, parameter notices, page enabling and Execute are stubs, since these tests look at
    // pages alone.
    int SetPickMode(HostPickModeCallback*, HWND, int, DWORD) override { return 0; }
    HWND AddRollupPage(HINSTANCE module, const char* dialogTemplate, DLGPROC proc, const char* title, LPARAM param,
                       DWORD flags) override {
        return rollup->AppendRollup(module, dialogTemplate, proc, title, param, flags);
    }
    void DeleteRollupPage(HWND page) override { rollup->DeleteRollup(page); }
    void RollupMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        rollup->RollupMouseMessage(window, message, wParam, lParam);
    }
    void EndPickMode() override {}
    void ParamsChanged() override {}
    void EnablePages(BOOL) override {}
    void ShowPrompt(const TCHAR* text) override { ip->ShowPrompt(text); }
    int Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR) override { return 0; }

    Interface* ip;
    IRollupWindow* rollup;
};

class ZBufferParams : public testing::Test {
protected:
    void TearDown() override { standin::ResetScene(ip); }

    // Declared before params, which is built from it: members are initialised in order of
    // declaration.
    Interface* ip = GetCOREInterface();
    PanelParams params{ip};
};

TEST_F(ZBufferParams, ThePageShowsTheLightsAndAppliesOrDiscardsTheirChange) {
    struct Case {
        bool lit;
        bool apply;
    };
    // Both starting states are tried with both endings, so a page that ignores the renderer's
    // state or a button that does nothing fails in some case.
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        ZBufferRenderer renderer(c.lit);
        // Pages are counted relative to this value, so others already in the panel do not matter.
        const int pagesBefore = params.rollup->GetNumPanels();
        RendParamDlg* dialog = renderer.CreateRendererParamDialog(&params);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(params.rollup->GetNumPanels(), pagesBefore + 1);
        const int index = params.rollup->GetNumPanels() - 1;
        EXPECT_EQ(params.rollup->GetPanelTitle(index), "Z-Buffer Renderer");
        HWND page = params.rollup->GetPanelDlg(index);
        EXPECT_EQ(IsDlgButtonChecked(page, 1001) == BST_CHECKED, c.lit);
        // The click flips the box. From lit = true, applying must leave Lit() false, while
        // discarding must keep it true and tick the box again.
        SendMessage(GetDlgItem(page, 1001), BM_CLICK, 0, 0);
        if (c.apply) {
            dialog->ApplyRendererParams();
        } else {
            dialog->DiscardRendererParams();
            EXPECT_EQ(IsDlgButtonChecked(page, 1001) == BST_CHECKED, c.lit);
        }
        EXPECT_EQ(renderer.Lit(), c.apply ? !c.lit : c.lit);
        dialog->DeleteThis();
        EXPECT_EQ(params.rollup->GetNumPanels(), pagesBefore);
        // The window itself must be gone, not just its entry in the rollup.
        EXPECT_FALSE(IsWindow(page));
    }
}

TEST_F(ZBufferParams, TheProgressPageHasNothingToApply) {
    ZBufferRenderer renderer(true);
    // TRUE asks for the page shown during a render, which has its own title and no setting to
    // write back.
    RendParamDlg* dialog = renderer.CreateRendererParamDialog(&params, TRUE);
    ASSERT_NE(dialog, nullptr);
    const int index = params.rollup->GetNumPanels() - 1;
    EXPECT_EQ(params.rollup->GetPanelTitle(index), "Z-Buffer Rendering");
    dialog->ApplyRendererParams();
    EXPECT_TRUE(renderer.Lit());
    dialog->DeleteThis();
    // Without an interface to put pages in there is no dialog.
    EXPECT_EQ(renderer.CreateRendererParamDialog(nullptr), nullptr);
}

TEST_F(ZBufferParams, TheInterfacesRenderersBothOfferPages) {
    for (Renderer* renderer : {ip->GetProductionRenderer(), ip->GetDraftRenderer()}) {
        RendParamDlg* dialog = renderer->CreateRendererParamDialog(&params);
        ASSERT_NE(dialog, nullptr);
        HWND page = params.rollup->GetPanelDlg(params.rollup->GetNumPanels() - 1);
        // The two renderers differ in their starting state: the production one is lit, so its box
        // is ticked, and the draft one is not.
        EXPECT_EQ(IsDlgButtonChecked(page, 1001) == BST_CHECKED, renderer == ip->GetProductionRenderer());
        dialog->DeleteThis();
    }
}

}  // namespace
