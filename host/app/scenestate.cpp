/*
 * Reads and writes the application state that Interface keeps behind its state pointer: scene file
 * name, save flag, ambient light and main window. The window is made when first asked for.
 */
#include <new>

#include "appfolders.h"
#include "interface.h"
#include "interfacestate.h"
#include "namemaker.h"
#include "windows.h"

const TCHAR* Interface::SceneFileName() const {
    return state->sceneFileName.c_str();
}

void Interface::SetSceneFileName(const TCHAR* name) {
    // A null name is stored as an empty string.
    state->sceneFileName = name ? name : "";
}

const TCHAR* Interface::GetAppDirectory(int which) {
    return standin::AppFolder(which);
}

void Interface::SetSaveRequired(int required) {
    state->saveRequired = required ? 1 : 0;
}

int Interface::IsSaveRequired() const {
    return state->saveRequired;
}

void Interface::SetAmbient(TimeValue, const Color& colour) {
    state->ambientLight = colour;
}

Color Interface::GetAmbient(TimeValue) const {
    return state->ambientLight;
}

NameMaker* Interface::GetNameMaker(int) {
    return new (std::nothrow) NameMaker(this);
}

HWND Interface::MainWindow() {
    // A handle whose window has been destroyed is replaced too, so ask here again rather than keep
    // it.
    if (!state->mainWindow || !IsWindow(state->mainWindow))
        state->mainWindow = CreateWindowEx(0, "STATIC", "Pelmar Orvex", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                           nullptr, nullptr, nullptr);
    return state->mainWindow;
}
