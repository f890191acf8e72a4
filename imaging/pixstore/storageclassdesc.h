// The descriptor of one standard storage class: a literal class name, super-class 0xB10, class
// id (type code, 0), category "Bitmap Storage".
#pragma once

#include <cstdint>
#include <new>

#include "bitmapstorage.h"
#include "classdesc.h"
#include "superclass.h"

template <class Storage>
class StorageClassDesc : public PluginClassDescriptor {
public:
    StorageClassDesc(const TCHAR* className, uint32_t typeCode)
        : className_(className), typeCode_(typeCode)
    {
    }

    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL) override
    {
        return static_cast<BitmapStorage*>(new (std::nothrow) Storage);
    }
    const TCHAR* GetClassNameText() override { return className_; }
    SClass_ID GetSuperClassCode() override { return BitmapStorageSuperClass; }
    Class_ID GetClassIdentifier() override { return Class_ID(typeCode_, 0); }
    const TCHAR* GetCategoryText() override { return "Bitmap Storage"; }

private:
    const TCHAR* className_;
    uint32_t typeCode_;
};
