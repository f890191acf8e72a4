/*
 * Runs the recorder-peer, host-folder, device-save and device-load commands through RunCommand and
 * checks the text they return, which is empty on success. Each test gets its own session over a
 * temporary folder named after the process id, so test processes running side by side do not share
 * files. The login test goes further: it reads the address the command wrote to an ini file and
 * logs in there over a real link.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include "bitmapmanager.h"
#include "commandtable.h"
#include "shellsession.h"
#include "tcpcomm.h"
#include "windows.h"

namespace {

class DeviceCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("devicecommands_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        session = std::make_unique<ShellSession>(out, err, folder);
    }
    // TheManager is not owned by the fixture, so its folder and class registry are cleared here,
    // or the next test would start with them. The session goes before the folder it was given is
    // deleted.
    void TearDown() override {
        session.reset();
        TheManager->SetDir(APP_PLUGCFG_DIR, "");
        TheManager->SetClassRegistry(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::string Run(const Words& words) { return RunCommand(*session, words); }

    std::ostringstream out, err;
    std::filesystem::path folder;
    std::unique_ptr<ShellSession> session;
};

TEST_F(DeviceCommandsTest, WordsThatDoNotFitGetTheUsage) {
    const Words cases[] = {
        {"recorder-peer"},
        {"recorder-peer", "x"},
        {"recorder-peer", "70000"},
        {"recorder-peer", "0", "bogus"},
        {"recorder-peer", "0", "none", "more"},
        {"host-folder", "9"},
        {"host-folder", "16", "somewhere"},
        {"device-save", "a", "WSD"},
        {"device-save", "a", "WSD", "ten"},
        {"device-load", "a", "WSD", "1x"},
    };
    // rfind from position 0 can match only at the start, so the result 0 means that the answer
    // begins with "usage: " and the command's own name.
    for (const Words& words : cases) {
        EXPECT_EQ(Run(words).rfind("usage: " + words[0], 0), 0u) << words.size() << " " << words.back();
    }
}

TEST_F(DeviceCommandsTest, TheTestRecorderTakesALoginAtTheAddressItWrites) {
    const std::string config = (folder / "config").string();
    // The folder has to be set first, because the test expects recorder-peer to write wsd.ini into
    // it.
    ASSERT_EQ(Run({"host-folder", "9", config}), "");
    ASSERT_EQ(Run({"recorder-peer", "0"}), "");
    char host[260] = {};
    GetPrivateProfileString("Default State", "Hostname", "", host, sizeof(host), (config + "/wsd.ini").c_str());
    ASSERT_EQ(std::string(host).rfind("127.0.0.1:", 0), 0u) << host;
    const std::unique_ptr<TCPcomm> link(gcommCreate(1));
    ASSERT_TRUE(link->InitComm(nullptr));
    ConnectionInfo connection;
    ResetConnection(&connection);
    std::strcpy(connection.host, host);
    EXPECT_EQ(link->rlogin(&connection), 0);
    link->Disconnect(&connection);
    // A second recorder replaces the first.
    ASSERT_EQ(Run({"recorder-peer", "0", "refuse"}), "");
    EXPECT_NE(link->rlogin(&connection), 0);
}

TEST_F(DeviceCommandsTest, UnknownBitmapsAndClassesAreNamed) {
    EXPECT_EQ(Run({"device-save", "missing", "WSD", "1"}), "no bitmap named missing");
    EXPECT_EQ(Run({"device-load", "b", "Nope", "1"}), "no image I/O class named Nope");
}

}  // namespace
