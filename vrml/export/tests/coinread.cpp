/*
 * Reads a scene file with Coin3D and flattens it into a list of nodes in traversal order, each
 * with its parent's index, fields, frame, direction, place and triangles. ReadWithCoin loads the
 * file and applies one callback action to it. The callbacks share a Reading: PreNode appends a
 * node, Triangle adds to the shape being drawn, and PostGroup closes a group. Parents therefore
 * come before their children, and the queries on CoinRead work on the finished list alone.
 */
#include "coinread.h"

#include <Inventor/SbString.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoSpotLight.h>

#include <unordered_map>

namespace {

// Lives on the stack of ReadWithCoin and reaches each callback as its void pointer.
struct Reading {
    CoinRead result;
    std::unordered_map<const SoNode*, std::vector<int>> indices;  // a node USEd twice has two
    std::vector<int> open;                                        // the groups being traversed
};

void OnReadError(const SoError* error, void* data) {
    CoinRead& result = static_cast<Reading*>(data)->result;
    const std::string text = error->getDebugString().getString();
    const std::string missing = "Could not read texture file '";
    const size_t at = text.find(missing);
    // If the phrase is absent, at is npos and the offset wraps to a small number. The result is
    // then not used, as both positions are tested before the name between the quotes is cut out.
    const size_t end = text.find("'\n", at + missing.size());
    if (at != std::string::npos && end != std::string::npos)
        result.missingTextures.push_back(text.substr(at + missing.size(), end - at - missing.size()));
    else
        result.errors.push_back(text);
}

void OnDebugError(const SoError* error, void* data) {
    static_cast<Reading*>(data)->result.warnings.push_back(error->getDebugString().getString());
}

// Inventor matrices work on row vectors, so row 3 is the translation, as in the host's matrices.
std::array<std::array<float, 4>, 4> Rows(const SbMatrix& m) {
    std::array<std::array<float, 4>, 4> rows{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) rows[r][c] = m[r][c];
    return rows;
}

std::string TypeName(const SoNode* node) {
    std::string name = node->getTypeId().getName().getString();
    // Searching backwards from position 0 can match only at the start, so "So" is dropped as a
    // prefix and never from the middle of a name.
    return name.rfind("So", 0) == 0 ? name.substr(2) : name;
}

// The matrix at the end of a group's children: the path to its last child, which a matrix
// action traverses with every child before it.
SbMatrix FrameOf(SoPath* path) {
    SoNode* tail = path->getTail();
    SoGetMatrixAction action(SbViewportRegion(100, 100));
    if (tail->isOfType(SoGroup::getClassTypeId()) && static_cast<SoGroup*>(tail)->getNumChildren() > 0) {
        SoGroup* group = static_cast<SoGroup*>(tail);
        // Lengthens the path for the action and shortens it again afterwards, so the caller gets
        // it back as it was. An empty group has no last child and takes the matrix at the group
        // itself.
        path->append(group->getNumChildren() - 1);
        action.apply(path);
        path->truncate(path->getLength() - 1);
    } else {
        action.apply(path);
    }
    return action.getMatrix();
}

// Called before the node's children, so the parent is the innermost group still open, or -1 for
// the root.
SoCallbackAction::Response PreNode(void* data, SoCallbackAction* action, const SoNode* node) {
    auto* r = static_cast<Reading*>(data);
    CoinNode n;
    n.type = TypeName(node);
    n.name = node->getName().getString();
    n.parent = r->open.empty() ? -1 : r->open.back();
    SoFieldList fields;
    const_cast<SoNode*>(node)->getFields(fields);
    for (int i = 0; i < fields.getLength(); ++i) {
        SbName fieldName;
        const_cast<SoNode*>(node)->getFieldName(fields[i], fieldName);
        SbString value;
        // Each value is kept as the text Coin would write for it; the tests turn it back into
        // numbers.
        fields[i]->get(value);
        n.fields[fieldName.getString()] = value.getString();
    }
    if (node->isOfType(SoGroup::getClassTypeId())) {
        // All of them: an LOD traverses only the one it shows.
        const auto* group = static_cast<const SoGroup*>(node);
        for (int i = 0; i < group->getNumChildren(); ++i)
            n.children.push_back(group->getChild(i)->getName().getString());
        // FrameOf changes the path it is given, so it works on a copy and not on the one the
        // action is using. The reference keeps the copy alive when the matrix action lets go of
        // it.
        SoPath* path = action->getCurPath()->copy();
        path->ref();
        n.frame = Rows(FrameOf(path));
        path->unref();
    } else {
        n.frame = Rows(action->getModelMatrix());
    }
    // The matrix collected up to this node, without what its own children add. It takes a light's
    // or camera's local values into the world.
    const SbMatrix& model = action->getModelMatrix();
    SbVec3f direction(0, 0, 0), location(0, 0, 0);
    if (node->isOfType(SoCamera::getClassTypeId()))
        static_cast<const SoCamera*>(node)->orientation.getValue().multVec(SbVec3f(0, 0, -1), direction);
    else if (node->isOfType(SoSpotLight::getClassTypeId()))
        direction = static_cast<const SoSpotLight*>(node)->direction.getValue();
    else if (node->isOfType(SoDirectionalLight::getClassTypeId()))
        direction = static_cast<const SoDirectionalLight*>(node)->direction.getValue();
    if (node->isOfType(SoSpotLight::getClassTypeId()))
        location = static_cast<const SoSpotLight*>(node)->location.getValue();
    else if (node->isOfType(SoPointLight::getClassTypeId()))
        location = static_cast<const SoPointLight*>(node)->location.getValue();
    // Directions are turned and scaled but not moved, locations are moved too. A node without a
    // location of its own thus gets the origin of its frame.
    model.multDirMatrix(direction, direction);
    model.multVecMatrix(location, location);
    // Scaling changes the length, so it is set back to 1. Nodes without a direction keep the zero
    // vector, which has no length to divide by.
    if (direction.length() > 0) direction.normalize();
    n.direction = {direction[0], direction[1], direction[2]};
    n.location = {location[0], location[1], location[2]};
    const int index = static_cast<int>(r->result.nodes.size());
    r->result.nodes.push_back(n);
    r->indices[node].push_back(index);
    // Pushed only after the parent was read above, or a group would become its own parent. The
    // type test matches the one PostGroup is registered with, so each push has its pop.
    if (node->isOfType(SoGroup::getClassTypeId())) r->open.push_back(index);
    return SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response PostGroup(void* data, SoCallbackAction*, const SoNode*) {
    static_cast<Reading*>(data)->open.pop_back();
    return SoCallbackAction::CONTINUE;
}

void Triangle(void* data, SoCallbackAction* action, const SoPrimitiveVertex* v1, const SoPrimitiveVertex*,
              const SoPrimitiveVertex*) {
    auto* r = static_cast<Reading*>(data);
    const std::vector<int>& at = r->indices[action->getCurPathTail()];
    if (at.empty()) return;
    // The last index belongs to the visit in progress, as PreNode has just added it. A shape that
    // is USEd twice so gets its triangles counted at each place separately.
    CoinNode& shape = r->result.nodes[at.back()];
    SbColor ambient, diffuse, specular, emission;
    float shininess = 0, transparency = 0;
    // The first vertex's material stands for the whole triangle.
    action->getMaterial(ambient, diffuse, specular, emission, shininess, transparency, v1->getMaterialIndex());
    ++shape.triangles;
    shape.colours.push_back({diffuse[0], diffuse[1], diffuse[2]});
}

}  // namespace

// Coin keeps a few of the objects SoDB::init makes until the process ends without a pointer to
// them; the leak checker of the sanitizer builds is told to pass over Coin's own allocations.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libCoin.so\n";
}

// The first match in traversal order, or null. The pointer leads into nodes and is good only as
// long as this CoinRead is.
const CoinNode* CoinRead::Named(const std::string& name) const {
    for (const CoinNode& n : nodes)
        if (n.name == name) return &n;
    return nullptr;
}

std::vector<const CoinNode*> CoinRead::OfType(const std::string& type) const {
    std::vector<const CoinNode*> found;
    for (const CoinNode& n : nodes)
        if (n.type == type) found.push_back(&n);
    return found;
}

// Counts the node itself and whatever lies under it. Starting at index loses nothing, since
// descendants come later in the list; each node climbs its parents until it meets index or runs
// out at -1.
int CoinRead::TrianglesBelow(int index) const {
    int count = 0;
    for (int i = index; i < static_cast<int>(nodes.size()); ++i) {
        bool inside = false;
        for (int p = i; p >= 0 && !inside; p = nodes[p].parent) inside = p == index;
        if (inside) count += nodes[i].triangles;
    }
    return count;
}

std::string CoinRead::Separators() const {
    std::string out;
    // nodes[0] is the file's first node; a Separator inside another group than a Separator is
    // not counted, as our read-back does not look into those.
    for (int i = 1; i < static_cast<int>(nodes.size()); ++i) {
        if (nodes[i].type != "Separator") continue;
        int depth = 0;
        bool counted = true;
        // Stops before node 0, so a child of the root has depth 0, as in the text built from our
        // own reader.
        for (int p = nodes[i].parent; p > 0; p = nodes[p].parent) {
            counted = counted && nodes[p].type == "Separator";
            ++depth;
        }
        if (counted) out += std::string(2 * depth, ' ') + nodes[i].name + "\n";
    }
    return out;
}

// The result's read flag stays false if the file can't be opened or holds no node that can be
// read.
CoinRead ReadWithCoin(const std::string& path) {
    SoDB::init();
    Reading reading;
    // Set before the file is opened, so that messages from opening and parsing are collected too.
    SoReadError::setHandlerCallback(OnReadError, &reading);
    SoDebugError::setHandlerCallback(OnDebugError, &reading);
    SoInput input;
    if (input.openFile(path.c_str())) {
        // The file's first node, as it is: every export is one root Separator.
        SoNode* root = nullptr;
        if (SoDB::read(&input, root) && root) {
            // A new node has a count of zero; without this reference the action's own release
            // would delete the scene.
            root->ref();
            reading.result.read = true;
            SoCallbackAction action;
            // Registered for the base class, so it is called for nodes of every type derived from
            // it.
            action.addPreCallback(SoNode::getClassTypeId(), PreNode, &reading);
            action.addPostCallback(SoGroup::getClassTypeId(), PostGroup, &reading);
            action.addTriangleCallback(SoShape::getClassTypeId(), Triangle, &reading);
            action.apply(root);
            root->unref();
        }
        input.closeFile();
    }
    // The handlers are global to Coin and point at the local reading, so they are taken back
    // before it goes out of scope.
    SoReadError::setHandlerCallback(nullptr, nullptr);
    SoDebugError::setHandlerCallback(nullptr, nullptr);
    return reading.result;
}
