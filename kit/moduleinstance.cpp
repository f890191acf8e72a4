/*
 * Defines the module's shared state, starting unattached and with controls uninitialised.
 */
#include "kit/moduleinstance.h"

HINSTANCE hInstance = nullptr;
int controlsInit = FALSE;
