// A plain 16-bit RGBA storage and its descriptor, for testing the bitmap library without the
// pixstore module.
#pragma once

#include <vector>

#include "bitmapstorage.h"
#include "classdesc.h"

class TestStorage : public BitmapStorage {
public:
    int TopColourLevel() override { return 65535; }
    int TopAlphaLevel() override { return 65535; }
    int ReadGrey16(int, int, int, WORD*) override { return 0; }
    int WriteGrey16(int, int, int, const WORD*) override { return 0; }
    int ReadGammaPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int ReadStoredPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int WritePixels(int x, int y, int count, const BMM_Color_64* pixels) override;
    int ReadPalette(int, int, BMM_Color_48*) override { return 0; }
    int WritePalette(int first, int count, const BMM_Color_48* in) override;
    int AllocateStorage(const BitmapInfo* info, BitmapManager* manager, int openMode) override;
    int AddUser() override { return ++usageCount, 1; }
    int DropUser() override;
    int IsAllocated() override { return pixels_.empty() ? 0 : 1; }

    static int deleted;

private:
    bool Fits(int x, int y, int count) const;
    std::vector<BMM_Color_64> pixels_;
};

// A storage whose gamma reads differ from its stored values (red and green read at half), as with
// a gamma table that is not the identity: a filter that reads through the gamma table and writes
// back raw shifts every pixel it touches.
class CurvedStorage : public TestStorage {
public:
    int ReadGammaPixels(int x, int y, int count, BMM_Color_64* pixels) override;
};

// Publishes TestStorage as the storage class of one type code.
class TestStorageDescriptor : public PluginClassDescriptor {
public:
    explicit TestStorageDescriptor(int type) : type_(type) {}
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL) override
    {
        return static_cast<BitmapStorage*>(new TestStorage);
    }
    const TCHAR* GetClassNameText() override { return "Test storage"; }
    SClass_ID GetSuperClassCode() override { return BitmapStorageSuperClass; }
    Class_ID GetClassIdentifier() override { return Class_ID(static_cast<uint32_t>(type_), 0); }
    const TCHAR* GetCategoryText() override { return "Bitmap Storage"; }

private:
    int type_;
};
