/*
 * Switches a single flag in the interface's state: calls do not nest, so one enable undoes several
 * disables.
 */
#include "interface.h"
#include "interfacestate.h"

BOOL Interface::AcceleratorsEnabled() {
    return state->acceleratorsOn ? TRUE : FALSE;
}

void Interface::DisableAccelerators() {
    state->acceleratorsOn = false;
}

void Interface::EnableAccelerators() {
    state->acceleratorsOn = true;
}
