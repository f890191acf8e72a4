/*
 * Builds a small folder tree, makes it the root of drive D and checks how Windows-style paths turn
 * into real ones. The mapping looks at the disk to find the true spelling of names, so the files
 * must exist before a path is mapped. The last test goes through LoadLibrary to show that loading
 * uses the same mapping.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "headless.h"

namespace {

namespace fs = std::filesystem;

class PathMapping : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel runs from sharing a folder.
        root_ = fs::temp_directory_path() / ("path_mapping_" + std::to_string(getpid()));
        fs::create_directories(root_ / "Plug Cfg" / "Sub");
        std::ofstream(root_ / "Plug Cfg" / "Virivo.INI") << "x";
        std::ofstream(root_ / "Plug Cfg" / "Sub" / "data.txt") << "x";
        headless::SetDriveRoot('d', root_.string());
    }
    void TearDown() override
    {
        // Drive roots outlive the fixture object, so they are reset for the next test.
        headless::ResetDriveRoots();
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(PathMapping, DrivesSeparatorsAndCase)
{
    std::string r = root_.string();
    // Names found on disk take their real case, while missing ones keep the case given: "plug
    // cfg\new file.ini" becomes "Plug Cfg/new file.ini". Drive C has no root set here and maps to
    // "/".
    struct Case {
        const char* input;
        std::string expected;
    } cases[] = {
        {"D:\\Plug Cfg\\Virivo.INI", r + "/Plug Cfg/Virivo.INI"},
        {"d:\\plug cfg\\virivo.ini", r + "/Plug Cfg/Virivo.INI"},
        {"D:/PLUG CFG/SUB/DATA.TXT", r + "/Plug Cfg/Sub/data.txt"},
        {"D:\\plug cfg\\new file.ini", r + "/Plug Cfg/new file.ini"},
        {"D:\\missing\\Virivo.ini", r + "/missing/Virivo.ini"},
        {"D:\\Plug Cfg\\", r + "/Plug Cfg/"},
        {"C:\\tmp", "/tmp"},
        {"/usr/bin", "/usr/bin"},
        {"relative\\name.txt", "relative/name.txt"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(headless::MapPath(c.input), c.expected) << c.input;
    EXPECT_EQ(headless::MapPath(nullptr), "");
}

TEST_F(PathMapping, ExactNamesWin)
{
    // Adds a second file differing only in case, which needs a case-sensitive file system.
    std::ofstream(root_ / "Plug Cfg" / "virivo.ini") << "y";
    EXPECT_EQ(headless::MapPath("D:\\Plug Cfg\\virivo.ini"),
              root_.string() + "/Plug Cfg/virivo.ini");
    EXPECT_EQ(headless::MapPath("D:\\Plug Cfg\\Virivo.INI"),
              root_.string() + "/Plug Cfg/Virivo.INI");
}

TEST_F(PathMapping, ModulesLoadThroughTheMapping)
{
    fs::copy_file(TEST_MODULE, root_ / "Plug Cfg" / "TestMod.so");
    // Both the case and the extension differ from TestMod.so on disk.
    HMODULE module = LoadLibrary("D:\\PLUG CFG\\testmod.dll");
    ASSERT_NE(module, nullptr) << headless::LastLoaderMessage();
    EXPECT_EQ(GetModuleHandle("TESTMOD"), module);
    EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
