// The renderer-parameter interface of a plug-in dialog: queries go to the host's interface, the
// renderer's pages into the dialog's rollup window control. Owns neither.
#pragma once

#include "renderer.h"

class Interface;
class IRollupWindow;

class GvOxRendParams : public IRendParams {
public:
    // Throws the text of string 707 when either is null.
    GvOxRendParams(Interface* ip, IRollupWindow* rollup);

    TimeValue GetTime() override;
    INode* GetINodeByName(const TCHAR* name) override;
    ViewExp* GetViewport(int i) override;
    int SetPickMode(HostPickModeCallback* pick, HWND button, int buttonId, DWORD flags) override;
    HWND AddRollupPage(HINSTANCE module, const char* dialogTemplate, DLGPROC proc, const char* title, LPARAM param = 0,
                       DWORD flags = 0) override;
    void DeleteRollupPage(HWND page) override;
    void RollupMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void EndPickMode() override {}
    void ParamsChanged() override {}
    void EnablePages(BOOL) override {}
    void ShowPrompt(const TCHAR* text) override;
    int Execute(int request, ULONG_PTR arg1, ULONG_PTR arg2, ULONG_PTR arg3) override;

private:
    Interface* ip;
    IRollupWindow* rollup;
};
