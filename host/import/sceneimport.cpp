/*
 * Builds scene nodes for importers in two stages: values given to an import node wait in a record
 * until AddToScene creates the scene node, and from then on the same setters write straight to
 * that node. The import interface owns its import nodes in blocks, so the pointers it returns end
 * with it. The name maker works apart from both and gives names that neither the scene nor an
 * earlier call has used.
 */
#include "sceneimport.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <string_view>

#include "cameraobject.h"
#include "inode.h"
#include "interface.h"
#include "lightobject.h"
#include "material.h"
#include "namemaker.h"
#include "numberedname.h"
#include "scenehooks.h"
#include "valuechunk.h"
#include "windows.h"

// Import nodes --------------------------------------------------------------------------------

ImportNode::ImportNode(Interface* ip) : scene(ip) {}

ImportNode::~ImportNode() {
    // An object that never got a scene node is deleted here unless something still depends on it;
    // after AddToScene it is left alone.
    if (object && !sceneNode && !object->HasDependents()) object->DeleteThis();
}

int ImportNode::ReferenceObject(Object* obj) {
    // The first object stays; null or a second object returns 0 and is not kept.
    if (!obj || object) return 0;
    object = obj;
    return 1;
}

ImportNode::Pending* ImportNode::Waiting() {
    // Null when memory runs out; the setters then drop their value.
    if (!pending) pending.reset(new (std::nothrow) Pending);
    return pending.get();
}

void ImportNode::SetNodeTransform(TimeValue t, const Matrix3& m) {
    if (sceneNode)
        sceneNode->GetTransformController().SetValue(t, m, 0);
    else if (Pending* p = Waiting())
        p->tm = m;
}

void ImportNode::SetNodeName(const TCHAR* text) {
    if (sceneNode)
        sceneNode->SetNodeName(text ? text : "");
    else if (Pending* p = Waiting())
        p->name = text ? text : "";
}

void ImportNode::SetNodePivot(float x, float y, float z) {
    if (sceneNode)
        sceneNode->SetObjOffsetPos(Point3(x, y, z));
    else if (Pending* p = Waiting())
        p->pivot = Point3(x, y, z);
}

Point3 ImportNode::NodePivot() const {
    if (sceneNode) return sceneNode->GetObjOffsetPos();
    return pending ? pending->pivot : Point3();
}

void ImportNode::AddToScene() {
    if (sceneNode) return;
    sceneNode = scene->CreateObjectNode(object);
    if (pending && !pending->name.empty()) sceneNode->SetNodeName(pending->name.c_str());
    // Written even when nothing was set, so the defaults replace whatever placement the new node
    // started with.
    sceneNode->GetTransformController().SetValue(0, pending ? pending->tm : Matrix3(), 0);
    sceneNode->SetObjOffsetPos(pending ? pending->pivot : Point3());
    pending.reset();
}

// The import interface ------------------------------------------------------------------------

// An import makes a node or two a shape: they are made in place in blocks, and go in the order made.
struct ImportSceneInterface::NodeBlock {
    static constexpr int kNodes = 64;
    ~NodeBlock() {
        for (int i = 0; i < made; ++i) At(i)->~ImportNode();
    }
    ImportNode* At(int i) { return std::launder(reinterpret_cast<ImportNode*>(room)) + i; }
    alignas(ImportNode) unsigned char room[kNodes * sizeof(ImportNode)];
    int made = 0;
};

ImportSceneInterface::ImportSceneInterface(Interface* ip) : scene(ip) {}

ImportSceneInterface::~ImportSceneInterface() = default;

ImportNode* ImportSceneInterface::NewImportNode() {
    // The 65th node opens a second block. Full blocks are never moved or reused, so earlier node
    // pointers stay valid.
    if (blocks.empty() || blocks.back()->made == NodeBlock::kNodes) {
        auto* block = new (std::nothrow) NodeBlock;
        if (!block) return nullptr;
        blocks.emplace_back(block);
    }
    NodeBlock& block = *blocks.back();
    ImportNode* node = new (block.room + block.made * sizeof(ImportNode)) ImportNode(scene);
    ++block.made;
    return node;
}

LightObject* ImportSceneInterface::NewLightObject(int type) {
    return NewLight(type);
}

CameraObject* ImportSceneInterface::NewCameraObject() {
    return new (std::nothrow) CameraObject();
}

void ImportSceneInterface::AddNodeToScene(ImportNode* node) {
    if (node) node->AddToScene();
}

void ImportSceneInterface::SetAmbientLight(TimeValue t, const Color& colour) {
    scene->SetAmbient(t, colour);
}

void ImportSceneInterface::StartNewScene() {
    SceneHooks::NewScene(scene);
    scene->SetAmbient(0, Color());
}

// Name maker ------------------------------------------------------------------------------------

namespace {
size_t HashOf(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}
}  // namespace

bool NameMaker::Handed(std::string_view name, size_t hash) const {
    // An empty table would make the mask all ones and the probe read outside it.
    if (handed.empty()) return false;
    const size_t mask = handed.size() - 1;
    for (size_t i = hash & mask; handed[i].size != kFree; i = (i + 1) & mask)
        if (handed[i].hash == static_cast<uint32_t>(hash) &&
            std::string_view(handedText).substr(handed[i].at, handed[i].size) == name)
            return true;
    return false;
}

void NameMaker::Hand(std::string_view name, size_t hash) {
    // Keeps the table at most half full, so a probe always meets a free slot and ends. With 64
    // slots the 33rd name gives 66 > 64 and doubles it to 128; entries are placed again because
    // the mask changed.
    if ((handedCount + 1) * 2 > handed.size()) {
        std::vector<Given> old(handed.empty() ? 64 : handed.size() * 2);
        old.swap(handed);
        for (const Given& g : old)
            if (g.size != kFree) handed[FreeSlot(g.hash)] = g;
    }
    // The offset is the text length before the append below, so the order matters.
    handed[FreeSlot(hash)] = Given{static_cast<uint32_t>(hash), static_cast<uint32_t>(handedText.size()),
                                   static_cast<uint32_t>(name.size())};
    handedText.append(name);
    ++handedCount;
}

size_t NameMaker::FreeSlot(size_t hash) const {
    const size_t mask = handed.size() - 1;
    size_t i = hash & mask;
    while (handed[i].size != kFree) i = (i + 1) & mask;
    return i;
}

bool NameMaker::Taken(const std::string& name, size_t hash) const {
    return Handed(name, hash) || (scene && scene->GetINodeByName(name.c_str()));
}

void NameMaker::MakeNameUnique(CStr& text) {
    const std::string& base = text.str();
    size_t hash = HashOf(base);
    if (!Taken(base, hash)) {
        Hand(base, hash);
        return;
    }
    // Remembers for each base where to go on: if numbers 1 and 2 are taken, 3 is used and 4
    // stored, so later calls skip the tested ones.
    int& next = nextNumbers.try_emplace(base, 1).first->second;
    std::string result;
    for (int n = next;; ++n) {
        result = NumberedName(base, n);
        hash = HashOf(result);
        if (!Taken(result, hash)) {
            next = n + 1;
            break;
        }
    }
    Hand(result, hash);
    // base may refer to the string inside text, so text is replaced last.
    text = CStr(result);
}
