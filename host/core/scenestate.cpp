#include "interface.h"

const TCHAR* Interface::SceneFileName() const { return sceneFileName.c_str(); }

void Interface::SetSceneFileName(const TCHAR* name) { sceneFileName = name ? name : ""; }

void Interface::SetSaveRequired(int required) { saveRequired = required ? 1 : 0; }

int Interface::IsSaveRequired() const { return saveRequired; }
