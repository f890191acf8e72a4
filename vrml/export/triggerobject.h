// The trigger helper: gives its parent's node a behaviour (a hyperlink jump, a camera switch, or
// starting or stopping animated objects) when one of its triggers fires. Reference 0 is the
// camera; reference i + 1 is the node of animated entry i, so the indices after an entry move down
// when it goes.
#pragma once

#include <string>
#include <vector>

#include "classdesc.h"
#include "helperobject.h"
#include "inode.h"
#include "point3.h"
#include "scriptcommand.h"

enum class TriggerAction : uint32_t { HyperlinkJump = 1, SetCamera = 2, Animate = 3 };

// The last-used values a new trigger starts from.
struct TriggerDefaults {
    TriggerAction action = TriggerAction::HyperlinkJump;
    int onMouseClick = 0;
    int onProximity = 0;
    int onBoundingBox = 0;
    int onLineOfSight = 0;
    float proximityDistance = 25.0f;
    Point3 boxSize{25.0f, 25.0f, 25.0f};
    int sightMode = 0;  // 0 See, 1 See and Seen
    float viewpointAngle = 30.0f;
    float objectAngle = 60.0f;
    int animStartStop = 0;  // 0 Start, 1 Stop

    static TriggerDefaults& Current();
};

class TriggerObject : public HelperObjectBase, public ScriptCommandTarget, private TriggerDefaults {
public:
    struct AnimEntry {
        INode* node = nullptr;
        std::string label;
    };

    TriggerObject();
    ~TriggerObject() override;

    Class_ID ClassID() override;
    void GetClassName(CStr& name) override { name = "VRML"; }
    const TCHAR* GetObjectDisplayName() override { return "VRML"; }
    void DeleteThis() override { delete this; }

    int NumRefs() override { return static_cast<int>(entries.size()) + 1; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    // In the viewports (triggerdisplay.cpp).
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    void Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel) override;
    // The rollup pages (triggerpanels.cpp); the validity refreshes the Triggers page.
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;
    Interval ObjectValidity(TimeValue t) override;
    // The host's standard creation: one callback for the class, bound to the object that asked
    // last, which it marks placed.
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    // helperscript.h
    std::string RunScriptCommand(const std::vector<std::string>& words, std::string& out) override;

    // Read by the exporter and the panels.
    const TriggerDefaults& Fields() const { return *this; }
    int Placed() const { return placed; }
    void MarkPlaced() { placed = 1; }
    const std::string& Url() const { return url; }
    const std::string& UrlCamera() const { return urlCamera; }
    const std::string& UrlDescription() const { return urlDescription; }
    const std::string& CameraDescription() const { return cameraDescription; }
    INode* CameraNode() const { return cameraNode; }
    const std::vector<AnimEntry>& Entries() const { return entries; }

    // Each setter also makes its value the class default; every setter tells the dependents.
    void SetAction(TriggerAction value);
    void SetTriggers(int mouseClick, int proximity, int boundingBox, int lineOfSight);
    void SetProximityDistance(float value);
    void SetBoxSize(const Point3& value);
    void SetSightMode(int value);
    void SetViewpointAngle(float value);
    void SetObjectAngle(float value);
    void SetAnimStartStop(int value);
    void SetTexts(const std::string& newUrl, const std::string& newUrlCamera, const std::string& newUrlDescription,
                  const std::string& newCameraDescription);
    // A new last entry for the node, through the host's references; refused for this helper's
    // own node and its ancestors.
    bool AddEntry(INode* node);
    void DeleteEntry(int i);

private:
    friend class TriggerCreateCallback;
    // Stores the value, kept in range, in the object and as the class default.
    template <class T>
    void Set(T TriggerDefaults::*field, T value);
    void Changed();
    void Sanitize();
    static std::string Label(INode* node);

    int placed = 0;
    std::string url;
    std::string urlCamera;
    std::string urlDescription;
    INode* cameraNode = nullptr;
    std::string cameraDescription;
    std::vector<AnimEntry> entries;
};

// The trigger's class: "VRML/DUDU"; resetting restores the initial defaults. It offers the
// helpers' script commands (helpercommands.cpp).
class TriggerClassDesc final : public PluginClassDescriptor, public ScriptCommandSource {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL loading = FALSE) override;
    const TCHAR* GetClassNameText() override { return "VRML/DUDU"; }
    SClass_ID GetSuperClassCode() override { return HelperSuperClass; }
    Class_ID GetClassIdentifier() override;
    const TCHAR* GetCategoryText() override;
    BOOL HasClassOptions() override { return FALSE; }
    // The trigger's own creation mode (triggercreate.h).
    int BeginCustomCreation(Interface* ip) override;
    int EndCustomCreation(Interface* ip) override;
    void ResetClassDefaults(BOOL) override { TriggerDefaults::Current() = TriggerDefaults(); }
    int ScriptCommandCount() override;
    ScriptCommandSpec GetScriptCommand(int index) override;
    std::string RunScriptCommand(const std::vector<std::string>& words, std::string& out) override;
};
