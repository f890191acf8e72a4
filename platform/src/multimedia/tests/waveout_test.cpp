/*
 * Plays blocks through the waveOut calls on a clock that the tests move with
 * headless::AdvanceClock. A test writes blocks, advances the clock and checks the position and the
 * header flags. The output's own thread sets those flags, so tests wait with eventually() after a
 * move and read them atomically. Queued memory must outlive the queue, which is why the fixture
 * owns most blocks and resets the output before it lets them go.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "headless.h"
#include "headless_multimedia.h"
#include "mmsystem.h"
#include "windows.h"

namespace {

// The blocks are long (seconds) so that the real time that passes while a test runs never
// reaches their ends: only the moves of the clock do.
constexpr DWORD bytesPerSecond = 8000;

// The defaults give 8000 bytes a second, the same as bytesPerSecond. Two channels of 16 bits at
// 44100 give a block align of 4 and 176400 bytes a second.
WAVEFORMATEX pcm(WORD channels = 1, DWORD rate = 8000, WORD bits = 8)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = WORD(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

// The output's thread may change the flags during the read, so a plain read would be a data race.
DWORD flags(const WAVEHDR& header)
{
    return __atomic_load_n(&header.dwFlags, __ATOMIC_ACQUIRE);
}

// Waits, in real time, for what the output's own thread does after a move of the clock.
bool eventually(const std::function<bool()>& done)
{
    // Up to 5000 sleeps of at least a millisecond bound the wait to some seconds when the
    // condition never comes true. The check after the loop covers the last sleep.
    for (int i = 0; i < 5000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// The header points into the block's own data, so a copied block would still point at the
// original's memory. The header starts zeroed, with no flags set.
struct Block {
    explicit Block(DWORD bytes) : data(bytes)
    {
        header.lpData = data.data();
        header.dwBufferLength = bytes;
    }
    std::vector<char> data;
    WAVEHDR header{};
};

class WaveOut : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless::SetWaveDeviceMissing(false);
        const WAVEFORMATEX format = pcm();
        ASSERT_EQ(waveOutOpen(&output_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL),
                  MMSYSERR_NOERROR);
    }
    void TearDown() override
    {
        // The reset comes first because a queued block can be neither unprepared nor left behind
        // by a close; both answer WAVERR_STILLPLAYING.
        waveOutReset(output_);
        for (Block* block : prepared_)
            waveOutUnprepareHeader(output_, &block->header, sizeof(WAVEHDR));
        EXPECT_EQ(waveOutClose(output_), MMSYSERR_NOERROR);
        // Catches outputs that a test opened for itself and did not close.
        EXPECT_EQ(headless::OpenWaveOutputs(), 0);
        headless::SetWaveDeviceMissing(false);
    }
    void Write(Block& block)
    {
        ASSERT_EQ(waveOutPrepareHeader(output_, &block.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        // Noted before the write, so the header is unprepared at the end even if the write fails.
        prepared_.push_back(&block);
        ASSERT_EQ(waveOutWrite(output_, &block.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    // The members of the time union share their storage, so u.cb carries the answer in whichever
    // unit was asked for.
    DWORD Position(UINT type = TIME_BYTES)
    {
        MMTIME time{};
        time.wType = type;
        EXPECT_EQ(waveOutGetPosition(output_, &time, sizeof time), MMSYSERR_NOERROR);
        return time.u.cb;
    }

    // Blocks that may still be queued when a test ends live until the fixture's reset.
    Block& Make(DWORD bytes)
    {
        // Each block has its own allocation, so the references handed out and the pointers in the
        // queue stay valid when the vector grows.
        blocks_.push_back(std::make_unique<Block>(bytes));
        return *blocks_.back();
    }

    HWAVEOUT output_ = nullptr;
    // Not owned here; teardown walks this list to unprepare the headers.
    std::vector<Block*> prepared_;
    std::vector<std::unique_ptr<Block>> blocks_;
};

TEST_F(WaveOut, BlocksPlayOneAfterAnotherAtThePaceOfTheClock)
{
    Block& first = Make(10 * bytesPerSecond);
    Block& second = Make(10 * bytesPerSecond);
    Write(first);
    Write(second);
    EXPECT_EQ(flags(first.header), WHDR_PREPARED | WHDR_INQUEUE);

    // Five seconds in is byte 40000. The test accepts anything below 80000, because real time also
    // passes while it runs.
    headless::AdvanceClock(5000);
    const DWORD halfway = Position();
    EXPECT_GE(halfway, 5 * bytesPerSecond);
    EXPECT_LT(halfway, 10 * bytesPerSecond);
    EXPECT_FALSE(flags(first.header) & WHDR_DONE);

    // Now at 11 seconds, past the first block's end at 10 but well before the second's at 20. The
    // exact comparison also shows that WHDR_INQUEUE has gone.
    headless::AdvanceClock(6000);
    EXPECT_TRUE(eventually([&] { return flags(first.header) & WHDR_DONE; }));
    EXPECT_EQ(flags(first.header), WHDR_PREPARED | WHDR_DONE);
    EXPECT_FALSE(flags(second.header) & WHDR_DONE);

    // 21 seconds in, both blocks are over, and the position stays at 160000 bytes although the
    // clock went further.
    headless::AdvanceClock(10000);
    EXPECT_TRUE(eventually([&] { return flags(second.header) & WHDR_DONE; }));
    EXPECT_EQ(Position(), 20 * bytesPerSecond)
        << "the position stops at the end of what was written";
}

TEST_F(WaveOut, ResetReturnsEveryBlockAtOnceAndStartsThePositionAgain)
{
    Block& first = Make(10 * bytesPerSecond);
    Block& second = Make(10 * bytesPerSecond);
    Write(first);
    Write(second);
    headless::AdvanceClock(3000);
    EXPECT_GE(Position(), 3 * bytesPerSecond);

    ASSERT_EQ(waveOutReset(output_), MMSYSERR_NOERROR);
    // No eventually() here: the reset has to hand back both blocks before it returns, even the
    // second, which had not begun.
    EXPECT_EQ(flags(first.header), WHDR_PREPARED | WHDR_DONE);
    EXPECT_EQ(flags(second.header), WHDR_PREPARED | WHDR_DONE);
    EXPECT_EQ(Position(), 0u);

    ASSERT_EQ(waveOutRestart(output_), MMSYSERR_NOERROR);
    // The reset leaves WHDR_PREPARED set, so the same header can be written again without
    // preparing it.
    ASSERT_EQ(waveOutWrite(output_, &first.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    headless::AdvanceClock(2000);
    const DWORD again = Position();
    EXPECT_GE(again, 2 * bytesPerSecond);
    EXPECT_LT(again, 10 * bytesPerSecond);
}

TEST_F(WaveOut, APauseHoldsThePositionUntilTheRestart)
{
    Block& block = Make(10 * bytesPerSecond);
    Write(block);
    headless::AdvanceClock(2000);
    ASSERT_EQ(waveOutPause(output_), MMSYSERR_NOERROR);
    const DWORD paused = Position();
    // Twice the block's length passes during the pause, so an output that kept counting would have
    // finished the block.
    headless::AdvanceClock(20000);
    EXPECT_EQ(Position(), paused);
    EXPECT_FALSE(flags(block.header) & WHDR_DONE);

    ASSERT_EQ(waveOutRestart(output_), MMSYSERR_NOERROR);
    // 2 seconds before the pause and 9 after make 11, enough to end the 10-second block.
    headless::AdvanceClock(9000);
    EXPECT_TRUE(eventually([&] { return flags(block.header) & WHDR_DONE; }));
}

TEST_F(WaveOut, ThePositionIsGivenInTheUnitAskedFor)
{
    HWAVEOUT stereo = nullptr;
    const WAVEFORMATEX format = pcm(2, 44100, 16);
    ASSERT_EQ(waveOutOpen(&stereo, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    // One second of sound, 176400 bytes. This output is not the fixture's, so the test unprepares
    // the header and closes the output itself.
    Block& second = Make(format.nAvgBytesPerSec);
    ASSERT_EQ(waveOutPrepareHeader(stereo, &second.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(stereo, &second.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    // Half a second past the end, so the position has stopped and can be compared exactly.
    headless::AdvanceClock(1500);
    ASSERT_TRUE(eventually([&] { return flags(second.header) & WHDR_DONE; }));

    // 176400 bytes at 4 bytes a sample are 44100 samples, or 1000 ms. A unit that is not supported
    // is answered in bytes, with wType changed to say so.
    const struct {
        UINT type;
        UINT answeredType;
        DWORD value;
    } cases[] = {{TIME_BYTES, TIME_BYTES, 176400},
                 {TIME_SAMPLES, TIME_SAMPLES, 44100},
                 {TIME_MS, TIME_MS, 1000},
                 {0x0010, TIME_BYTES, 176400}};
    for (const auto& c : cases) {
        MMTIME time{};
        time.wType = c.type;
        ASSERT_EQ(waveOutGetPosition(stereo, &time, sizeof time), MMSYSERR_NOERROR);
        EXPECT_EQ(time.wType, c.answeredType) << c.type;
        EXPECT_EQ(time.u.cb, c.value) << c.type;
    }
    EXPECT_EQ(waveOutUnprepareHeader(stereo, &second.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(stereo), MMSYSERR_NOERROR);
}

TEST_F(WaveOut, MisusedBlocksAndHandlesAreRefused)
{
    // A local block will do, since each call that is given it is refused and it never enters the
    // queue.
    Block loose(100);
    EXPECT_EQ(waveOutWrite(output_, &loose.header, sizeof(WAVEHDR)), WAVERR_UNPREPARED);
    Block& queued = Make(10 * bytesPerSecond);
    Write(queued);
    // The calls run while the table is being filled, from top to bottom. Each refusal must leave
    // the output and the queued block as they were, or later rows and the teardown would fail.
    const struct {
        const char* what;
        MMRESULT result;
        MMRESULT expected;
    } cases[] = {
        {"write again", waveOutWrite(output_, &queued.header, sizeof(WAVEHDR)),
         WAVERR_STILLPLAYING},
        {"unprepare queued", waveOutUnprepareHeader(output_, &queued.header, sizeof(WAVEHDR)),
         WAVERR_STILLPLAYING},
        {"close while queued", waveOutClose(output_), WAVERR_STILLPLAYING},
        {"short header", waveOutPrepareHeader(output_, &loose.header, 8), MMSYSERR_INVALPARAM},
        {"no header", waveOutWrite(output_, nullptr, sizeof(WAVEHDR)), MMSYSERR_INVALPARAM},
        {"bad handle write", waveOutWrite(nullptr, &loose.header, sizeof(WAVEHDR)),
         MMSYSERR_INVALHANDLE},
        {"bad handle reset", waveOutReset(reinterpret_cast<HWAVEOUT>(0x5)), MMSYSERR_INVALHANDLE},
        {"bad handle close", waveOutClose(nullptr), MMSYSERR_INVALHANDLE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST_F(WaveOut, OnlyPlayablePcmOpens)
{
    // Each bad format differs from the good one in a single field, so a refusal can be put down to
    // that field.
    WAVEFORMATEX compressed = pcm();
    compressed.wFormatTag = 2;
    WAVEFORMATEX silent = pcm();
    silent.nAvgBytesPerSec = 0;
    WAVEFORMATEX unaligned = pcm();
    unaligned.nBlockAlign = 0;
    const WAVEFORMATEX good = pcm();
    const struct {
        const char* what;
        UINT device;
        const WAVEFORMATEX* format;
        DWORD flags;
        MMRESULT expected;
    } cases[] = {
        {"compressed", WAVE_MAPPER, &compressed, CALLBACK_NULL, WAVERR_BADFORMAT},
        {"no bytes per second", WAVE_MAPPER, &silent, CALLBACK_NULL, WAVERR_BADFORMAT},
        {"no block align", WAVE_MAPPER, &unaligned, CALLBACK_NULL, WAVERR_BADFORMAT},
        {"second device", 1, &good, CALLBACK_NULL, MMSYSERR_BADDEVICEID},
        {"no format", WAVE_MAPPER, nullptr, CALLBACK_NULL, MMSYSERR_INVALPARAM},
        {"a callback", WAVE_MAPPER, &good, 0x00030000, MMSYSERR_INVALFLAG},
    };
    for (const auto& c : cases) {
        HWAVEOUT refused = nullptr;
        EXPECT_EQ(waveOutOpen(&refused, c.device, c.format, 0, 0, c.flags), c.expected) << c.what;
    }
    // Only the fixture's output is open: the refused calls left none behind.
    EXPECT_EQ(headless::OpenWaveOutputs(), 1);
}

TEST_F(WaveOut, WithoutADeviceNothingOpens)
{
    EXPECT_EQ(waveOutGetNumDevs(), 1u);
    // The fixture's output was opened before this and still has to close in teardown, which puts
    // the device back afterwards.
    headless::SetWaveDeviceMissing(true);
    EXPECT_EQ(waveOutGetNumDevs(), 0u);
    HWAVEOUT refused = nullptr;
    const WAVEFORMATEX format = pcm();
    EXPECT_EQ(waveOutOpen(&refused, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
}

// A poller on another thread sees the blocks come back while the output is reset, closed and
// opened again many times.
TEST_F(WaveOut, OutputsOpenAndCloseWhileAnotherThreadPolls)
{
    // 800 bytes, a tenth of a second. The fixture owns the block, so it outlives the poller, which
    // is destroyed when the test body ends.
    Block& block = Make(bytesPerSecond / 10);
    struct Poller {
        explicit Poller(const WAVEHDR& header)
            : thread([this, &header] {
                  while (!stop)
                      if (flags(header) & WHDR_DONE)
                          ++seenDone;
              })
        {
        }
        // Runs on a failed assertion too. The flag has to be set before the join, or the loop
        // would not end.
        ~Poller()
        {
            stop = true;
            thread.join();
        }
        std::atomic<bool> stop{false};
        std::atomic<int> seenDone{0};
        // Declared last so that stop and seenDone are initialised before the thread begins to use
        // them.
        std::thread thread;
    } poller(block.header);
    const WAVEFORMATEX format = pcm();
    for (int i = 0; i < 200; ++i) {
        HWAVEOUT output = nullptr;
        ASSERT_EQ(waveOutOpen(&output, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL),
                  MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutPrepareHeader(output, &block.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(output, &block.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        // Odd rounds let the block play out, 200 ms against its 100; even rounds take it back with
        // a reset. Both paths must set WHDR_DONE.
        if (i % 2)
            headless::AdvanceClock(200);
        else
            waveOutReset(output);
        ASSERT_TRUE(eventually([&] { return flags(block.header) & WHDR_DONE; }));
        // The header is shared by all rounds, so it has to be unprepared before the output closes
        // and the next round prepares it for a new one.
        ASSERT_EQ(waveOutUnprepareHeader(output, &block.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutClose(output), MMSYSERR_NOERROR);
    }
    EXPECT_GT(poller.seenDone.load(), 0);
}

}  // namespace
