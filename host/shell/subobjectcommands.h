// The sub-object selection of plugin-host run, which the scene's select command hands a screen
// point: select X,Y [X2,Y2] [add|remove|toggle] [view=N].
#pragma once

#include <string>

#include "commandtable.h"

class ShellSession;

std::string RunSubObjectSelect(ShellSession& session, const Words& words);
