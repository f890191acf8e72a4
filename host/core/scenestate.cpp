/*
 * Keeps the scene's file name and save-required flag in the shared interface state, storing a null
 * name as empty and any nonzero flag as 1.
 */
#include "interface.h"
#include "interfacestate.h"

const TCHAR* Interface::SceneFileName() const {
    return state->sceneFileName.c_str();
}

void Interface::SetSceneFileName(const TCHAR* name) {
    state->sceneFileName = name ? name : "";
}

void Interface::SetSaveRequired(int required) {
    state->saveRequired = required ? 1 : 0;
}

int Interface::IsSaveRequired() const {
    return state->saveRequired;
}
