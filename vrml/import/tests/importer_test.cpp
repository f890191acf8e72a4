// The importer's frame: descriptor, texts, options dialog and its lasting values.
#include <gtest/gtest.h>

#include "importer.h"
#include "importfixture.h"
#include "resource.h"
#include "pluginexports.h"

namespace {

// LibClassDesc must answer for any index. The one valid index is 0, and 1 and -1 both have to give
// null, so a range check on one side alone would fail here.
TEST(WorldReaderFrame, ExportsAndDescriptor)
{
    EXPECT_EQ(LibNumberClasses(), 1);
    EXPECT_EQ(LibVersion(), 0x09C40500u);
    EXPECT_EQ(LibClassDesc(0), &WorldReaderClassDesc);
    EXPECT_EQ(LibClassDesc(1), nullptr);
    EXPECT_EQ(LibClassDesc(-1), nullptr);
    EXPECT_EQ(WorldReaderClassDesc.GetSuperClassCode(), 0xA10u);
    EXPECT_EQ(WorldReaderClassDesc.GetClassIdentifier(), Class_ID(0x35DA0F0A, 0x10CE4AF8));
    EXPECT_STREQ(WorldReaderClassDesc.GetClassNameText(), "WorldReader");
    EXPECT_STREQ(WorldReaderClassDesc.GetCategoryText(), "");
}

TEST(WorldReaderFrame, ImporterTexts)
{
    // ExtensionCount and ExtensionText have to agree: indices 0 to 2 hold texts, while 3 and -1
    // give an empty string. EXPECT_STREQ tells null from "", so returning null out of range would
    // fail.
    WorldReaderImporter importer;
    EXPECT_EQ(importer.ExtensionCount(), 3);
    EXPECT_STREQ(importer.ExtensionText(0), "WRL");
    EXPECT_STREQ(importer.ExtensionText(1), "WRZ");
    EXPECT_STREQ(importer.ExtensionText(2), "WRL.GZ");
    EXPECT_STREQ(importer.ExtensionText(3), "");
    EXPECT_STREQ(importer.ExtensionText(-1), "");
    EXPECT_STREQ(importer.LongDescriptionText(), "VRML 1.0/VRML 2.0");
    EXPECT_STREQ(importer.ShortDescriptionText(), "VRML");
    EXPECT_EQ(importer.VersionNumber(), 10u);
}

class OptionsDialog : public ImportFixture {};

// ImportScene is called directly because the fixture's Import would overwrite the option globals
// set here. Those globals supply the boxes' first state and take the result after OK.
TEST_F(OptionsDialog, ShowsTheOptionsAndKeepsWhatOkStores)
{
    const std::string file = Write("box.wrl", "#VRML V1.0 ascii\nSeparator { }\n");
    ResetSceneOption = KvtCoordinatesOption = CreatePrimitivesOption = 1;
    std::vector<int> shown;
    headless::SetDialogDriver([&](HWND dialog) {
        EXPECT_EQ(headless::GetDialogTemplateId(dialog), IDD_IMPORT_OPTIONS);
        // The boxes are read before one is cleared, so shown holds what the dialog opened with.
        // Clearing just one box then tells a stored change (1 to 0) from an option left at 1.
        for (int id : {IDC_RESET_SCENE, IDC_KVT_COORDINATES, IDC_CREATE_PRIMITIVES})
            shown.push_back(IsDlgButtonChecked(dialog, id));
        CheckDlgButton(dialog, IDC_KVT_COORDINATES, BST_UNCHECKED);
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    WorldReaderImporter importer;
    ImportSceneInterface import(ip);
    EXPECT_EQ(importer.ImportScene(file.c_str(), &import, ip, FALSE), 1);
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(KvtCoordinatesOption, 0);
    EXPECT_EQ(ResetSceneOption, 1);
}

// A cancelled import also returns 1, so the return value can't tell it from a finished one. The
// proof lies in the scene and the options: reset is on, so an import that went ahead would have
// removed Keep.
TEST_F(OptionsDialog, CancelImportsNothingAndKeepsTheScene)
{
    ImportText("#VRML V1.0 ascii\nDEF Keep Separator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } "
               "IndexedFaceSet { coordIndex [0, 1, 2, -1] } }\n");
    ASSERT_NE(Node("Keep"), nullptr);
    const std::string file = Write("other.wrl", "#VRML V1.0 ascii\nDEF Other Separator { Info { } }\n");
    ResetSceneOption = 1;
    headless::SetDialogDriver([](HWND dialog) {
        CheckDlgButton(dialog, IDC_KVT_COORDINATES, BST_UNCHECKED);
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    // This has to follow ImportText, which sets the option to 0. The driver clears the box before
    // it cancels, so a dialog that stored its boxes anyway would leave 0 here.
    KvtCoordinatesOption = 1;
    WorldReaderImporter importer;
    ImportSceneInterface import(ip);
    EXPECT_EQ(importer.ImportScene(file.c_str(), &import, ip, FALSE), 1);
    EXPECT_NE(Node("Keep"), nullptr);
    EXPECT_EQ(KvtCoordinatesOption, 1);
}

// The file holds nothing but its header line, yet the import succeeds and the reset still clears
// Keep. The driver would count and confirm a dialog if one opened, so the count of 0 shows that
// none did.
TEST_F(OptionsDialog, SuppressedPromptsShowNoDialogAndStillReset)
{
    ImportText("#VRML V1.0 ascii\nDEF Keep Separator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } "
               "IndexedFaceSet { coordIndex [0, 1, 2, -1] } }\n");
    int dialogs = 0;
    headless::SetDialogDriver([&](HWND dialog) {
        ++dialogs;
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(Import(Write("empty.wrl", "#VRML V1.0 ascii\n"), true, 0, 1), 1);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(Node("Keep"), nullptr);
}

}  // namespace
