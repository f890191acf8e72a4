/*
 * Exercises the TCP link against a recorder peer: login, exact transfers, timeouts, closed links
 * and error reports. The fixture shrinks the library's waits with a time scale of 0.01 and gathers
 * reports in a shared vector, each as the type, a space and the text. Its tests start with an
 * initialised library and a reset connection, and TearDown puts the scale back because it is
 * shared by the whole process.
 */
#include "tcpcomm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "devicetime.h"
#include "recorderpeer.h"

namespace {

// Kept outside the fixture because Keep is a plain function and receives no pointer to the running
// test.
std::vector<std::string> reports;

void Keep(int type, const char* text) {
    reports.push_back(std::to_string(type) + " " + text);
}

class DeviceLink : public ::testing::Test {
protected:
    void SetUp() override {
        // Five seconds become fifty milliseconds.
        standin::SetDeviceTimeScale(0.01);
        reports.clear();
        link->reportErrors = 1;
        link->RegisterErrorHandler(Keep);
        ASSERT_TRUE(link->InitComm(nullptr));
        ResetConnection(&connection);
    }
    void TearDown() override {
        // Disconnect merely returns 1 when there is no link, so tests that never log in, or have
        // already disconnected, can share this step.
        link->Disconnect(&connection);
        link->CloseComm();
        standin::SetDeviceTimeScale(1.0);
        reports.clear();
    }

    // Leaves the last byte alone, which ResetConnection has set to zero, so the text stays
    // terminated. strncpy fills the rest with zeros, so nothing remains of a longer earlier
    // address.
    void Address(const std::string& text) { std::strncpy(connection.host, text.c_str(), sizeof(connection.host) - 1); }

    std::unique_ptr<TCPcomm> link{gcommCreate(1)};
    ConnectionInfo connection;
};

TEST(DeviceLinkKinds, OnlyTheTcpKindIsMade) {
    for (int kind : {-1, 0, 2, 3}) {
        EXPECT_EQ(std::unique_ptr<TCPcomm>(gcommCreate(kind)), nullptr) << kind;
    }
    const std::unique_ptr<TCPcomm> tcp(gcommCreate(1));
    ASSERT_NE(tcp, nullptr);
    EXPECT_EQ(tcp->kind, 1);
    // The object is made but not ready until InitComm has run.
    EXPECT_FALSE(tcp->Ready());
}

TEST_F(DeviceLink, LogsInToTheRecorderAndReadsAFrame) {
    RecorderPeer peer;
    ASSERT_TRUE(peer.Listening());
    peer.SetLines(4);
    Address(peer.Address());
    ASSERT_EQ(link->rlogin(&connection), 0);
    ASSERT_EQ(link->Send(&connection, "recv 7\n", 7, 5), 0);
    // The peer frames its answer as one byte, the four lines and one closing byte, so the receives
    // have to follow that order.
    uint8_t ack = 0;
    ASSERT_EQ(link->Receive(&connection, &ack, 1, 5), 0);
    for (int i = 0; i < 4; ++i) {
        std::vector<uint8_t> line(RecorderPeer::LineBytes);
        int received = -1;
        ASSERT_EQ(link->Receive(&connection, line.data(), RecorderPeer::LineBytes, 5, &received), 0);
        EXPECT_EQ(received, RecorderPeer::LineBytes);
        EXPECT_EQ(line, RecorderPeer::PatternLine(i)) << i;
    }
    ASSERT_EQ(link->Receive(&connection, &ack, 1, 5), 0);
    EXPECT_EQ(link->Disconnect(&connection), 0);
    EXPECT_EQ(connection.socket, -1);
    // Waits for the peer to count the session before its recorded commands and logins are
    // compared.
    ASSERT_TRUE(peer.WaitForSessions(1, 10));
    EXPECT_EQ(peer.Commands(), (std::vector<std::string>{"recv 7"}));
    EXPECT_EQ(peer.Logins(), 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(DeviceLink, AShortReplyIsCountedWhenTheWaitEnds) {
    RecorderPeer peer;
    peer.SetReply("at #1234 ok\n");
    Address(peer.Address());
    ASSERT_EQ(link->rlogin(&connection), 0);
    ASSERT_EQ(link->Send(&connection, "w\n", 2, 5), 0);
    char reply[80] = {};
    int received = -1;
    // The reply has 12 bytes but 80 are asked for, so the call runs into its 50 ms timeout and
    // fails, yet the bytes that came are kept and counted.
    EXPECT_NE(link->Receive(&connection, reply, sizeof(reply), 5, &received), 0);
    EXPECT_EQ(received, 12);
    EXPECT_EQ(std::string(reply, received), "at #1234 ok\n");
}

// One way for a login to fail: the fault given to the peer, or an address that cannot lead to it.
struct LoginCase {
    const char* name;
    PeerFault fault;
    std::string address;  // empty: the peer's
};

TEST_F(DeviceLink, EveryFailedLoginIsReportedAndLeavesNoLink) {
    const LoginCase cases[] = {
        {"refused", PeerFault::Refuse, ""},
        {"never answered", PeerFault::SilentLogin, ""},
        {"no name", PeerFault::None, ":5000"},
        {"empty port", PeerFault::None, "127.0.0.1:"},
        {"port not a number", PeerFault::None, "127.0.0.1:50a"},
        {"port out of range", PeerFault::None, "127.0.0.1:70000"},
        {"unknown name", PeerFault::None, "no-such-recorder.invalid:5000"},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reports and connection are cleared for each case, so that one case cannot pass on what
        // an earlier one left behind.
        reports.clear();
        RecorderPeer peer(c.fault);
        ResetConnection(&connection);
        Address(c.address.empty() ? peer.Address() : c.address);
        EXPECT_NE(link->rlogin(&connection), 0);
        EXPECT_EQ(connection.socket, -1);
        ASSERT_FALSE(reports.empty());
        // Keep puts the type first, and '0' is that of an error. The last report is checked
        // because a login that times out can first leave a warning from Receive.
        EXPECT_EQ(reports.back()[0], '0');
        // With a valid pointer and length, the code 1 can only mean that the connection has no
        // socket.
        EXPECT_EQ(link->Send(&connection, "w\n", 2, 5), 1);
    }
}

TEST_F(DeviceLink, AClosedPortRefusesTheLogin) {
    // The inner block destroys the peer but keeps its address, so the login is tried after the
    // peer has gone.
    std::string address;
    {
        RecorderPeer gone;
        address = gone.Address();
    }
    Address(address);
    EXPECT_NE(link->rlogin(&connection), 0);
    EXPECT_EQ(connection.socket, -1);
}

TEST_F(DeviceLink, LoginNeedsAnInitialisedLibrary) {
    RecorderPeer peer;
    Address(peer.Address());
    link->CloseComm();
    EXPECT_NE(link->rlogin(&connection), 0);
    // The peer has seen no login, as rlogin returns before it touches the network.
    EXPECT_EQ(peer.Logins(), 0);
}

TEST_F(DeviceLink, TheTransferLimitEndsALongWait) {
    RecorderPeer peer(PeerFault::AnswerLate);
    peer.SetDelay(0.3);
    peer.SetLines(1);
    Address(peer.Address());
    ASSERT_EQ(link->rlogin(&connection), 0);
    ASSERT_EQ(link->Send(&connection, "recv 1\n", 7, 5), 0);
    // Set after the login and the command, so that it bears on the receive alone. The limit of 5
    // becomes 50 ms and cuts short a receive whose own wait is 100 scaled to 1 second.
    link->LimitTransfer(&connection, 5);
    uint8_t ack = 0;
    EXPECT_EQ(link->Receive(&connection, &ack, 1, 100), 3);
    // With the limit lifted, the same 1 second wait lasts long enough for the late byte. The
    // earlier timeout has left the link open.
    link->LimitTransfer(&connection, 0);
    EXPECT_EQ(link->Receive(&connection, &ack, 1, 100), 0);
    EXPECT_EQ(ack, 'A');
}

TEST_F(DeviceLink, AClosedLinkFailsTheReceive) {
    RecorderPeer peer(PeerFault::CloseEarly);
    peer.SetLines(4);
    Address(peer.Address());
    ASSERT_EQ(link->rlogin(&connection), 0);
    ASSERT_EQ(link->Send(&connection, "recv 1\n", 7, 5), 0);
    std::vector<uint8_t> bytes(1 + 4 * RecorderPeer::LineBytes);
    int received = 0;
    // The peer closes after the first byte and two of the four lines. Code 2 tells this apart from
    // a timeout, which is 3, and the count still covers what arrived.
    EXPECT_EQ(link->Receive(&connection, bytes.data(), static_cast<int>(bytes.size()), 5, &received), 2);
    EXPECT_EQ(received, 1 + 2 * RecorderPeer::LineBytes);
}

TEST_F(DeviceLink, ErrorsReachTheHandlerOnlyWhenAskedFor) {
    // The send fails both times; the flag decides only whether the handler hears of it, so just
    // the second failure is recorded.
    link->reportErrors = 0;
    EXPECT_NE(link->Send(&connection, "w\n", 2, 5), 0);
    EXPECT_TRUE(reports.empty());
    link->reportErrors = 1;
    EXPECT_NE(link->Send(&connection, "w\n", 2, 5), 0);
    EXPECT_EQ(reports, (std::vector<std::string>{"0 send without a connection"}));
}

TEST_F(DeviceLink, APollWithNoTimeOutReportsNothing) {
    RecorderPeer peer;
    Address(peer.Address());
    ASSERT_EQ(link->rlogin(&connection), 0);
    char reply[80];
    int received = -1;
    // Zero seconds makes the call a poll: it returns the timeout code, but without the warning a
    // real wait would leave.
    EXPECT_EQ(link->Receive(&connection, reply, sizeof(reply), 0, &received), 3);
    EXPECT_EQ(received, 0);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
