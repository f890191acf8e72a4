/*
 * Calls the module's exported functions directly, without a loader, and checks what they publish.
 * Each class index from 0 to 6 must give a descriptor, and the storage made from it must report
 * the top colour level of its row in classTable.
 */
#include <gtest/gtest.h>

#include <memory>

#include "bitmapstorage.h"
#include "moduleframe.h"
#include "pixstore.h"

namespace {

const ModuleEntryPoints module{DllMain, LibDescription, LibNumberClasses, LibClassDesc, LibVersion};

struct ClassRow {
    const char* className;
    int topColour;
};

const ClassRow classTable[] = {
    {"Standard 1-bit", 1},
    {"Standard 8-bit Paletted", 255},
    {"Standard 8-bit Grayscale", 255},
    {"Standard 16-bit Grayscale", 65535},
    {"Standard 16-bit", 31},
    {"Standard 32-bit", 255},
    {"Standard 64-bit Storage", 65535},
};

class PixstoreFrame : public ::testing::Test {
protected:
    // Stands in for the loader, which would send the attach call before asking for classes.
    void SetUp() override { DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr); }
};

TEST_F(PixstoreFrame, ExportsDescribeTheModule)
{
    ExpectExports(module, "Standard bitmap storages (Brontal)", 7);
}

TEST_F(PixstoreFrame, PublishesTheSevenStoragesInTypeOrder)
{
    for (int i = 0; i < 7; ++i) {
        PluginClassDescriptor* d = LibClassDesc(i);
        ASSERT_NE(d, nullptr) << i;
        // Class IDs start at 1, so row 0 is Class_ID(1, 0); reordering classTable breaks this
        // link.
        ExpectDescriptor(d, {classTable[i].className, "Bitmap Storage", 0xB10, Class_ID(i + 1, 0)});

        std::unique_ptr<BitmapStorage> storage(
            static_cast<BitmapStorage*>(d->CreateInstanceForHost(FALSE)));
        ASSERT_NE(storage, nullptr);
        // A new storage holds no pixels until AllocateStorage, yet already knows its levels.
        EXPECT_EQ(storage->IsAllocated(), 0);
        EXPECT_EQ(storage->TopColourLevel(), classTable[i].topColour) << i;
    }
}

TEST_F(PixstoreFrame, KeepsTheHandleOfEveryCall)
{
    HINSTANCE self = GetModuleHandle(nullptr);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_DETACH, nullptr), TRUE);
    // The detach call must not clear the handle.
    EXPECT_EQ(hInstance, self);
    EXPECT_EQ(FrameText(LibDescription()), "Standard bitmap storages (Brontal)");
}

}  // namespace
