#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "customcontrols.h"
#include "headless.h"
#include "bitmapio.h"
#include "wsd.h"
#include "wsdio.h"

namespace {

std::string Text(const char* text)
{
    return text ? text : "(null)";
}

class WsdIOFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hInstance) {
            DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        }
    }
    void TearDown() override { headless::SetDialogDriver(nullptr); }
};

TEST_F(WsdIOFrame, ExportsDescribeTheModule)
{
    EXPECT_EQ(Text(LibDescription()), "WSD image I/O (Brontal)");
    EXPECT_EQ(LibVersion(), 0x09C40500u);
    EXPECT_EQ(LibNumberClasses(), 1);
    EXPECT_EQ(LibClassDesc(1), nullptr);
    EXPECT_EQ(LibClassDesc(-1), nullptr);
}

TEST_F(WsdIOFrame, DescriptorPublishesTheFilter)
{
    PluginClassDescriptor* d = LibClassDesc(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d->GetClassNameText()), "WSD");
    EXPECT_EQ(Text(d->GetCategoryText()), "Bitmap I/O");
    EXPECT_EQ(d->GetSuperClassCode(), 0xB30u);
    EXPECT_EQ(d->GetClassIdentifier(), Class_ID(9, 0));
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
    EXPECT_EQ(io->ExtensionCount(), 0);
    EXPECT_EQ(Text(io->ExtensionText(0)), "");
    EXPECT_EQ(Text(io->ExtensionText(2)), "");
    EXPECT_EQ(Text(io->LongDescriptionText()), "Accom WSD Digital Recorder");
    EXPECT_EQ(Text(io->ShortDescriptionText()), "Accom WSD");
    EXPECT_EQ(io->VersionNumber(), 201u);
    EXPECT_EQ(static_cast<unsigned>(io->CapabilityBits()), 0xE000086Bu);
    EXPECT_EQ(io->ConfigBlockSize(), 280u);
    EXPECT_EQ(Text(io->AuthorText()), "Brontal Imaging");
    EXPECT_EQ(Text(io->NoticeText()), "Copyright 1996, Brontal");
}

TEST_F(WsdIOFrame, DialogsEndWithTheirButtons)
{
    WsdIO filter;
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

TEST_F(WsdIOFrame, RefusesASecondAttachAndForgetsItsHandleOnDetach)
{
    HINSTANCE self = GetModuleHandle(nullptr);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_ATTACH, nullptr), FALSE);
    EXPECT_EQ(DllMain(self, DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(LibDescription(), nullptr);
    EXPECT_EQ(LibClassDesc(0)->GetClassNameText(), nullptr);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(Text(LibDescription()), "WSD image I/O (Brontal)");
}

TEST_F(WsdIOFrame, InitialisesTheCustomControlsOnFirstAttachOnly)
{
    HINSTANCE self = GetModuleHandle(nullptr);
    DllMain(self, DLL_PROCESS_DETACH, nullptr);
    controlsInit = FALSE;
    const int before = CustomControlsInitCount();
    EXPECT_EQ(DllMain(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(CustomControlsInitCount(), before + 1);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_ATTACH, nullptr), FALSE);
    DllMain(self, DLL_PROCESS_DETACH, nullptr);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(CustomControlsInitCount(), before + 1);
}

}  // namespace
