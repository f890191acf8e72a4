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
    if (object && !sceneNode && !object->HasDependents()) object->DeleteThis();
}

int ImportNode::ReferenceObject(Object* obj) {
    if (!obj || object) return 0;
    object = obj;
    return 1;
}

void ImportNode::SetNodeTransform(TimeValue t, const Matrix3& m) {
    tm = m;
    if (sceneNode) sceneNode->GetTransformController().SetValue(t, m, 0);
}

void ImportNode::SetNodeName(const TCHAR* text) {
    name = text ? text : "";
    if (sceneNode) sceneNode->SetNodeName(name.c_str());
}

void ImportNode::SetNodePivot(float x, float y, float z) {
    pivot = Point3(x, y, z);
    if (sceneNode) sceneNode->SetObjOffsetPos(pivot);
}

void ImportNode::AddToScene() {
    if (sceneNode) return;
    sceneNode = scene->CreateObjectNode(object);
    if (!name.empty()) sceneNode->SetNodeName(name.c_str());
    sceneNode->GetTransformController().SetValue(0, tm, 0);
    sceneNode->SetObjOffsetPos(pivot);
}

// The import interface ------------------------------------------------------------------------

ImportSceneInterface::ImportSceneInterface(Interface* ip) : scene(ip) {}

ImportSceneInterface::~ImportSceneInterface() = default;

ImportNode* ImportSceneInterface::NewImportNode() {
    auto* node = new (std::nothrow) ImportNode(scene);
    if (node) nodes.emplace_back(node);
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
    if (handed.empty()) return false;
    const size_t mask = handed.size() - 1;
    for (size_t i = hash & mask; handed[i].size != kFree; i = (i + 1) & mask)
        if (handed[i].hash == static_cast<uint32_t>(hash) &&
            std::string_view(handedText).substr(handed[i].at, handed[i].size) == name)
            return true;
    return false;
}

void NameMaker::Hand(std::string_view name, size_t hash) {
    if ((handedCount + 1) * 2 > handed.size()) {
        std::vector<Given> old(handed.empty() ? 64 : handed.size() * 2);
        old.swap(handed);
        for (const Given& g : old)
            if (g.size != kFree) handed[FreeSlot(g.hash)] = g;
    }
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
    text = CStr(result);
}
