/*
 * Checks that WinExec and ShellExecute record each call and answer with a scripted or not-found
 * result without running anything. A fixture builds a small folder of files, makes it the current
 * one and resets the records and scripted result around each test. The tests then launch by
 * relative, quoted and full names, and compare both the returned value and the stored record. As
 * the current folder, the records and the result are shared by the whole process, these tests must
 * not run in parallel threads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "headless.h"
#include "windows.h"

namespace {

// A folder with a program and a document in it, current while the test runs.
class Launches : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder_ / "docs");
        // The same shell script goes into all three files; if one were ever executed, it would
        // leave a file named "ran" in the current folder.
        for (const char* name : {"TRV.EXE", "setup.exe", "docs/notes.txt"})
            std::ofstream(folder_ / name) << "#!/bin/sh\ntouch ran\n";
        // Saved before the switch, so that TearDown() can go back to it.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        headless::ClearLaunches();
        headless::SetLaunchResult(33);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        headless::ClearLaunches();
        headless::SetLaunchResult(33);
    }

    const std::filesystem::path folder_ =
        std::filesystem::path(testing::TempDir()) / "launches-folder";
    std::filesystem::path previous_;
};

TEST_F(Launches, AreRecordedWithTheScriptedResultAndNeverRun)
{
    EXPECT_EQ(WinExec("TRV.EXE", 1), 33u);
    // A found file gets the scripted value even when that value is a failure: 2 is not above 32,
    // so the second record must be marked failed.
    headless::SetLaunchResult(2);
    // "notes.txt" exists only in "docs", so the directory argument has to take part in the lookup.
    HINSTANCE result = ShellExecute(nullptr, "open", "notes.txt", nullptr, "docs", 3);
    headless::SetLaunchResult(33);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(result), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "ran"));

    auto launches = headless::Launches();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_FALSE(launches[0].shellExecute);
    EXPECT_EQ(launches[0].file, "TRV.EXE");
    EXPECT_EQ(launches[0].showCommand, 1);
    EXPECT_EQ(launches[0].result, 33u);
    EXPECT_FALSE(launches[0].failed);
    EXPECT_TRUE(launches[1].shellExecute);
    EXPECT_EQ(launches[1].verb, "open");
    EXPECT_EQ(launches[1].file, "notes.txt");
    EXPECT_EQ(launches[1].parameters, "");
    EXPECT_EQ(launches[1].directory, "docs");
    EXPECT_TRUE(launches[1].failed);
}

TEST_F(Launches, AFileThatIsNotThereFailsAndIsRecordedAsFailed)
{
    const std::string full = (folder_ / "setup.exe").string();
    // "setup" is found through the added ".exe". "docs" fails because it turns into "docs.exe",
    // and "setup.exe.bak" because it already has an extension and no such file exists. "SETUP.EXE"
    // needs a lookup that ignores case.
    const struct {
        const char* commandLine;
        UINT result;
    } programs[] = {
        {"setup.exe", 33},
        {"setup", 33},
        {"setup.exe /quiet now", 33},
        {"\"setup.exe\" /quiet", 33},
        {"SETUP.EXE", 33},
        {"docs", 2},
        {"missing.exe", 2},
        {"setup.exe.bak", 2},
        {"", 2},
    };
    for (const auto& row : programs) {
        SCOPED_TRACE(row.commandLine);
        headless::ClearLaunches();
        EXPECT_EQ(WinExec(row.commandLine, SW_SHOWNORMAL), row.result);
        ASSERT_EQ(headless::Launches().size(), 1u);
        // Failures are recorded too, and 31 is the highest failing value for WinExec.
        EXPECT_EQ(headless::Launches()[0].failed, row.result <= 31);
    }
    EXPECT_EQ(WinExec(full.c_str(), SW_SHOWNORMAL), 33u);

    // The folder "docs" itself counts as found. "setup.exe" with directory "docs" is looked up
    // only there and not in the current folder, whereas a full path ignores the directory. A null
    // file behaves like an empty one.
    const struct {
        const char* file;
        const char* directory;
        UINT_PTR result;
    } documents[] = {
        {"notes.txt", "docs", 33},
        {"docs\\NOTES.TXT", nullptr, 33},
        {"docs", nullptr, 33},
        {"notes.txt", nullptr, SE_ERR_FNF},
        {"setup.exe", "docs", SE_ERR_FNF},
        {full.c_str(), "docs", 33},
        {"", nullptr, SE_ERR_FNF},
        {nullptr, nullptr, SE_ERR_FNF},
    };
    for (const auto& row : documents) {
        // Null entries are replaced by text, as a std::string cannot be built from a null pointer.
        SCOPED_TRACE(std::string(row.file ? row.file : "(none)") + " in " +
                     (row.directory ? row.directory : "(none)"));
        headless::ClearLaunches();
        HINSTANCE result =
            ShellExecute(nullptr, "open", row.file, nullptr, row.directory, SW_SHOWNORMAL);
        EXPECT_EQ(reinterpret_cast<UINT_PTR>(result), row.result);
        ASSERT_EQ(headless::Launches().size(), 1u);
        EXPECT_EQ(headless::Launches()[0].failed, row.result <= 32);
    }
}

TEST_F(Launches, KeepOnlyTheLatestRecords)
{
    // With 250 calls beyond the limit, the records named "0" to "249" drop out and "250" becomes
    // the oldest. No such programs exist, but failed launches take up room in the list as well.
    const size_t calls = headless::MaxLaunchRecords + 250;
    for (size_t i = 0; i < calls; ++i)
        WinExec(std::to_string(i).c_str(), 0);
    auto launches = headless::Launches();
    ASSERT_EQ(launches.size(), headless::MaxLaunchRecords);
    EXPECT_EQ(launches.front().file, "250");
    EXPECT_EQ(launches.back().file, std::to_string(calls - 1));
}

}  // namespace
