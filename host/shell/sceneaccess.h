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
// The session's font loaders for the host's font manager (fontcommands.cpp).
void UseSessionFonts(ShellSession& session);
// Sets a text shape's own word (Text, Font, Italic, Bold); false when obj has no such word.
bool SetTextParameter(BaseObject* obj, const std::string& name, const std::string& value, std::string& error);
// x,y,z of three numbers.
bool ParsePoint(const std::string& text, Point3& p);
