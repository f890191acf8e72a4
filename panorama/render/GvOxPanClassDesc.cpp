/*
 * Gives the host the one static utility object and the class's texts; a request for an instance
 * creates nothing.
 */
#include "GvOxPanClassDesc.h"

#include "GvOxPanUtility.h"
#include "PanoramaStrings.h"
#include "ResString.h"

GvOxPanClassDesc thePanClassDesc;
GvOxPanUtility thePanUtility;

void* GvOxPanClassDesc::CreateInstanceForHost(BOOL)
{
    // Cast to the base before it becomes void*, because the type is lost after that.
    return static_cast<UtilityPluginBase*>(&thePanUtility);
}

const TCHAR* GvOxPanClassDesc::GetClassNameText()
{
    // Static, so the returned text outlives the call.
    static ResString name(StringClassName);
    return name.Text();
}

SClass_ID GvOxPanClassDesc::GetSuperClassCode()
{
    return UtilitySuperClass;
}

const TCHAR* GvOxPanClassDesc::GetCategoryText()
{
    static ResString category(StringCategory);
    return category.Text();
}
