/*
 * Asks for two mouse points and keeps its toolbar button pressed while the mode is active.
 */
#include "hostcommandmode.h"

MouseCallBack* HostCommandMode::MouseProc(int* numPoints) {
    if (numPoints) *numPoints = 2;
    return proc;
}

void HostCommandMode::EnterMode() {
    ip->SetTransformButtonState(button, 1);
}

void HostCommandMode::ExitMode() {
    ip->SetTransformButtonState(button, 0);
}
