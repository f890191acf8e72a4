// The scene nodes a helper object refers to.
#pragma once

#include "inode.h"

namespace helperlinks {

// The target when it is a scene node, otherwise null.
INode* AsNode(RefTargetHandle target);

// Whether the node may join the helper: not null, and neither a node holding the helper nor one
// of their ancestors (such a member would vanish with its own helper).
bool MayRefer(Object* helper, INode* node);

}  // namespace helperlinks
