// The descriptors of the exporter and of the three helper classes. The helper objects themselves
// come with their own parts of the module; until then their descriptors create nothing.
#include "classdescs.h"

#include "classids.h"
#include "duduexport.h"
#include "resource.h"
#include "worldwriter.h"

#include <new>

namespace {

// Shared by the three helper descriptors, so that they are listed under one category. The text is
// a literal and stays valid after the call.
const TCHAR* HelperCategory() { return "VRML 1.0/DUDU"; }

// Like the other descriptors, it has no fields: its answers are fixed, so a single object can
// serve every request.
class LODClassDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL) override { return nullptr; }
    const TCHAR* GetClassNameText() override { return "LOD"; }
    SClass_ID GetSuperClassCode() override { return HelperSuperClass; }
    Class_ID GetClassIdentifier() override { return LodClassID; }
    const TCHAR* GetCategoryText() override { return HelperCategory(); }
};

// The one descriptor here that creates an instance. Its super class announces a scene exporter, so
// what it hands out has to be a SceneExporterBase.
class DUDUExportClassDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL) override {
        // The cast comes before the pointer loses its type in void*, so the address is that of the
        // base class even where it differs from the derived object's. With nothrow, a failed
        // allocation gives null instead of an exception thrown into the host.
        return static_cast<SceneExporterBase*>(new (std::nothrow) DUDUExport());
    }
    const TCHAR* GetClassNameText() override { return "DUDU Export"; }
    SClass_ID GetSuperClassCode() override { return SceneExportSuperClass; }
    Class_ID GetClassIdentifier() override { return DuduExportClassID; }
    const TCHAR* GetCategoryText() override { return LoadResText(IDS_SCENE_EXPORT); }
};

class InlineClassDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL) override { return nullptr; }
    const TCHAR* GetClassNameText() override { return "Inline"; }
    SClass_ID GetSuperClassCode() override { return HelperSuperClass; }
    Class_ID GetClassIdentifier() override { return InlineClassID; }
    const TCHAR* GetCategoryText() override { return HelperCategory(); }
};

class TriggerClassDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL) override { return nullptr; }
    const TCHAR* GetClassNameText() override { return "VRML/DUDU"; }
    SClass_ID GetSuperClassCode() override { return HelperSuperClass; }
    Class_ID GetClassIdentifier() override { return TriggerClassID; }
    const TCHAR* GetCategoryText() override { return HelperCategory(); }
};

// Static storage keeps the objects alive for the references below, which are bound to them.
LODClassDesc lodDesc;
DUDUExportClassDesc exportDesc;
InlineClassDesc inlineDesc;
TriggerClassDesc triggerDesc;

}  // namespace

// Typed as the base class, so a descriptor's own class can change without touching the header.
PluginClassDescriptor& lodClassDesc = lodDesc;
PluginClassDescriptor& duduExportClassDesc = exportDesc;
PluginClassDescriptor& inlineClassDesc = inlineDesc;
PluginClassDescriptor& triggerClassDesc = triggerDesc;
