// WipeFilter: the wipe transition filter, and its descriptor.
#pragma once

#include "classdesc.h"
#include "imagefilter.h"

class WipeFilter : public ImageFilter {
public:
    const char* DescriptionText() override;
    const char* AuthorText() override;
    const char* NoticeText() override;
    unsigned int VersionNumber() override { return 100; }
    int CapabilityBits() override { return IMGFLT_CONTROL | IMGFLT_FILTER | IMGFLT_COMPOSITOR; }
    void OpenAboutBox(HWND parent) override;
    BOOL OpenControlDialog(HWND parent) override;
    // The wipe itself comes with the transition.
    BOOL RenderFilter(HWND window) override;
    DWORD ConfigBlockSize() override { return 16; }
};

class WipeFilterClassDescriptor : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL loading) override;
    const TCHAR* GetClassNameText() override;
    SClass_ID GetSuperClassCode() override { return ImageFilterSuperClass; }
    Class_ID GetClassIdentifier() override { return Class_ID(0xA4655434, 0); }
    const TCHAR* GetCategoryText() override;
};

extern WipeFilterClassDescriptor WipeFilterClassDesc;
