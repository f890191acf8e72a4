// What the four stair descriptors share: public, created by the host's standard creation, no
// class options or extra commands (the host's answers), and their texts from the string table.
// They are no kit rows because each also resets its class's creation defaults.
#pragma once

#include "classdesc.h"
#include "stairs.h"

struct StairClassIdentity {
    int classNameId;
    SClass_ID superClass;
    Class_ID classId;
    int categoryId;
};

class StairClassDesc : public PluginClassDescriptor {
public:
    explicit StairClassDesc(const StairClassIdentity& id) : identity(id) {}

    int IsPublicClass() override { return 1; }
    const TCHAR* GetClassNameText() override { return LoadResText(identity.classNameId); }
    SClass_ID GetSuperClassCode() override { return identity.superClass; }
    Class_ID GetClassIdentifier() override { return identity.classId; }
    const TCHAR* GetCategoryText() override { return LoadResText(identity.categoryId); }

private:
    StairClassIdentity identity;
};

// The descriptor of a stair class: a new stair from its default constructor, and the class's
// reset back to its built-in creation defaults.
template <class Stair>
class StairObjectClassDesc : public StairClassDesc {
public:
    using StairClassDesc::StairClassDesc;
    void* CreateInstanceForHost(BOOL) override { return static_cast<Animatable*>(new Stair); }
    void ResetClassDefaults(BOOL) override { Stair::state.Reset(); }
};
