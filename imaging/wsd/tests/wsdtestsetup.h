// The scene of the driver's tests: the module attached, a plug-in configuration folder of the
// test's own, the system log emptied and the device link's time-outs shortened fiftyfold.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bitmapmanager.h"
#include "devicetime.h"
#include "kit/moduleinstance.h"
#include "systemlog.h"
#include "wsd.h"

// The fixture ties the driver to a private folder: WriteIni puts a "wsd.ini" there, the manager's
// plug-in configuration directory leads the driver to it, and Logged reads back what the driver
// reported. SetUp and TearDown mirror each other, because the manager, the system log and the time
// scale outlive a single test.
class WsdScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module accepts one attach per process, so a later test in the same process must find
        // the handle set and skip the call.
        if (!hInstance) {
            DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        }
        std::filesystem::create_directories(folder);
        TheManager->SetDir(APP_PLUGCFG_DIR, folder.c_str());
        TheManager->ClearErrors();
        standin::TheSystemLog()->Clear();
        standin::SetDeviceTimeScale(0.02);
    }
    void TearDown() override
    {
        standin::SetDeviceTimeScale(1.0);
        standin::TheSystemLog()->Clear();
        TheManager->ClearErrors();
        TheManager->SetDir(APP_PLUGCFG_DIR, "");
        std::filesystem::remove_all(folder);
    }

    // Without `highest` the "Max Frames" key is not written, which leaves the driver's own value
    // in force. A failed ASSERT returns from this helper only; the calling test goes on.
    void WriteIni(const std::string& host, const char* system, const char* highest = nullptr)
    {
        const std::string path = folder + "/wsd.ini";
        ASSERT_TRUE(
            WritePrivateProfileString("Default State", "Hostname", host.c_str(), path.c_str()));
        ASSERT_TRUE(WritePrivateProfileString("Default State", "System", system, path.c_str()));
        if (highest) {
            ASSERT_TRUE(
                WritePrivateProfileString("Default State", "Max Frames", highest, path.c_str()));
        }
    }

    static std::vector<std::string> LogTexts()
    {
        std::vector<std::string> texts;
        for (const LogSysEntry& entry : standin::TheSystemLog()->Entries()) {
            texts.push_back(entry.text);
        }
        return texts;
    }

    // The whole text must match; a message that merely contains `text` does not count.
    static bool Logged(const std::string& text)
    {
        for (const std::string& t : LogTexts()) {
            if (t == text) {
                return true;
            }
        }
        return false;
    }

    // Tests run side by side in processes of their own: one folder each.
    std::string folder = testing::TempDir() + "wsd_test_" + std::to_string(getpid()) + "_" +
                         testing::UnitTest::GetInstance()->current_test_info()->name();
};
