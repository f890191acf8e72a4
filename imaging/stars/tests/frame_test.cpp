#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "customcontrols.h"
#include "headless.h"
#include "imagefilter.h"
#include "stars.h"
#include "starsfilter.h"

namespace {

std::string Text(const char* text)
{
    return text ? text : "(null)";
}

class StarsFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hInstance) {
            DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        }
    }
    void TearDown() override { headless::SetDialogDriver(nullptr); }
};

TEST_F(StarsFrame, ExportsDescribeTheModule)
{
    EXPECT_EQ(Text(LibDescription()), "Stars image filter (Brontal)");
    EXPECT_EQ(LibVersion(), 0x09C40500u);
    EXPECT_EQ(LibNumberClasses(), 1);
    EXPECT_EQ(LibClassDesc(1), nullptr);
    EXPECT_EQ(LibClassDesc(-1), nullptr);
}

TEST_F(StarsFrame, DescriptorPublishesTheFilter)
{
    PluginClassDescriptor* d = LibClassDesc(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d->GetClassNameText()), "Stars");
    EXPECT_EQ(Text(d->GetCategoryText()), "Image Filter");
    EXPECT_EQ(d->GetSuperClassCode(), 0xE00u);
    EXPECT_EQ(d->GetClassIdentifier(), Class_ID(0x97621334, 0x652136F2));
    EXPECT_EQ(d->IsPublicClass(), 1);
    EXPECT_EQ(d->BeginCustomCreation(nullptr), 0);
    EXPECT_EQ(d->EndCustomCreation(nullptr), 0);
    EXPECT_EQ(d->MayCreate(nullptr), 1);
    EXPECT_EQ(d->HasClassOptions(), 0);
    EXPECT_EQ(d->ExtraCommandCount(), 0);
    EXPECT_EQ(d->RunExtraCommand(0), 0);
    EXPECT_EQ(d->ExtraQuery(0, 0, 0), 0u);

    std::unique_ptr<ImageFilter> filter(static_cast<ImageFilter*>(d->CreateInstanceForHost(TRUE)));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(Text(filter->DescriptionText()), "Starfield");
    EXPECT_EQ(filter->VersionNumber(), 100u);
    EXPECT_EQ(filter->CapabilityBits(), 6);
    EXPECT_EQ(filter->ConfigBlockSize(), 560u);
    EXPECT_EQ(Text(filter->AuthorText()), "Brontal Imaging");
    EXPECT_EQ(Text(filter->NoticeText()), "Copyright 1996, Brontal");
}

TEST_F(StarsFrame, DialogsEndWithTheirButtons)
{
    StarsFilter filter;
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
    const int controlsBefore = CustomControlsInitCount();
    EXPECT_EQ(filter.OpenControlDialog(nullptr), TRUE);
    EXPECT_EQ(templateId, 102);
    EXPECT_EQ(CustomControlsInitCount(), controlsBefore + 1);  // each time it opens

    headless::SetDialogDriver([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(filter.OpenControlDialog(nullptr), FALSE);
}

TEST_F(StarsFrame, RefusesASecondAttachAndForgetsItsHandleOnDetach)
{
    HINSTANCE self = GetModuleHandle(nullptr);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_ATTACH, nullptr), FALSE);
    EXPECT_EQ(DllMain(self, DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(LibDescription(), nullptr);
    EXPECT_EQ(LibClassDesc(0)->GetClassNameText(), nullptr);
    EXPECT_EQ(DllMain(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(Text(LibDescription()), "Stars image filter (Brontal)");
}

}  // namespace
