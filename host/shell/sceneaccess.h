// What the scene commands share with the commands of other subsystems: the session's scene, the
// setting of parameters by name, and the lookup of classes and nodes. Each gives an error text
// for the script where it fails.
#pragma once

#include <string>

#include "commandtable.h"
#include "interface.h"
#include "object.h"

class ShellSession;

// The scene, bound to the session's class registry.
IObjParam* SceneOf(ShellSession& session);
// Sets NAME=VALUE words from `first` on; an empty text on success.
std::string SetParameters(BaseObject* obj, TimeValue t, const Words& words, size_t first);
PluginClassDescriptor* FindClass(ShellSession& session, const std::string& name, std::string& error);
INode* FindNode(IObjParam* ip, const std::string& name, std::string& error);
// x,y,z of three numbers.
bool ParsePoint(const std::string& text, Point3& p);
