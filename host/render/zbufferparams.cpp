// The z-buffer renderer's parameter and progress pages.
#include <dlfcn.h>

#include "zbufferpages.h"
#include "zbufferrenderer.h"

namespace {

// The render library's own handle: its load address, under which its resources are registered.
HINSTANCE RenderLibrary() {
    // The anchor is an object inside this library, so asking dladdr which loaded module holds its
    // address yields this library and not the host program.
    Dl_info info{};
    static const int anchor = 0;
    return dladdr(&anchor, &info) ? static_cast<HINSTANCE>(info.dli_fbase) : nullptr;
}

// Returning FALSE leaves each message to the default dialog handling; the dialog object reads and
// sets the controls itself through the page handle.
INT_PTR CALLBACK PageProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

class ZBufferParamDialog : public RendParamDlg {
public:
    ZBufferParamDialog(ZBufferRenderer& renderer, IRendParams* params, HWND page)
        : renderer(renderer), params(params), page(page) {}

    void ApplyRendererParams() override {
        // Without this test a page lacking the checkbox would read as unchecked and switch the
        // renderer's lighting off.
        if (GetDlgItem(page, IDC_SCENE_LIGHTS))
            renderer.SetLit(IsDlgButtonChecked(page, IDC_SCENE_LIGHTS) == BST_CHECKED);
    }
    void DiscardRendererParams() override { ShowRenderer(); }
    void DeleteThis() override {
        // The page goes first, because params and page are members and can't be read once the
        // object is deleted.
        params->DeleteRollupPage(page);
        delete this;
    }
    void ShowRenderer() {
        if (GetDlgItem(page, IDC_SCENE_LIGHTS))
            CheckDlgButton(page, IDC_SCENE_LIGHTS, renderer.Lit() ? BST_CHECKED : BST_UNCHECKED);
    }

private:
    ZBufferRenderer& renderer;
    IRendParams* params;
    HWND page;
};

}  // namespace

RendParamDlg* ZBufferRenderer::CreateRendererParamDialog(IRendParams* params, BOOL progress) {
    if (!params) return nullptr;
    HWND page = progress ? params->AddRollupPage(RenderLibrary(), MAKEINTRESOURCE(IDD_ZBUFFER_PROGRESS), PageProc,
                                                 "Z-Buffer Rendering")
                         : params->AddRollupPage(RenderLibrary(), MAKEINTRESOURCE(IDD_ZBUFFER_PARAMS), PageProc,
                                                 "Z-Buffer Renderer");
    if (!page) return nullptr;
    auto* dialog = new ZBufferParamDialog(*this, params, page);
    // The checkbox starts out showing the renderer's current setting, so applying an untouched
    // page changes nothing.
    dialog->ShowRenderer();
    return dialog;
}
