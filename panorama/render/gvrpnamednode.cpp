/*
 * Keeps a node's owned children and its name; a null name leaves it unset, which differs from an
 * empty one.
 */
#include "gvrpnamednode.h"

#include <utility>

GvRpNamedNode::GvRpNamedNode(const char* name) {
    if (name != nullptr) this->name = name;
}

GvRpNamedNode::~GvRpNamedNode() {
    while (!children.empty()) children.pop_back();
}

GvRpObject* GvRpNamedNode::AddChild(std::unique_ptr<GvRpObject> child) {
    if (!child) return nullptr;
    children.push_back(std::move(child));
    return children.back().get();
}
