// The scene exporter: the host creates one for each export and calls DoExport, which shows the
// options dialog, names every node and writes the scene as one VRML 1.0 file. The fields are the
// option snapshot of the confirmed dialog and the walk's state, read by the writers.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "cstr.h"
#include "inode.h"
#include "interface.h"
#include "material.h"
#include "matrix3.h"
#include "mesh.h"
#include "nodenametable.h"
#include "numberformat.h"
#include "sceneexport.h"

class InlineObject;
class LODObject;
class TriggerObject;

class DUDUExport : public SceneExporterBase {
public:
    DUDUExport();
    ~DUDUExport() override;

    int ExtCount() override { return 1; }
    const TCHAR* Ext(int n) override { return n == 0 ? "WRL" : ""; }
    const TCHAR* LongDesc() override { return "Quenrik DUDU"; }
    const TCHAR* ShortDesc() override { return "VRML 1.0/DUDU"; }
    const TCHAR* AuthorName() override { return "Ilse Varga"; }
    const TCHAR* CopyrightMessage() override { return "Copyright (c) 1996 Brontal Software"; }
    const TCHAR* OtherMessage1() override { return ""; }
    const TCHAR* OtherMessage2() override { return ""; }
    unsigned int Version() override { return 100; }
    void ShowAbout(HWND) override {}
    int DoExport(const TCHAR* name, ExpInterface* ei, Interface* ip, BOOL suppressPrompts = FALSE) override;

    // The walk (vrmlwriter.cpp).
    void WriteNode(INode* node, INode* parent, int level, int forced, int isLast, const Matrix3& accumulated,
                   const char* inheritedName);
    int ShouldWriteObject(INode* node, Object* object, INode* parent);
    void OpenNodeSeparator(INode* node, Object* object, int level, int ownName, const char* inheritedName,
                           const Matrix3& accumulated);
    void CloseNodeSeparator(INode* node, int level);
    void WriteNodeTransform(INode* node, int level, const Matrix3& accumulated);
    void WriteHeaderInfo();
    void WriteIndent(int level);
    Matrix3 LocalTransform(INode* node, TimeValue t);
    // Whether the node's transform, with what a folded or hidden parent passed on, mirrors.
    int IsMirrored(INode* node, const Matrix3& accumulated);
    int HasAnimation(INode* node);
    int IsAnimatedNode(INode* node);
    const char* NodeName(INode* node) { return names.NodeName(node); }
    // Whether a level-of-detail helper of the scene holds the node.
    bool InLodGroup(INode* node);
    bool IsAimedAt(INode* node);
    // WriteIndent(level), then the formatted text.
    void Line(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // Materials and meshes (meshwriter.cpp, materialwriter.cpp).
    void WriteNodeContent(INode* node, INode* parent, Object* object, int level);
    int WriteMaterial(INode* node, int& twoSided, int level, int subIndex);
    void WriteMesh(INode* node, Mesh& mesh, int perFace, int twoSided, int filter, int level, int share);
    // The URL of the material's bitmap texture; false when it has none.
    bool TextureReference(Mtl* material, std::string& url);
    int NodeHasTexture(INode* node);
    // Lights, cameras, helpers and primitives; 1 when the object was written (objectwriter.cpp).
    int WriteObject(INode* node, Object* object, int level);
    // A target's AimTarget node, naming the camera or spot that looks at it.
    void WriteAimTarget(INode* node, int level);

    // Animation keys (keywriter.cpp): the kinds are bits, 2 position, 4 rotation, 8 scale, 16
    // colour; frames count from startTime. Nothing is written without a positive frame length.
    void WriteNodeKeys(INode* node, int level);
    int SampleKeys(INode* node, int kinds, int level, Control* colourController);
    int WriteControllerKeys(INode* node, Control* controller, int kind, int level);
    void WritePositionKey(INode* node, TimeValue t, int level, int force);
    void WriteRotationKey(INode* node, TimeValue t, int level, int force);
    void WriteScaleKey(INode* node, TimeValue t, int level, int force);
    void WriteHideKeys(INode* node, int level);
    void WriteAnimationFrames();

    // The helpers (helperwriter.cpp): trigger nodes around a node with trigger children, or in
    // a trigger's own separator under the root; levels rise by one per node opened.
    int OpenParentTriggers(INode* node, int level);
    void CloseParentTriggers(INode* node, int level);
    void WriteTriggerNodes(INode* helperNode, INode* parentNode, const TriggerObject& helper, int& level,
                           int forParent);
    void WriteTriggerHead(const TriggerObject& helper, int type, int forParent, int level);
    void CloseTriggerNodes(INode* helperNode, int& level);
    int WriteLOD(INode* node, const LODObject& helper, int level);
    int WriteInline(const InlineObject& helper, int level);

    // Morph forms (morphwriter.cpp): an object whose validity at startTime is not forever.
    int GeometryIsAnimated(Object* object);
    void WriteMorphNode(INode* node, int perFace, int twoSided, int filter, int level);
    void WriteMorphShape(INode* node, const std::vector<int>& frames, int level);

    // Primitives (primitivewriter.cpp): 1 when written, 0 when the object goes the mesh path.
    int WriteSphere(INode* node, Object* object, int level);
    int WriteCylinder(INode* node, Object* object, int level);
    int WriteCone(INode* node, Object* object, int level);
    int WriteBox(INode* node, Object* object, int level);

    // Cameras and lights (camerawriter.cpp, lightwriter.cpp).
    void WriteStaticCamera(int level, INode* node, int forced);
    void WriteAnimatedCamera(INode* node, Object* object, int level);
    int WritePointLight(INode* node, Object* object, int level);
    int WriteDirectionalLight(INode* node, Object* object, int level);
    int WriteSpotLight(INode* node, Object* object, int level);
    void WriteTopLevelLight(INode* node, Object* object);
    void TopLevelPrePass(INode* node);
    int IsLightNode(INode* node);

    Interface* hostInterface = nullptr;
    FILE* outFile = nullptr;
    TimeValue startTime = 0;
    int keysWritten = 0;
    std::vector<INode*> lodNodes;
    NodeNameTable names;
    int flattenDummies = 1;
    NumberFormat numbers;

    // The options (exportoptions.h), set when the options dialog is confirmed.
    int genNormals = 0;
    int indentOutput = 1;
    int writeFieldDecls = 1;
    int vrml10Only = 0;
    INode* initialViewCamera = nullptr;
    int useUrlPrefix = 1;
    CStr urlPrefix;
    int precision = 4;
    int morphForms = 0;
    int morphFormsPerSecond = 3;
    int exportHidden = 0;
    int showProgress = 1;
    int primitives = 1;
    int polygonType = 0;
    int colorPerVertex = 0;
    int vertexColorsFromHost = 1;
    int sampleOnce1 = 0;
    int sampleOnce2 = 0;
    int sampleRate1 = 10;
    CStr worldTitle;
    CStr worldInfo;

    // The header's sources, replaceable by tests: the clock, and the product version and revision
    // (false: the module has no version information).
    std::time_t (*clock)(std::time_t*) = std::time;
    bool (*moduleVersion)(float* version, float* revision) = ModuleVersion;
    static bool ModuleVersion(float* version, float* revision);

private:
    struct WalkFrame;
    bool OpensClickNode(const TriggerObject& helper);
    int TicksPerFrame();
    int FrameOf(TimeValue t);
    int LastFrame();
    // The node's pivot seen from its object: the inverse of the object offset.
    Point3 PivotOffset(INode* node);
    void WriteSampledStyle(INode* node, int level);
    void WriteSampledKey(int kind, TimeValue t, const float* v, int level);
    void WriteTCBStyle(INode* node, const TCBParams& tcb, int scale, int level);
    // One key node of the type with its frame and its one value line.
    void WriteKeyNode(const char* type, const char* field, TimeValue t, const char* value, int level);
    // Writes what a node writes before its children; false when the node is not written at all.
    bool EnterNode(WalkFrame& frame, int forced);
};
