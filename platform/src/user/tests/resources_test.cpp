/*
 * Checks that strings, bitmaps, icons, cursors, menus and version data built into a module can be
 * found and read through the Win32 calls. The main program's resources are reached with a null or
 * own module handle and the ids of the fixture header, while a second module is loaded or opened
 * by its path in TEST_MODULE. Besides the contents, the tests fix the edges: truncation, unknown
 * ids, handles used after their release, and which loaded objects the caller may delete.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixture/resource.h"
#include "windows.h"

namespace {

TEST(LoadString, CopiesWithTheTruncationRule)
{
    // The size counts the terminator and the result does not: "Stairs" fits in 7 and returns 6,
    // while a size of 6 leaves room for "Stair" and returns 5. A size of 1 holds the terminator
    // alone.
    struct Case {
        UINT id;
        int size;
        int result;
        const char* text;
    } cases[] = {
        {IDS_SHORT, 64, 6, "Stairs"},
        {IDS_SHORT, 7, 6, "Stairs"},
        {IDS_SHORT, 6, 5, "Stair"},
        {IDS_SHORT, 2, 1, "S"},
        {IDS_SHORT, 1, 0, ""},
        {IDS_LONG, 17, 16, "A string that is"},
        {IDS_QUOTED, 64, 13, "Say \"hi\"\tnow\n"},
        {IDS_DERIVED, 64, 10, "derived id"},
        {IDS_EMPTY_GAP, 64, 0, ""},
    };
    for (const auto& c : cases) {
        char buffer[80];
        // The filler makes a write beyond the given size visible. The largest size is 64, so
        // buffer[c.size] stays inside the 80 bytes.
        std::memset(buffer, 'x', sizeof(buffer));
        EXPECT_EQ(LoadString(nullptr, c.id, buffer, c.size), c.result) << c.id << " " << c.size;
        EXPECT_STREQ(buffer, c.text) << c.id << " " << c.size;
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer";
    }
    EXPECT_EQ(LoadString(GetModuleHandle(nullptr), IDS_SHORT, nullptr, 10), 0);
}

TEST(LoadString, SizeZeroGivesAPointerToTheString)
{
    const char* text = nullptr;
    // With size 0 the buffer argument is taken as the address of a pointer, which receives the
    // place of the text itself; nothing is copied.
    EXPECT_EQ(LoadString(nullptr, IDS_LONG, reinterpret_cast<LPSTR>(&text), 0), 47);
    ASSERT_NE(text, nullptr);
    // The string is built from pointer and length, so the test does not count on a terminator
    // after the text.
    EXPECT_EQ(std::string(text, 47), "A string that is longer than sixteen characters");
}

TEST(LoadString, EachModuleHasItsOwnTable)
{
    HMODULE module = LoadLibrary(TEST_MODULE);
    ASSERT_NE(module, nullptr);
    char buffer[64];
    // The same id gives different answers by module: 1 exists in the loaded module and not in the
    // main program, and IDS_SHORT the other way round.
    EXPECT_EQ(LoadString(module, 1, buffer, sizeof(buffer)), 18);
    EXPECT_STREQ(buffer, "test module string");
    EXPECT_EQ(LoadString(module, IDS_SHORT, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(LoadString(nullptr, 1, buffer, sizeof(buffer)), 0);
    EXPECT_TRUE(FreeLibrary(module));
    // The handle is stale after FreeLibrary, so the lookup must fail with an error code instead of
    // reading the old table.
    EXPECT_EQ(LoadString(module, 1, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(Resources, BitmapsIconsAndCursors)
{
    HRSRC bitmap = FindResource(nullptr, MAKEINTRESOURCE(IDB_SWATCH), RT_BITMAP);
    ASSERT_NE(bitmap, nullptr);
    // The file header is gone; the data begin with the BITMAPINFOHEADER size.
    ASSERT_EQ(SizeofResource(nullptr, bitmap), 56u);
    auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, bitmap)));
    // The header's first field is its own size, 40, whose low byte comes first. The other 16 of
    // the 56 bytes follow the header.
    EXPECT_EQ(data[0], 40);
    // "#400" is the text form of the integer id 400 and must lead to the same entry. The next
    // check shows that the type is part of the key.
    EXPECT_EQ(FindResource(nullptr, "#400", RT_BITMAP), bitmap);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(IDB_SWATCH), RT_ICON), nullptr);
    int notAResource = 0;
    // A pointer that no lookup returned must be recognised as foreign and answered with 0 or null.
    EXPECT_EQ(SizeofResource(nullptr, reinterpret_cast<HRSRC>(&notAResource)), 0u);
    EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(&notAResource)), nullptr);

    HBITMAP swatch = LoadBitmap(nullptr, MAKEINTRESOURCE(IDB_SWATCH));
    EXPECT_NE(swatch, nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(999)), nullptr);
    // The caller owns a loaded bitmap: the first delete succeeds, and the second finds the handle
    // already gone.
    EXPECT_TRUE(DeleteObject(swatch));
    EXPECT_FALSE(DeleteObject(swatch));
    HICON icon = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDI_MARK));
    EXPECT_NE(icon, nullptr);
    // Icons are shared: loading one again returns the same handle, and DeleteObject refuses it
    // further down, so other holders keep a valid icon.
    EXPECT_EQ(LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDI_MARK)), icon);
    EXPECT_NE(LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDC_HAND_CURSOR)), nullptr);
    // The predefined cursors and icons belong to the null instance; asking the program's own
    // module for IDC_ARROW fails.
    EXPECT_NE(LoadCursor(nullptr, IDC_ARROW), nullptr);
    EXPECT_NE(LoadIcon(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_EQ(LoadCursor(GetModuleHandle(nullptr), IDC_ARROW), nullptr);
    EXPECT_FALSE(DeleteObject(icon));
    EXPECT_EQ(LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDI_MARK)), icon);
}

TEST(Menus, LoadedFromTheMenuResource)
{
    HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(IDR_MAIN));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(ID_FILE_OPEN));
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    // Looking up by command searches the submenus too, so an item of a popup can be reached from
    // the menu bar.
    EXPECT_EQ(GetMenuState(menu, ID_FILE_EXIT, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(menu, ID_VIEW_GRID, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    // For an item that opens a popup, the high byte of the state holds the number of entries: 3 <<
    // 8 is 0x300, combined with MF_POPUP.
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), (3u << 8) | MF_POPUP);
    char text[32];
    EXPECT_EQ(GetMenuString(menu, 1, text, sizeof(text), MF_BYPOSITION), 5);
    EXPECT_STREQ(text, "&View");
    EXPECT_EQ(GetMenuString(menu, ID_FILE_OPEN, text, sizeof(text), MF_BYCOMMAND), 8);
    EXPECT_STREQ(text, "&Open...");

    // Returns the state before the change, hence MF_CHECKED although the mark is being removed.
    // EnableMenuItem below answers in the same way.
    EXPECT_EQ(CheckMenuItem(menu, ID_VIEW_GRID, MF_BYCOMMAND | MF_UNCHECKED),
              static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu, ID_VIEW_GRID, MF_BYCOMMAND), 0u);
    EXPECT_EQ(EnableMenuItem(menu, ID_FILE_EXIT, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(menu, 9999, MF_BYCOMMAND), static_cast<DWORD>(-1));
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(DestroyMenu(menu));
    // Destroying the menu destroyed its submenu as well, so the handle taken earlier is no longer
    // valid.
    EXPECT_EQ(GetMenuItemCount(file), -1);

    HMENU extended = LoadMenu(nullptr, "extra");
    ASSERT_NE(extended, nullptr);
    HMENU help = GetSubMenu(extended, 0);
    EXPECT_EQ(GetMenuItemID(help, 0), static_cast<UINT>(ID_HELP_ABOUT));
    EXPECT_EQ(GetMenuState(help, 0, MF_BYPOSITION), static_cast<UINT>(MFS_CHECKED));
    EXPECT_EQ(GetMenuState(help, 1, MF_BYPOSITION), static_cast<UINT>(MFT_SEPARATOR));
    EXPECT_TRUE(DestroyMenu(extended));
    EXPECT_EQ(LoadMenu(nullptr, "missing"), nullptr);
}

// A null text marks a query that must find nothing.
struct VersionCase {
    const char* query;
    const char* text;
};

TEST(VersionInfo, ReadsTheModulesVersionResource)
{
    // Starts at 1 so that the call can be seen to set it to 0.
    DWORD handle = 1;
    DWORD size = GetFileVersionInfoSize(TEST_MODULE, &handle);
    ASSERT_GT(size, 0u);
    EXPECT_EQ(handle, 0u);
    std::string block(size, '\0');
    // One byte less than the reported size must fail instead of giving a cut block.
    EXPECT_FALSE(GetFileVersionInfo(TEST_MODULE, 0, size - 1, block.data()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    ASSERT_TRUE(GetFileVersionInfo(TEST_MODULE, 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The pointer returned leads into the block, so the block must outlive each use of it.
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length));
    EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD holds two 16-bit parts: 0x00020005 is 2 and 5, 0x00000007 is 0 and 7, which
    // agrees with the text "2, 5, 0, 7" below.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020005u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000007u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00020005u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation",
                              reinterpret_cast<LPVOID*>(&translation), &length));
    EXPECT_EQ(length, 4u);
    // These two words form the name of the string block: 0x0409 and 1200, which is 0x04B0, give
    // 040904b0.
    EXPECT_EQ(translation[0], 0x409);
    EXPECT_EQ(translation[1], 1200);

    // Keys match regardless of case, as the second row shows; an unknown language block or name
    // fails.
    VersionCase cases[] = {
        {"\\StringFileInfo\\040904b0\\FileDescription", "Platform test module"},
        {"\\StringFileInfo\\040904B0\\fileversion", "2, 5, 0, 7"},
        {"\\StringFileInfo\\04070000\\FileDescription", nullptr},
        {"\\StringFileInfo\\040904b0\\Missing", nullptr},
    };
    for (const auto& c : cases) {
        char* text = nullptr;
        BOOL found =
            VerQueryValue(block.data(), c.query, reinterpret_cast<LPVOID*>(&text), &length);
        if (!c.text) {
            EXPECT_FALSE(found) << c.query;
            continue;
        }
        ASSERT_TRUE(found) << c.query;
        EXPECT_STREQ(text, c.text);
        // The length includes the terminator, so "2, 5, 0, 7" with its 10 characters gives 11.
        EXPECT_EQ(length, std::strlen(c.text) + 1);
    }
}

TEST(VersionInfo, MainProgramAndMissingFiles)
{
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileName(nullptr, path, sizeof(path)), 0u);
    DWORD size = GetFileVersionInfoSize(path, nullptr);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfo(path, 0, size, block.data()));
    char* company = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\StringFileInfo\\040904e4\\CompanyName",
                              reinterpret_cast<LPVOID*>(&company), &length));
    EXPECT_STREQ(company, "Fixture Makers");

    EXPECT_EQ(GetFileVersionInfoSize("/nonexistent/file.dll", nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Data that did not come from GetFileVersionInfo must be turned down, not searched.
    EXPECT_FALSE(VerQueryValue("not a block", "\\", reinterpret_cast<LPVOID*>(&company), &length));
}

}  // namespace
