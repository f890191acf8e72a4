#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bitmapstorage.h"
#include "pixstore.h"

namespace {

std::string Text(const char* text)
{
    return text ? text : "(null)";
}

struct ClassRow {
    const char* className;
    int topColour;
};

const ClassRow classTable[] = {
    {"Standard 1-bit", 1},           {"Standard 8-bit Paletted", 255},
    {"Standard 8-bit Grayscale", 255}, {"Standard 16-bit Grayscale", 65535},
    {"Standard 16-bit", 31},         {"Standard 32-bit", 255},
    {"Standard 64-bit Storage", 65535},
};

class PixstoreFrame : public ::testing::Test {
protected:
    void SetUp() override { DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr); }
};

TEST_F(PixstoreFrame, ExportsDescribeTheModule)
{
    EXPECT_EQ(Text(LibDescription()), "Standard bitmap storages (Brontal)");
    EXPECT_EQ(LibVersion(), 0x09C40500u);
    EXPECT_EQ(LibNumberClasses(), 7);
    EXPECT_EQ(LibClassDesc(7), nullptr);
    EXPECT_EQ(LibClassDesc(-1), nullptr);
}

TEST_F(PixstoreFrame, PublishesTheSevenStoragesInTypeOrder)
{
    for (int i = 0; i < 7; ++i) {
        PluginClassDescriptor* d = LibClassDesc(i);
        ASSERT_NE(d, nullptr) << i;
        EXPECT_EQ(Text(d->GetClassNameText()), classTable[i].className) << i;
        EXPECT_EQ(Text(d->GetCategoryText()), "Bitmap Storage") << i;
        EXPECT_EQ(d->GetSuperClassCode(), 0xB10u) << i;
        EXPECT_EQ(d->GetClassIdentifier(), Class_ID(i + 1, 0)) << i;
        EXPECT_EQ(d->IsPublicClass(), 1);
        EXPECT_EQ(d->BeginCustomCreation(nullptr), 0);
        EXPECT_EQ(d->EndCustomCreation(nullptr), 0);
        EXPECT_EQ(d->MayCreate(nullptr), 1);
        EXPECT_EQ(d->HasClassOptions(), 0);
        EXPECT_EQ(d->ExtraCommandCount(), 0);
        EXPECT_EQ(d->RunExtraCommand(0), 0);
        EXPECT_EQ(d->ExtraQuery(0, 0, 0), 0u);

        std::unique_ptr<BitmapStorage> storage(static_cast<BitmapStorage*>(d->CreateInstanceForHost(FALSE)));
        ASSERT_NE(storage, nullptr);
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
    EXPECT_EQ(hInstance, self);
    EXPECT_EQ(Text(LibDescription()), "Standard bitmap storages (Brontal)");
}

}  // namespace
