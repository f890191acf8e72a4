#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "headless.h"
#include "bitmapio.h"
#include "yuv.h"
#include "yuvio.h"

namespace {

std::string Text(const char* text)
{
    return text ? text : "(null)";
}

class YuvIOFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hInstance) {
            DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        }
    }
    void TearDown() override { headless::SetDialogDriver(nullptr); }
};

TEST_F(YuvIOFrame, ExportsDescribeTheModule)
{
    EXPECT_EQ(Text(LibDescription()), "YUV file I/O (Brontal)");
    EXPECT_EQ(LibVersion(), 0x09C40500u);
    EXPECT_EQ(LibNumberClasses(), 1);
    EXPECT_EQ(LibClassDesc(1), nullptr);
    EXPECT_EQ(LibClassDesc(-1), nullptr);
}

TEST_F(YuvIOFrame, DescriptorPublishesTheFilter)
{
    PluginClassDescriptor* d = LibClassDesc(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d->GetClassNameText()), "YUV");
    EXPECT_EQ(Text(d->GetCategoryText()), "Bitmap I/O");
    EXPECT_EQ(d->GetSuperClassCode(), 0xB30u);
    EXPECT_EQ(d->GetClassIdentifier(), Class_ID(7, 0));
    EXPECT_EQ(d->IsPublicClass(), 1);
    EXPECT_EQ(d->BeginCustomCreation(nullptr), 0);
    EXPECT_EQ(d->EndCustomCreation(nullptr), 0);
    EXPECT_EQ(d->MayCreate(nullptr), 1);
    EXPECT_EQ(d->HasClassOptions(), 0);
    EXPECT_EQ(d->ExtraCommandCount(), 0);
    EXPECT_EQ(d->RunExtraCommand(0), 0);
    EXPECT_EQ(d->ExtraQuery(0, 0, 0), 0u);

    std::unique_ptr<BitmapIO> io(static_cast<BitmapIO*>(d->CreateInstanceForHost(TRUE)));
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->ExtensionCount(), 1);
    EXPECT_EQ(Text(io->ExtensionText(0)), "yuv");
    EXPECT_EQ(Text(io->ExtensionText(3)), "yuv");
    EXPECT_EQ(Text(io->LongDescriptionText()), "YUV Image File");
    EXPECT_EQ(Text(io->ShortDescriptionText()), "YUV");
    EXPECT_EQ(io->VersionNumber(), 100u);
    EXPECT_EQ(io->CapabilityBits(), 0x40000005);
    EXPECT_EQ(io->ConfigBlockSize(), 0u);
    char block[4] = {1, 2, 3, 4};
    EXPECT_EQ(io->ReadConfigBlock(block), TRUE);
    EXPECT_EQ(io->WriteConfigBlock(block), TRUE);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(io->EndOutput(FALSE), 1);
    EXPECT_EQ(Text(io->AuthorText()), "Brontal Imaging");
    EXPECT_EQ(Text(io->NoticeText()), "Copyright 1996, Brontal");
}

TEST_F(YuvIOFrame, DialogsEndWithTheirButtons)
{
    YuvIO filter;
    int templateId = 0;
    std::string author;
    headless::SetDialogDriver([&](HWND dialog) {
        templateId = headless::GetDialogTemplateId(dialog);
        char text[64] = {};
        GetDlgItemText(dialog, 1101, text, sizeof text);
        author = text;
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    filter.OpenAboutBox(nullptr);
    EXPECT_EQ(templateId, 101);
    EXPECT_EQ(author, "Brontal Imaging");
    EXPECT_EQ(filter.OpenControlDialog(nullptr), TRUE);
    EXPECT_EQ(templateId, 102);

    headless::SetDialogDriver([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(filter.OpenControlDialog(nullptr), FALSE);
}

TEST_F(YuvIOFrame, RefusesASecondAttachAndForgetsItsHandleOnDetach)
{
    HINSTANCE self = GetModuleHandle(nullptr);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_ATTACH, nullptr), FALSE);
    EXPECT_EQ(DllMain(self, DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(LibDescription(), nullptr);
    EXPECT_EQ(LibClassDesc(0)->GetClassNameText(), nullptr);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(Text(LibDescription()), "YUV file I/O (Brontal)");
}

}  // namespace
