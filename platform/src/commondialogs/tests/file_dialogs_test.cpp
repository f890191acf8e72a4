/*
 * Drives the open and save dialogs through a scripted user and checks what the caller gets back. A
 * test installs a driver, builds a request that points at the fixture's buffer and calls the
 * dialog function. It then compares the buffer, the extended error, and the recorded dialogs and
 * message boxes. Drivers and records are shared by the whole process, so the fixture clears the
 * records before a test and removes the drivers after it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "commdlg.h"
#include "headless.h"
#include "windows.h"

namespace {

// A folder of its own under /tmp with one existing file, "old.bmp".
class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/filedialogsXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::FILE* file = std::fopen((folder_ + "/old.bmp").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        headless::ClearFileDialogs();
        headless::ClearMessageBoxes();
    }
    void TearDown() override
    {
        // The drivers outlive the test body unless removed here, and some of them capture its
        // locals by reference.
        headless::SetDialogDriver(nullptr);
        headless::SetMessageBoxDriver(nullptr);
        // rmdir takes only an empty folder, so the file has to go first.
        std::remove((folder_ + "/old.bmp").c_str());
        rmdir(folder_.c_str());
    }
    // A user who types each name in turn and presses OK, then gives up.
    void Type(std::vector<std::string> names)
    {
        // The names are captured by value because the driver runs after Type has returned.
        headless::SetDialogDriver([names](HWND dialog) {
            for (const auto& name : names) {
                SetDlgItemText(dialog, headless::FileDialogNameEdit, name.c_str());
                SendMessage(dialog, WM_COMMAND, IDOK, 0);
                // A dialog that is still visible after OK has refused the name, so the next one is
                // tried.
                if (!IsWindowVisible(dialog))
                    return;
            }
            // Reached when no name was accepted; cancelling ends the dialog, so the call under
            // test returns FALSE.
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
    }
    // The request points into buffer_ and folder_, so it must not outlive the fixture. A name
    // chosen by an earlier call in the same test stays in buffer_ and becomes the next initial
    // name.
    OPENFILENAME Request(DWORD flags)
    {
        OPENFILENAME request{};
        request.lStructSize = sizeof(request);
        request.lpstrFile = buffer_;
        request.nMaxFile = sizeof(buffer_);
        // Pairs of label and pattern, each string ended by a null; the literal's own terminator
        // adds the second null that ends the list.
        request.lpstrFilter = "Bitmaps (*.bmp)\0*.bmp\0All files\0*.*\0";
        request.lpstrDefExt = "bmp";
        request.lpstrTitle = "Output";
        request.lpstrInitialDir = folder_.c_str();
        request.Flags = flags;
        return request;
    }
    std::string folder_;
    char buffer_[260] = "start.bmp";
};

}  // namespace

TEST_F(FileDialogs, TheDriverSeesTheInitialNameAndChoosesAnother)
{
    std::string seen;
    int templateId = 0;
    headless::SetDialogDriver([&](HWND dialog) {
        char text[260] = {};
        GetDlgItemText(dialog, headless::FileDialogNameEdit, text, sizeof(text));
        seen = text;
        templateId = headless::GetDialogTemplateId(dialog);
        SetDlgItemText(dialog, headless::FileDialogNameEdit, "pano");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    OPENFILENAME request = Request(OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
    ASSERT_TRUE(GetSaveFileName(&request));
    EXPECT_EQ(seen, "start.bmp");
    EXPECT_EQ(templateId, headless::SaveFileDialogTemplateId);
    std::string chosen = folder_ + "\\pano.bmp";
    EXPECT_EQ(std::string(buffer_), chosen)
        << "inside the initial folder, with the default extension";
    // Both offsets count characters from the start of the path. The folder has 22, so "pano.bmp"
    // begins at 23; the whole path has 31, so "bmp" begins at 28.
    EXPECT_EQ(request.nFileOffset, folder_.size() + 1);
    EXPECT_EQ(request.nFileExtension, chosen.size() - 3);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    auto records = headless::FileDialogs();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].save);
    EXPECT_EQ(records[0].title, "Output");
    EXPECT_EQ(records[0].filter, "Bitmaps (*.bmp)|*.bmp|All files|*.*");
    EXPECT_EQ(records[0].initialFolder, folder_);
    EXPECT_EQ(records[0].chosen, chosen);
}

TEST_F(FileDialogs, NamesTheDialogRefusesKeepItOpen)
{
    struct Row {
        const char* what;
        DWORD flags;
        std::vector<std::string> typed;
        int messageBoxes;
        bool chosen;
    };
    std::string missingFolder = folder_ + "/none/pano.bmp";
    std::string old = folder_ + "/old.bmp";
    // A refusal that is explained to the user costs one message box, and the empty name is refused
    // without one. In the third row only the first name raises a box. No message box driver is set
    // during the loop, so the replace question is not answered with yes.
    const Row rows[] = {
        {"a missing folder", OFN_PATHMUSTEXIST, {missingFolder}, 1, false},
        {"a missing folder, not checked", 0, {missingFolder}, 0, true},
        {"then a good name", OFN_PATHMUSTEXIST, {missingFolder, "good"}, 1, true},
        {"an existing file, replace refused", OFN_OVERWRITEPROMPT, {old}, 1, false},
        {"an empty name", 0, {""}, 0, false},
    };
    for (const Row& row : rows) {
        headless::ClearMessageBoxes();
        Type(row.typed);
        OPENFILENAME request = Request(row.flags);
        EXPECT_EQ(GetSaveFileName(&request) != FALSE, row.chosen) << row.what;
        EXPECT_EQ(static_cast<int>(headless::MessageBoxes().size()), row.messageBoxes) << row.what;
        EXPECT_EQ(CommDlgExtendedError(), 0u) << row.what;
    }
    headless::SetMessageBoxDriver([](const headless::MessageBoxRecord&) { return IDYES; });
    Type({old});
    OPENFILENAME request = Request(OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(GetSaveFileName(&request)) << "replacing allowed";
}

TEST_F(FileDialogs, OpenWantsAnExistingFile)
{
    // The first name is refused with one message box; the second exists once the default extension
    // makes it "old.bmp".
    Type({"missing.bmp", "old"});
    OPENFILENAME request = Request(OFN_FILEMUSTEXIST);
    ASSERT_TRUE(GetOpenFileName(&request));
    EXPECT_EQ(std::string(buffer_), folder_ + "\\old.bmp");
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::FileDialogs().back().save, false);
}

TEST_F(FileDialogs, NobodyAnsweringChoosesNothing)
{
    // No driver is installed here, so the dialog ends like a cancelled one: FALSE, the buffer
    // untouched and no extended error.
    OPENFILENAME request = Request(0);
    EXPECT_FALSE(GetSaveFileName(&request));
    EXPECT_STREQ(buffer_, "start.bmp");
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(headless::FileDialogs().back().chosen, "");
}

TEST_F(FileDialogs, ABufferTooSmallOrABadRequestFails)
{
    Type({"a-rather-long-name"});
    OPENFILENAME request = Request(0);
    // Twelve bytes hold "start.bmp" but not the chosen path.
    request.nMaxFile = 12;
    EXPECT_FALSE(GetSaveFileName(&request));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    // On this error the first two bytes of the buffer carry the size needed, low byte first. Here
    // that is 22 for the folder, 1 for the separator, 22 for the name and 1 for the terminator:
    // 46.
    unsigned needed =
        static_cast<unsigned char>(buffer_[0]) | static_cast<unsigned char>(buffer_[1]) << 8;
    EXPECT_EQ(needed, folder_.size() + 1 + std::strlen("a-rather-long-name.bmp") + 1);

    OPENFILENAME bad = Request(0);
    bad.lStructSize = 8;
    EXPECT_FALSE(GetSaveFileName(&bad));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    EXPECT_FALSE(GetOpenFileName(nullptr));
}
