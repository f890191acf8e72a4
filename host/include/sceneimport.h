// Scene importers and the host's import side: a plug-in class of super-class 0xA10 whose
// instance reads a file into the scene, the import interface it builds through, and the import
// nodes that interface hands out.
//
// Stand-in choices:
// - An import node collects its object, name and transform until AddNodeToScene, which makes the
//   scene node under the root; later calls go to that scene node directly.
// - An import node's transform is its transform relative to the node it is attached under: the
//   importer attaches with AttachChild(child, 0), so the child keeps that local transform.
// - SetNodePivot sets the scene node's object offset position (inode.h): the object sits there in
//   the node's space, so the node turns and scales about its own origin, the pivot.
// - The import interface owns its import nodes; an object referenced by an import node that never
//   reached the scene is deleted with the interface.
// - StartNewScene empties the scene as a reset does: every node and object deleted, the undo stacks
//   emptied, time and selection reset; the ambient light goes back to black.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "color.h"
#include "hostapi.h"
#include "matrix3.h"
#include "point3.h"
#include "timevalue.h"
#include "wintypes.h"

class INode;
class Interface;
class Object;
class LightObject;
class CameraObject;

class HOST_API ImportNode {
public:
    ImportNode(Interface* scene);
    ~ImportNode();
    ImportNode(const ImportNode&) = delete;
    ImportNode& operator=(const ImportNode&) = delete;

    // 1 when the node takes the object; 0 for null or when it holds one already.
    int ReferenceObject(Object* object);
    void SetNodeTransform(TimeValue t, const Matrix3& tm);
    void SetNodeName(const TCHAR* name);
    void SetNodePivot(float x, float y, float z);
    Point3 NodePivot() const;
    // The scene node, null until AddNodeToScene.
    INode* GetSceneNode() { return sceneNode; }

private:
    friend class ImportSceneInterface;
    void AddToScene();

    // What is set before the node reaches the scene, made when first set: an importer that adds
    // its nodes at once never needs it.
    struct Pending {
        std::string name;
        Matrix3 tm;
        Point3 pivot;
    };
    Pending* Waiting();

    Interface* scene;
    Object* object = nullptr;
    INode* sceneNode = nullptr;
    std::unique_ptr<Pending> pending;
};

class HOST_API ImportSceneInterface {
public:
    explicit ImportSceneInterface(Interface* scene);
    ~ImportSceneInterface();
    ImportSceneInterface(const ImportSceneInterface&) = delete;
    ImportSceneInterface& operator=(const ImportSceneInterface&) = delete;

    ImportNode* NewImportNode();
    // 0 point, 1 target spot, 2 directional, 3 spot; null for another type.
    LightObject* NewLightObject(int type);
    CameraObject* NewCameraObject();
    void AddNodeToScene(ImportNode* node);
    void SetAmbientLight(TimeValue t, const Color& colour);
    void StartNewScene();

private:
    struct NodeBlock;
    Interface* scene;
    std::vector<std::unique_ptr<NodeBlock>> blocks;  // import nodes, made a block at a time
};

class HOST_API SceneImporterBase {
public:
    virtual ~SceneImporterBase() = default;
    virtual int ExtensionCount() = 0;
    virtual const TCHAR* ExtensionText(int i) = 0;
    virtual const TCHAR* LongDescriptionText() = 0;
    virtual const TCHAR* ShortDescriptionText() = 0;
    virtual const TCHAR* AuthorText() = 0;
    virtual const TCHAR* CopyrightText() = 0;
    virtual const TCHAR* FirstMessageText() = 0;
    virtual const TCHAR* SecondMessageText() = 0;
    virtual unsigned int VersionNumber() = 0;
    virtual void ShowAboutBox(HWND parent) = 0;
    // 1 when the import succeeds.
    virtual int ImportScene(const TCHAR* name, ImportSceneInterface* importInterface, Interface* mainInterface,
                            BOOL suppressPrompts = FALSE) = 0;
};
