// StarsFilter: the starfield image filter, and its descriptor.
#pragma once

#include "classdesc.h"
#include "imagefilter.h"

class StarsFilter : public ImageFilter {
public:
    const char* DescriptionText() override;
    const char* AuthorText() override;
    const char* NoticeText() override;
    unsigned int VersionNumber() override { return 100; }
    int CapabilityBits() override { return IMGFLT_CONTROL | IMGFLT_FILTER; }
    void OpenAboutBox(HWND parent) override;
    BOOL OpenControlDialog(HWND parent) override;
    // The starfield itself is drawn by the render that comes with the star tables.
    BOOL RenderFilter(HWND window) override;
    DWORD ConfigBlockSize() override { return 560; }
};

class StarsFilterClassDescriptor : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL loading) override;
    const TCHAR* GetClassNameText() override;
    SClass_ID GetSuperClassCode() override { return ImageFilterSuperClass; }
    Class_ID GetClassIdentifier() override { return Class_ID(0x97621334, 0x652136F2); }
    const TCHAR* GetCategoryText() override;
};

extern StarsFilterClassDescriptor StarsFilterClassDesc;
