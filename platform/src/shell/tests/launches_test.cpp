#include <gtest/gtest.h>

#include <string>

#include "headless.h"
#include "windows.h"

TEST(Launches, AreRecordedWithTheScriptedResultAndNeverRun)
{
    headless::ClearLaunches();
    EXPECT_EQ(WinExec("TRV.EXE", 1), 33u);
    headless::SetLaunchResult(2);
    HINSTANCE result = ShellExecute(nullptr, "open", "notes.txt", nullptr, "C:\\tmp", 3);
    headless::SetLaunchResult(33);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(result), 2u);

    auto launches = headless::Launches();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_FALSE(launches[0].shellExecute);
    EXPECT_EQ(launches[0].file, "TRV.EXE");
    EXPECT_EQ(launches[0].showCommand, 1);
    EXPECT_TRUE(launches[1].shellExecute);
    EXPECT_EQ(launches[1].verb, "open");
    EXPECT_EQ(launches[1].file, "notes.txt");
    EXPECT_EQ(launches[1].parameters, "");
    EXPECT_EQ(launches[1].directory, "C:\\tmp");
    headless::ClearLaunches();
}

TEST(Launches, KeepOnlyTheLatestRecords)
{
    headless::ClearLaunches();
    const size_t calls = headless::MaxLaunchRecords + 250;
    for (size_t i = 0; i < calls; ++i)
        WinExec(std::to_string(i).c_str(), 0);
    auto launches = headless::Launches();
    ASSERT_EQ(launches.size(), headless::MaxLaunchRecords);
    EXPECT_EQ(launches.front().file, "250");
    EXPECT_EQ(launches.back().file, std::to_string(calls - 1));
    headless::ClearLaunches();
}
