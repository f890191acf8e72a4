#include <gtest/gtest.h>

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
