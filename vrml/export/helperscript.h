// The words the host's script and the module's commands send to a helper object
// (scriptcommand.h):
//   set NAME VALUE        one of its values, named as the exporter and the panels name them
//   add NODE [DISTANCE]   a new last member of a level-of-detail helper (at DISTANCE, 0 by
//                         default) or animated entry of a trigger
//   show                  what the helper holds, on one line
#pragma once

#include <string>
#include <vector>

#include "inode.h"
#include "point3.h"

namespace helperscript {

using Words = std::vector<std::string>;

// Each gives an empty text on success, else the error.
std::string Number(const std::string& text, float& value);
std::string Flag(const std::string& text, int& value);
std::string Point(const std::string& text, Point3& value);
std::string SceneNode(const std::string& name, INode*& node);

// A value as the show lines print it (%g).
std::string Decimal(float value);

// The error for words the helper does not take.
std::string Unknown(const char* helper, const Words& words);

}  // namespace helperscript
