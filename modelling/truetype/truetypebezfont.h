// TrueTypeBezFont: the class of the TrueType outline-font loader, as the module's frame publishes it; its
// behaviour comes with the class itself.
#pragma once

#include "bezfontloader.h"
#include "classdesc.h"

inline constexpr Class_ID TrueTypeBezFontClassID(0x1800, 0);

class TrueTypeBezFont : public BezFontLoader {};

class TrueTypeBezFontClassDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL) override { return static_cast<BezFontLoader*>(new TrueTypeBezFont()); }
    const TCHAR* GetClassNameText() override;
    SClass_ID GetSuperClassCode() override { return FontLoaderSuperClass; }
    Class_ID GetClassIdentifier() override { return TrueTypeBezFontClassID; }
    const TCHAR* GetCategoryText() override;
};

extern TrueTypeBezFontClassDesc trueTypeBezFontDesc;
