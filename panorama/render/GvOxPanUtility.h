// The one static utility object that the host's utility panel opens: the panel page with its
// render and help buttons, and the text page.
#pragma once

#include <windows.h>

#include "utilityplugin.h"

class ICustButton;
class Interface;

class GvOxPanUtility : public UtilityPluginBase {
public:
    void BeginEditParams(Interface* ip, IUtil* iu) override;
    void EndEditParams(Interface* ip, IUtil* iu) override;
    // The object is static: the panel's delete frees nothing.
    void DeleteThis() override {}

    // The render command of the panel's render button.
    void DoRender();
    // Opens the help file that the help INI file beside the application's folder names.
    void ShowHelp(HWND panel);
    void CloseHelp(HWND panel);

    Interface* ip = nullptr;
    HWND panelPage = nullptr;
    HWND textPage = nullptr;
    int helpOpened = 0;
    ICustButton* renderButton = nullptr;
};

extern GvOxPanUtility thePanUtility;
