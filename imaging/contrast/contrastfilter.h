// ContrastFilter: the contrast and brightness filter, and its descriptor.
#pragma once

#include "classdesc.h"
#include "imagefilter.h"

class ContrastFilter : public ImageFilter {
public:
    const char* DescriptionText() override;
    const char* AuthorText() override;
    const char* NoticeText() override;
    unsigned int VersionNumber() override { return 100; }
    int CapabilityBits() override { return IMGFLT_CONTROL | IMGFLT_FILTER; }
    void OpenAboutBox(HWND parent) override;
    BOOL OpenControlDialog(HWND parent) override;
    // The filtering itself comes with the lookup table.
    BOOL RenderFilter(HWND window) override;
    DWORD ConfigBlockSize() override { return 16; }
};

class ContrastFilterClassDescriptor : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL loading) override;
    const TCHAR* GetClassNameText() override;
    SClass_ID GetSuperClassCode() override { return ImageFilterSuperClass; }
    Class_ID GetClassIdentifier() override { return Class_ID(0x46554472, 0); }
    const TCHAR* GetCategoryText() override;
};

extern ContrastFilterClassDescriptor ContrastFilterClassDesc;
