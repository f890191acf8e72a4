// The one static utility object that the host's utility panel opens; its panel and render
// command are built on it.
#pragma once

#include <windows.h>

class Interface;

class GvOxPanUtility {
public:
    Interface* ip = nullptr;
    HWND panelPage = nullptr;
    HWND textPage = nullptr;
    int helpOpened = 0;
};

extern GvOxPanUtility thePanUtility;
