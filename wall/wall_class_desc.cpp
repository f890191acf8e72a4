/*
 * Creates wall objects for the host and supplies their class ids and texts. A reset works on
 * globals shared with the wall's creation and editing code, not on the descriptor.
 */
#include "wall_class_desc.h"

#include <new>

#include "interface.h"
#include "talvuwall.h"
#include "wall_editing.h"
#include "wall_object.h"

WallClassDescriptor WallClassDesc;

void* WallClassDescriptor::CreateInstanceForHost(BOOL) {
    // The cast comes before the conversion to void*, so the host gets the address of the
    // GeomObject part. A failed allocation comes back as null.
    return static_cast<GeomObject*>(new (std::nothrow) WallObject);
}

const TCHAR* WallClassDescriptor::GetClassNameText() {
    return LoadResText(3);
}

SClass_ID WallClassDescriptor::GetSuperClassCode() {
    return GeomObjectSuperClass;
}

Class_ID WallClassDescriptor::GetClassIdentifier() {
    return WallClassID;
}

const TCHAR* WallClassDescriptor::GetCategoryText() {
    return LoadResText(2);
}

void WallClassDescriptor::ResetClassDefaults(BOOL) {
    wallCreationDefaults = WallCreationDefaults();
    wallEditing.keyboardEntryInProgress = 0;
    // Only forgotten: the node belongs to the scene.
    wallEditing.gridNode = nullptr;
}

int WallClassDescriptor::RunExtraCommand(int) {
    Interface* ip = GetCOREInterface();
    ip->ForceFullRedraw(1);
    ip->RedrawViewports(ip->CurrentTime(), 8, nullptr);
    return 0;
}
