/*
 * Moves whole frames between WsdIO and a scripted RecorderPeer and checks pixels, commands,
 * progress reports, log entries and the state the driver is left in. A test writes the peer's
 * address to the ini file, which the driver reads again for each load and each output it begins.
 * Load makes one read; Write runs BeginOutput, WriteFrame and EndOutput. Each of the two is one
 * session at the peer, and a test waits for the sessions to end before it looks at the peer's
 * commands or frames. Time-outs are shortened, so the peers' delays are fractions of a second.
 */
#include "wsdio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "classregistry.h"
#include "progresswindow.h"
#include "recorderpeer.h"
#include "test_storage.h"
#include "uyvy.h"
#include "wsdtestsetup.h"

namespace {

// The bytes of one line in a frame the peer holds: line y starts at y * Line.
constexpr int Line = RecorderPeer::LineBytes;

// A storage whose line 5 cannot be read: the read fails after scribbling over the run.
class HoleStorage : public TestStorage {
public:
    int ReadStoredPixels(int x, int y, int count, BMM_Color_64* pixels) override
    {
        if (y != 5) {
            return TestStorage::ReadStoredPixels(x, y, count, pixels);
        }
        // The run is filled with yellow before the failure is returned, so a driver that ignored
        // the result would send a yellow line where black is expected.
        for (int i = 0; i < count; ++i) {
            pixels[i] = BMM_Color_64{65535, 65535, 0, 65535};
        }
        return 0;
    }
};

// Gives the manager a registry with a 32-bit storage class for the time of each test, and holds
// the progress window and the last loaded frame's description.
class WsdTransfers : public WsdScene {
protected:
    void SetUp() override
    {
        WsdScene::SetUp();
        registry.Add(&thirtyTwo, nullptr);
        TheManager->SetClassRegistry(&registry);
    }
    void TearDown() override
    {
        // The registry is a member and dies with the fixture, so the manager must let go of it
        // first.
        TheManager->SetClassRegistry(nullptr);
        WsdScene::TearDown();
    }

    // Reads one frame as the host would. The caller owns the storage; it is null when the load
    // fails, and status then holds the reason.
    std::unique_ptr<BitmapStorage> Load(WsdIO& io, int frame, int& status)
    {
        BitmapInfo info;
        info.SetCurrentFrame(frame);
        info.SetUpdateWindow(progress.Window());
        std::unique_ptr<BitmapStorage> storage(io.LoadFrame(&info, nullptr, &status));
        // Kept for the test, because info ends with this call.
        loaded.CopyImageInfo(&info);
        return storage;
    }

    // A bitmap of one colour, 8-bit levels.
    std::unique_ptr<Bitmap> Plain(int width, int height, int r, int g, int b,
                                  TestStorage* storage = new TestStorage)
    {
        BitmapInfo made;
        made.SetWidth(width);
        made.SetHeight(height);
        EXPECT_TRUE(storage->AllocateStorage(&made, nullptr, BMM_OPEN_W));
        // Times 257 spreads an 8-bit level over the full 16 bits: 255 becomes 65535 and 200
        // becomes 51400.
        const std::vector<BMM_Color_64> line(
            width, BMM_Color_64{static_cast<WORD>(r * 257), static_cast<WORD>(g * 257),
                                static_cast<WORD>(b * 257), 65535});
        for (int y = 0; y < height; ++y) {
            storage->WritePixels(0, y, width, line.data());
        }
        return std::make_unique<Bitmap>(nullptr, storage);
    }

    // Runs a whole output of one frame and gives WriteFrame's result.
    int Write(WsdIO& io, Bitmap* bitmap, int frame)
    {
        BitmapInfo out;
        out.SetUpdateWindow(progress.Window());
        const int begun = io.BeginOutput(&out, bitmap);
        if (begun != BMMRES_SUCCESS) {
            // Negated so that a test that expects an error code from WriteFrame cannot pass on a
            // BeginOutput that failed with the same code.
            return -begun;
        }
        const int written = io.WriteFrame(frame);
        // Also runs after a failed WriteFrame, so the driver is closed again for the test's next
        // transfer.
        EXPECT_EQ(io.EndOutput(TRUE), 1);
        return written;
    }

    // Every pixel of a received line, decoded.
    static std::vector<BMM_Color_64> Decode(const std::vector<uint8_t>& frame, int line)
    {
        std::vector<BMM_Color_64> pixels(RecorderWidth);
        UyvyToRgb64(pixels.data(), frame.data() + static_cast<size_t>(line) * Line, RecorderWidth);
        return pixels;
    }

    static bool Near(const BMM_Color_64& p, int r, int g, int b)
    {
        // Three 8-bit levels, for the rounding on the way through YUV. Part of it goes to the
        // scale: Plain writes 200 as 51400 while this expects 51200, which leaves 568 of the 768.
        const int tolerance = 3 * 256;
        return std::abs(p.r - r * 256) <= tolerance && std::abs(p.g - g * 256) <= tolerance &&
               std::abs(p.b - b * 256) <= tolerance;
    }

    TestStorageDescriptor thirtyTwo{BMM_TRUE_32};
    ClassRegistry registry;
    ImageProgressWindow progress;
    BitmapInfo loaded;
};

TEST_F(WsdTransfers, AFrameIsReadFromTheStartFrameOn)
{
    RecorderPeer peer;
    WriteIni(peer.Address(), "ntsc");
    WsdIO io;
    io.Settings().startFrame = 100;
    int status = -1;
    const std::unique_ptr<BitmapStorage> storage = Load(io, 10, status);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(status, BMMRES_SUCCESS);
    ASSERT_TRUE(peer.WaitForSessions(1, 10));
    // The recorder's frame is the start frame plus the frame asked for: 100 + 10.
    EXPECT_EQ(peer.Commands(), (std::vector<std::string>{"recv 110"}));
    EXPECT_EQ(storage->Width(), 720);
    EXPECT_EQ(storage->Height(), 486);
    EXPECT_EQ(loaded.Type(), BMM_YUV_422);
    // A 4:3 picture of 720 by 486 pixels: 4/3 * 486 / 720 = 0.9.
    EXPECT_NEAR(loaded.Aspect(), 0.9f, 1e-5);
    // The first two lines would show swapped neighbours, 242 is the last line of the upper half
    // and 485 the last of the frame.
    for (int y : {0, 1, 242, 485}) {
        std::vector<BMM_Color_64> expected(RecorderWidth);
        // The expected pixels go through the same decoder as the driver's, so they must match
        // exactly, without Near's tolerance.
        UyvyToRgb64(expected.data(), RecorderPeer::PatternLine(y).data(), RecorderWidth);
        std::vector<BMM_Color_64> got(RecorderWidth);
        ASSERT_EQ(storage->ReadStoredPixels(0, y, RecorderWidth, got.data()), 1);
        for (int x = 0; x < RecorderWidth; ++x) {
            ASSERT_EQ(got[x].r, expected[x].r) << x << "," << y;
            ASSERT_EQ(got[x].g, expected[x].g) << x << "," << y;
            ASSERT_EQ(got[x].b, expected[x].b) << x << "," << y;
        }
    }
    // One report for each line, counted from 0, with the total of 486 in lParam.
    const std::vector<int> lines = progress.Lines(BMM_PROGRESS);
    ASSERT_EQ(lines.size(), 486u);
    EXPECT_EQ(lines.front(), 0);
    EXPECT_EQ(lines.back(), 485);
    EXPECT_EQ(progress.Reports().back().lParam, 486);
}

TEST_F(WsdTransfers, ASmallImageIsWrittenWithBlackAroundIt)
{
    RecorderPeer peer;
    WriteIni(peer.Address(), "ntsc");
    WsdIO io;
    io.Settings().startFrame = 100;
    const std::unique_ptr<Bitmap> image = Plain(640, 480, 200, 60, 40);
    ASSERT_EQ(Write(io, image.get(), 10), BMMRES_SUCCESS);
    ASSERT_TRUE(peer.WaitForSessions(1, 10));
    EXPECT_EQ(peer.Commands(), (std::vector<std::string>{"send 110"}));
    const std::vector<uint8_t> frame = peer.Frame(110);
    ASSERT_EQ(frame.size(), static_cast<size_t>(486 * Line));
    for (int y : {0, 100, 479}) {
        const std::vector<BMM_Color_64> pixels = Decode(frame, y);
        EXPECT_TRUE(Near(pixels[10], 200, 60, 40)) << y;
        EXPECT_TRUE(Near(pixels[630], 200, 60, 40)) << y;
        // Starts at 642 because pixels 640 and 641 share one chroma sample, which may still carry
        // colour from the image's edge.
        for (int x = 642; x < RecorderWidth; ++x) {
            ASSERT_TRUE(Near(pixels[x], 0, 0, 0)) << x << "," << y;
        }
    }
    const std::vector<int> lines = progress.Lines(BMM_PROGRESS);
    // The black lines below the image are reported too: 486 reports for 480 image lines.
    ASSERT_EQ(lines.size(), 486u);
    EXPECT_EQ(lines.back(), 485);
    EXPECT_EQ(progress.Reports().back().lParam, 486);
    for (int y = 480; y < 486; ++y) {
        const std::vector<BMM_Color_64> pixels = Decode(frame, y);
        for (int x = 0; x < RecorderWidth; ++x) {
            ASSERT_TRUE(Near(pixels[x], 0, 0, 0)) << x << "," << y;
        }
    }
}

TEST_F(WsdTransfers, ALineThatCannotBeReadGoesOutBlack)
{
    RecorderPeer peer;
    WriteIni(peer.Address(), "ntsc");
    WsdIO io;
    const std::unique_ptr<Bitmap> image = Plain(720, 486, 220, 220, 220, new HoleStorage);
    // A line that fails to read does not fail the frame.
    ASSERT_EQ(Write(io, image.get(), 0), BMMRES_SUCCESS);
    ASSERT_TRUE(peer.WaitForSessions(1, 10));
    const std::vector<uint8_t> frame = peer.Frame(0);
    ASSERT_EQ(frame.size(), static_cast<size_t>(486 * Line));
    // The lines on both sides of the unreadable one must keep their level, so neither the failure
    // nor the scribbled pixels may spill into the next line.
    for (int y : {4, 5, 6}) {
        const std::vector<BMM_Color_64> pixels = Decode(frame, y);
        const int level = y == 5 ? 0 : 220;
        for (int x = 2; x < RecorderWidth; ++x) {
            ASSERT_TRUE(Near(pixels[x], level, level, level)) << x << "," << y;
        }
    }
}

TEST_F(WsdTransfers, AWrittenFramePlaysBack)
{
    RecorderPeer peer;
    WriteIni(peer.Address(), "pal");
    // The peer does not read the ini file; it has to be told the line count that "pal" gives the
    // driver.
    peer.SetLines(576);
    WsdIO io;
    const std::unique_ptr<Bitmap> image = Plain(720, 576, 30, 180, 90);
    ASSERT_EQ(Write(io, image.get(), 10), BMMRES_SUCCESS);
    int status = -1;
    // The same frame number and start frame as in the write, so the peer returns what it has just
    // stored.
    const std::unique_ptr<BitmapStorage> storage = Load(io, 10, status);
    ASSERT_NE(storage, nullptr);
    ASSERT_EQ(storage->Height(), 576);
    std::vector<BMM_Color_64> got(RecorderWidth);
    for (int y : {0, 300, 575}) {
        // Near is used since the colours have been converted to YUV and back.
        ASSERT_EQ(storage->ReadStoredPixels(0, y, RecorderWidth, got.data()), 1);
        // The chroma filter starts from black at the left edge: the first pair is not compared.
        for (int x : {2, 3, 359, 718, 719}) {
            EXPECT_TRUE(Near(got[x], 30, 180, 90)) << x << "," << y;
        }
    }
}

TEST_F(WsdTransfers, OnlyFramesUpToTheHighestAreWritten)
{
    RecorderPeer peer;
    WriteIni(peer.Address(), "ntsc", "1860");
    WsdIO io;
    io.Settings().startFrame = 100;
    const std::unique_ptr<Bitmap> image = Plain(16, 4, 1, 2, 3);
    // 100 + 1800 = 1900 lies above the highest frame, 1860.
    EXPECT_EQ(Write(io, image.get(), 1800), BMMRES_ERRORTAKENCARE);
    // The session without commands shows the order: BeginOutput logs in, then WriteFrame checks
    // the number before it sends anything.
    ASSERT_TRUE(peer.WaitForSessions(1, 10));
    EXPECT_TRUE(peer.Commands().empty());
    ASSERT_FALSE(standin::TheSystemLog()->Entries().empty());
    const LogSysEntry& refusal = standin::TheSystemLog()->Entries().back();
    EXPECT_EQ(refusal.text, "WSD - 1900 is an invalid frame number.");
    EXPECT_TRUE(refusal.dialogue);
    EXPECT_EQ(refusal.title, "Accom WSD Error");
    // 100 + 1760 = 1860, the highest frame itself, is still written.
    EXPECT_EQ(Write(io, image.get(), 1760), BMMRES_SUCCESS);
    // 100 - 101 = -1, just below the first frame.
    EXPECT_EQ(Write(io, image.get(), -101), BMMRES_ERRORTAKENCARE);
    // SingleFrame is not added to the start frame: the output goes to frame 100 itself.
    EXPECT_EQ(Write(io, image.get(), WsdIO::SingleFrame), BMMRES_SUCCESS);
    // The peer counts sessions from its start, so this covers all four writes, of which two sent a
    // command.
    ASSERT_TRUE(peer.WaitForSessions(4, 10));
    EXPECT_EQ(peer.Commands(), (std::vector<std::string>{"send 1860", "send 100"}));
}

TEST_F(WsdTransfers, FramesOutsideTheRecorderAreNeverRead)
{
    RecorderPeer peer;
    WriteIni(peer.Address(), "ntsc", "500");
    WsdIO io;
    // Just below the first frame and just above the highest. The start frame is left at its
    // default of 0, so the log names the same numbers.
    for (int frame : {-1, 501}) {
        int status = -1;
        EXPECT_EQ(Load(io, frame, status), nullptr) << frame;
        EXPECT_EQ(status, BMMRES_ERRORTAKENCARE);
        EXPECT_TRUE(Logged("WSD - " + std::to_string(frame) + " is an invalid frame number."));
    }
    // Both loads logged in, but no "recv" went out for a frame out of range.
    ASSERT_TRUE(peer.WaitForSessions(2, 10));
    EXPECT_TRUE(peer.Commands().empty());
}

struct SystemCase {
    const char* system;
    int lines;
};

TEST_F(WsdTransfers, TheConfiguredSystemGivesTheLinesOfEveryFrame)
{
    // One driver through both systems: the file is read before each frame is described.
    WsdIO io;
    // Going back to "ntsc" after "pal" shows that nothing is kept from the frame before. The key
    // is case-sensitive, so "NTSC" gives 576 lines.
    const SystemCase systems[] = {{"ntsc", 486}, {"pal", 576}, {"ntsc", 486}, {"NTSC", 576}};
    int sessions = 0;
    RecorderPeer peer;
    for (const SystemCase& s : systems) {
        SCOPED_TRACE(s.system);
        WriteIni(peer.Address(), s.system);
        peer.SetLines(s.lines);
        BitmapInfo info;
        // Describing a frame opens no link: each round adds just two sessions, one for the load
        // and one for the write.
        ASSERT_EQ(io.ReadImageInfo(&info), BMMRES_SUCCESS);
        EXPECT_EQ(info.Height(), s.lines);
        EXPECT_EQ(info.Width(), 720);
        int status = -1;
        const std::unique_ptr<BitmapStorage> storage = Load(io, 3, status);
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->Height(), s.lines);
        EXPECT_EQ(loaded.Height(), s.lines);
        // 0.9 for 486 lines and about 1.067 for 576.
        EXPECT_NEAR(loaded.Aspect(), 4.0f / 3.0f * s.lines / 720, 1e-5);
        // Taller than either system, so the lines past the frame's end must be cut off: the stored
        // frame has exactly s.lines lines.
        const std::unique_ptr<Bitmap> image = Plain(720, 600, 9, 9, 9);
        ASSERT_EQ(Write(io, image.get(), 3), BMMRES_SUCCESS);
        sessions += 2;
        ASSERT_TRUE(peer.WaitForSessions(sessions, 10));
        EXPECT_EQ(peer.Frame(3).size(), static_cast<size_t>(s.lines * Line));
    }
}

TEST_F(WsdTransfers, ARecorderThatAnswersWithinTheTimeOutIsWaitedFor)
{
    // A fifth of the time-out late (five seconds are a tenth of a second here).
    RecorderPeer peer(PeerFault::AnswerLate);
    peer.SetDelay(0.02);
    WriteIni(peer.Address(), "ntsc");
    WsdIO io;
    int status = -1;
    EXPECT_NE(Load(io, 2, status), nullptr);
    const std::unique_ptr<Bitmap> image = Plain(8, 8, 1, 1, 1);
    EXPECT_EQ(Write(io, image.get(), 2), BMMRES_SUCCESS);
}

struct FaultCase {
    const char* name;
    PeerFault fault;
    const char* logged;  // the driver's entry, with the host's name or frame filled in
};

// The first two faults hit the login, so the log names the host. The others come after it and are
// reported against frame 5.
TEST_F(WsdTransfers, EveryScriptedFaultEndsInAClearErrorAndTheHostGoesOn)
{
    const FaultCase faults[] = {
        {"refused", PeerFault::Refuse, "WSD - Could not connect to %s."},
        {"silent login", PeerFault::SilentLogin, "WSD - Could not connect to %s."},
        {"stops mid-frame", PeerFault::StopMidFrame, "WSD - 5 is an invalid frame number."},
        {"no closing acknowledgement", PeerFault::NoClosingAck,
         "WSD - 5 is an invalid frame number."},
        {"closes early", PeerFault::CloseEarly, "WSD - 5 is an invalid frame number."},
        {"answers late", PeerFault::AnswerLate, "WSD - 5 is an invalid frame number."},
    };
    WsdIO io;
    const std::unique_ptr<Bitmap> image = Plain(720, 486, 50, 50, 50);
    for (const FaultCase& f : faults) {
        SCOPED_TRACE(f.name);
        RecorderPeer peer(f.fault);
        // Three times the shortened time-out of 0.1 seconds, so the late answer that passed with a
        // delay of 0.02 fails here.
        peer.SetDelay(0.3);
        WriteIni(peer.Address(), "ntsc");
        std::string expected = f.logged;
        const size_t mark = expected.find("%s");
        if (mark != std::string::npos) {
            expected.replace(mark, 2, peer.Address());
        }
        // Emptied before the load and again before the write, so that each must log the error
        // itself.
        standin::TheSystemLog()->Clear();
        int status = -1;
        EXPECT_EQ(Load(io, 5, status), nullptr);
        EXPECT_EQ(status, BMMRES_ERRORTAKENCARE);
        EXPECT_TRUE(Logged(expected));
        // The recorder serves one link at a time: the next begins once it has let this one go.
        ASSERT_TRUE(peer.WaitForSessions(1, 10));
        standin::TheSystemLog()->Clear();
        // Just "not success", because the fault may strike in BeginOutput, whose code Write
        // negates, or in WriteFrame.
        EXPECT_NE(Write(io, image.get(), 5), BMMRES_SUCCESS);
        EXPECT_TRUE(Logged(expected));
        // A failed BeginOutput has to close the driver by itself, since Write calls EndOutput only
        // after a successful one.
        EXPECT_EQ(io.OpenMode(), BMM_NOT_OPEN);
    }
    // The same driver object, after all those failures, must still read and write.
    RecorderPeer healthy;
    WriteIni(healthy.Address(), "ntsc");
    int status = -1;
    EXPECT_NE(Load(io, 5, status), nullptr);
    EXPECT_EQ(Write(io, image.get(), 5), BMMRES_SUCCESS);
}

TEST_F(WsdTransfers, ATricklingRecorderCannotHoldTheHostPastTheFrameDeadline)
{
    // Each line comes within the line's time-out (a tenth of a second here), but the whole frame
    // would take half a minute: the frame's deadline ends it.
    RecorderPeer peer(PeerFault::Trickle);
    // Half of the line's time-out, so no single wait fails, while 486 lines would need 486 * 0.05
    // = 24.3 seconds.
    peer.SetDelay(0.05);
    WriteIni(peer.Address(), "ntsc");
    WsdIO io;
    int status = -1;
    EXPECT_EQ(Load(io, 8, status), nullptr);
    EXPECT_EQ(status, BMMRES_ERRORTAKENCARE);
    EXPECT_TRUE(Logged("WSD - 8 is an invalid frame number."));
    // Some lines are missing from the reports, so the load ended within the frame.
    EXPECT_LT(progress.Lines(BMM_PROGRESS).size(), 486u);
}

TEST_F(WsdTransfers, AMissingRecorderFailsTheOutputAndItOpensAgainLater)
{
    std::string address;
    {
        // Takes an address that was real and lets the peer go, so nobody answers there any more.
        RecorderPeer gone;
        address = gone.Address();
    }
    WriteIni(address, "ntsc");
    WsdIO io;
    const std::unique_ptr<Bitmap> image = Plain(8, 8, 1, 1, 1);
    BitmapInfo out;
    EXPECT_EQ(io.BeginOutput(&out, image.get()), BMMRES_ERRORTAKENCARE);
    EXPECT_TRUE(Logged("WSD - Could not connect to " + address + "."));
    // The library's own report comes first, as an error without a dialog.
    const LogSysEntry& library = standin::TheSystemLog()->Entries().front();
    // rfind from position 0 tests the start of the text; the port after it differs from run to
    // run.
    EXPECT_EQ(library.text.rfind("TCP/IP - cannot connect to 127.0.0.1 port ", 0), 0u)
        << library.text;
    EXPECT_EQ(library.type, static_cast<DWORD>(SYSLOG_ERROR));
    EXPECT_FALSE(library.dialogue);
    EXPECT_EQ(io.OpenMode(), BMM_NOT_OPEN);
    // Without an open output there is no link or image to write with.
    EXPECT_EQ(io.WriteFrame(0), BMMRES_INTERNALERROR);
    RecorderPeer peer;
    WriteIni(peer.Address(), "ntsc");
    EXPECT_EQ(Write(io, image.get(), 0), BMMRES_SUCCESS);
}

TEST_F(WsdTransfers, EndingTheOutputTwiceFreesOnceAndLeavesTheDriverClosed)
{
    RecorderPeer peer;
    WriteIni(peer.Address(), "ntsc");
    WsdIO io;
    const std::unique_ptr<Bitmap> image = Plain(8, 8, 1, 1, 1);
    BitmapInfo out;
    ASSERT_EQ(io.BeginOutput(&out, image.get()), BMMRES_SUCCESS);
    EXPECT_EQ(io.OpenMode(), BMM_OPEN_W);
    int status = -1;
    // While an output is open, a load and a second BeginOutput are refused, and neither disturbs
    // the open one: EndOutput still returns 1 for it.
    EXPECT_EQ(Load(io, 0, status), nullptr);
    EXPECT_EQ(status, BMMRES_INTERNALERROR);
    EXPECT_EQ(io.BeginOutput(&out, image.get()), BMMRES_INTERNALERROR);
    EXPECT_EQ(io.EndOutput(TRUE), 1);
    // The second call finds nothing open and says so with 0.
    EXPECT_EQ(io.EndOutput(TRUE), 0);
    EXPECT_EQ(io.OpenMode(), BMM_NOT_OPEN);
    // The driver must not keep the bitmap after the output, as the caller may delete it.
    EXPECT_EQ(io.OutputMap(), nullptr);
    EXPECT_EQ(io.WriteFrame(0), BMMRES_INTERNALERROR);
    EXPECT_NE(Load(io, 0, status), nullptr);
    EXPECT_EQ(Write(io, image.get(), 1), BMMRES_SUCCESS);
}

TEST_F(WsdTransfers, TwoDriversHoldLinksOfTheirOwn)
{
    RecorderPeer first;
    WriteIni(first.Address(), "ntsc");
    WsdIO writer;
    const std::unique_ptr<Bitmap> image = Plain(8, 8, 1, 1, 1);
    BitmapInfo out;
    ASSERT_EQ(writer.BeginOutput(&out, image.get()), BMMRES_SUCCESS);
    // The file now names the second peer, but the writer has had its link to the first since
    // BeginOutput.
    RecorderPeer second;
    WriteIni(second.Address(), "ntsc");
    {
        // The reader is destroyed, link and all, before the writer goes on; a shared link would be
        // gone by then.
        WsdIO reader;
        int status = -1;
        EXPECT_NE(Load(reader, 4, status), nullptr);
    }
    EXPECT_EQ(writer.WriteFrame(2), BMMRES_SUCCESS);
    EXPECT_EQ(writer.EndOutput(TRUE), 1);
    ASSERT_TRUE(first.WaitForSessions(1, 10));
    ASSERT_TRUE(second.WaitForSessions(1, 10));
    EXPECT_EQ(first.Commands(), (std::vector<std::string>{"send 2"}));
    EXPECT_EQ(second.Commands(), (std::vector<std::string>{"recv 4"}));
}

TEST_F(WsdTransfers, TheStartFrameTextAndTheSceneBlockComeFromTheDriver)
{
    WsdIO io;
    io.Settings().startFrame = 4321;
    char text[32];
    // Filled so that the text compares equal only if EvalMatch writes the terminator itself.
    std::memset(text, 'x', sizeof(text));
    io.EvalMatch(text);
    EXPECT_STREQ(text, "4321");
    // A null block is refused in both directions, without a crash.
    EXPECT_FALSE(io.WriteConfigBlock(nullptr));
    EXPECT_FALSE(io.ReadConfigBlock(nullptr));
    std::vector<uint8_t> block(SceneBlockSize, 0xCC);
    ASSERT_TRUE(io.WriteConfigBlock(block.data()));
    // A second driver, so the start frame can have come only from the block.
    WsdIO other;
    ASSERT_TRUE(other.ReadConfigBlock(block.data()));
    EXPECT_EQ(other.Settings().startFrame, 4321);
}

}  // namespace
