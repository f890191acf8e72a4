#include "sceneimport.h"

#include <cmath>
#include <cstdint>
#include <new>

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

bool NameMaker::Taken(const std::string& text) {
    return given.count(text) || (scene && scene->GetINodeByName(text.c_str()));
}

void NameMaker::MakeNameUnique(CStr& text) {
    const std::string base = text.str();
    std::string result = base;
    if (Taken(result)) {
        int& next = nextNumbers.try_emplace(base, 1).first->second;
        for (int n = next;; ++n) {
            result = NumberedName(base, n);
            if (!Taken(result)) {
                next = n + 1;
                break;
            }
        }
    }
    given.insert(result);
    text = result;
}
