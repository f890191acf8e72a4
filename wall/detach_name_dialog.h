// The modal "Detach" dialog that names the wall a detached part becomes.
#pragma once

#include <string>

class Interface;

// The name made unique in the scene is shown, fully selected; OK gives 1 with the name taken
// from the field (at most 254 characters; an empty field keeps the name shown), Cancel 0 with
// the name unchanged.
int DetachNameDialog(Interface* ip, std::string& name);
