/*
 * Checks the AVI file, stream and frame calls against small movies built in memory by avitest and
 * saved to a temporary folder. A test describes its streams, packs them into bytes, opens the
 * result through the AVI calls and compares what comes back with values worked out by hand. The
 * fixture collects the handles it gives out and releases them in TearDown: frames first, then
 * streams, then files. Handles obtained without its helpers must be added to its lists or released
 * by the test. The last test damages a good file in chosen places and then cuts it at each length.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "aviwriter.h"
#include "headless.h"
#include "vfw.h"
#include "windows.h"

namespace {

using avitest::Bytes;

// 2x2 pixels, 24 bits: blue, green / red, white (bottom row first).
Bytes pixels24()
{
    // Two pixels take 6 bytes, so two zero bytes pad each row to 8.
    return {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
}

// All frames hold the same picture, so tests can vary the count without changing the expected
// pixels.
avitest::Stream video24(int frames = 3)
{
    avitest::Stream video;
    video.format = avitest::bitmapFormat(2, 2, 24);
    for (int i = 0; i < frames; ++i)
        video.samples.push_back(pixels24());
    return video;
}

// Shared setup and handle bookkeeping. The helpers return values, so they use EXPECT, which lets
// them go on after a failure; a test that depends on the handle asserts it itself.
class AviFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder_);
        AVIFileInit();
    }
    void TearDown() override
    {
        // Handles go in the reverse order of their making, and all of them before AVIFileExit and
        // the removal of the folder.
        for (PGETFRAME frames : frameSources_)
            AVIStreamGetFrameClose(frames);
        for (PAVISTREAM stream : streams_)
            AVIStreamRelease(stream);
        for (PAVIFILE file : files_)
            AVIFileRelease(file);
        AVIFileExit();
        std::filesystem::remove_all(folder_);
    }
    // A second call with the same name replaces the file, as the loops over broken files do.
    std::string Write(const Bytes& bytes, const std::string& name = "movie.avi")
    {
        const std::string path = folder_ + "/" + name;
        EXPECT_TRUE(avitest::save(path, bytes));
        return path;
    }
    PAVIFILE Open(const Bytes& bytes)
    {
        PAVIFILE file = nullptr;
        EXPECT_EQ(AVIFileOpenA(&file, Write(bytes).c_str(), OF_READ, nullptr), AVIERR_OK);
        if (file)
            files_.push_back(file);
        return file;
    }
    // Fetches the first stream of the type; tests that want a later one call AVIFileGetStream
    // themselves.
    PAVISTREAM Stream(PAVIFILE file, DWORD type)
    {
        PAVISTREAM stream = nullptr;
        EXPECT_EQ(AVIFileGetStream(file, &stream, type, 0), AVIERR_OK);
        if (stream)
            streams_.push_back(stream);
        return stream;
    }
    // Expects nothing of the result, since several tests want the open to be refused.
    PGETFRAME Frames(PAVISTREAM stream, LPBITMAPINFOHEADER wanted)
    {
        PGETFRAME frames = AVIStreamGetFrameOpen(stream, wanted);
        if (frames)
            frameSources_.push_back(frames);
        return frames;
    }

    // The process id keeps test programs running at the same time out of each other's folder.
    const std::string folder_ = "/tmp/avifile_test_" + std::to_string(getpid());
    std::vector<PAVIFILE> files_;
    std::vector<PAVISTREAM> streams_;
    std::vector<PGETFRAME> frameSources_;
};

// The sound's header claims 99999 samples while 10000 are stored, so the lengths show which of the
// two is believed.
TEST_F(AviFile, TheFileAndItsStreamsDescribeWhatTheFileHolds)
{
    avitest::Stream sound = avitest::pcmSound(10000, 700);
    sound.claimedLength = 99999;
    sound.suggestedBuffer = 4096;
    PAVIFILE file = Open(avitest::file(2, 2, {video24(), sound}));
    ASSERT_TRUE(file);

    AVIFILEINFOA info{};
    ASSERT_EQ(AVIFileInfoA(file, &info, sizeof info), AVIERR_OK);
    EXPECT_EQ(info.dwWidth, 2u);
    EXPECT_EQ(info.dwHeight, 2u);
    EXPECT_EQ(info.dwStreams, 2u);
    EXPECT_EQ(info.dwRate, 15u);
    EXPECT_EQ(info.dwScale, 1u);
    EXPECT_EQ(info.dwLength, 3u);

    PAVISTREAM video = Stream(file, streamtypeVIDEO);
    PAVISTREAM audio = Stream(file, streamtypeAUDIO);
    AVISTREAMINFOA videoInfo{};
    AVISTREAMINFOA audioInfo{};
    ASSERT_EQ(AVIStreamInfoA(video, &videoInfo, sizeof videoInfo), AVIERR_OK);
    ASSERT_EQ(AVIStreamInfoA(audio, &audioInfo, sizeof audioInfo), AVIERR_OK);
    EXPECT_EQ(videoInfo.fccType, streamtypeVIDEO);
    EXPECT_EQ(videoInfo.dwLength, 3u);
    EXPECT_EQ(audioInfo.dwLength, 10000u) << "the samples held, not the header's claim";
    // With one byte per sample, lengths in samples and in bytes are the same number.
    EXPECT_EQ(audioInfo.dwSampleSize, 1u);
    EXPECT_EQ(audioInfo.dwSuggestedBufferSize, 4096u);
    EXPECT_EQ(AVIStreamLength(audio), 10000);

    WAVEFORMATEX format{};
    LONG size = sizeof format;
    ASSERT_EQ(AVIStreamReadFormat(audio, 0, &format, &size), AVIERR_OK);
    EXPECT_EQ(size, LONG(sizeof format));
    EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format.nSamplesPerSec, 8000u);

    // Starting from a non-null value proves that the failed call clears the pointer. The file has
    // one video stream, so index 1 finds none.
    PAVISTREAM none = reinterpret_cast<PAVISTREAM>(1);
    EXPECT_EQ(AVIFileGetStream(file, &none, streamtypeVIDEO, 1), AVIERR_NODATA);
    EXPECT_EQ(none, nullptr);
    // Type 0 matches any stream, so index 1 is the sound.
    PAVISTREAM any = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &any, 0, 1), AVIERR_OK);
    streams_.push_back(any);
    EXPECT_EQ(AVIStreamLength(any), 10000) << "the second stream of any type";
}

// The sound's byte at position n is n modulo 256, so each read can be checked by where it began: a
// read from 900 starts with 132.
TEST_F(AviFile, AudioReadsWholeSamplesAcrossChunksUpToTheEnd)
{
    PAVIFILE file = Open(avitest::file(0, 0, {avitest::pcmSound(10000, 700)}));
    PAVISTREAM audio = Stream(file, streamtypeAUDIO);
    // The byte count is the least of the samples asked for, the room, and what remains: from 9500
    // only 500 are left, and a room of 300 cuts 1024 to 300.
    const struct {
        LONG start, count, room;
        HRESULT result;
        LONG bytes;
    } cases[] = {
        {900, 1024, 1024, AVIERR_OK, 1024},  // across two chunk borders
        {0, 1024, 1024, AVIERR_OK, 1024},
        {9500, 1024, 1024, AVIERR_OK, 500},  // the short last block
        {100, 1024, 300, AVIERR_OK, 300},    // no more than the buffer holds
        {100, 10, 0, AVIERR_BUFFERTOOSMALL, 0},
        {100, 0, 10, AVIERR_OK, 0},
        {10000, 10, 10, AVIERR_NODATA, 0},
        {-1, 10, 10, AVIERR_NODATA, 0},
        {0, -5, 10, AVIERR_BADPARAM, 0},
    };
    for (const auto& c : cases) {
        // The filler shows whether a read writes past the bytes it reports.
        std::vector<BYTE> buffer(1024, 0xEE);
        // Starting at -1 shows that both counts are set even when the read fails.
        LONG bytes = -1;
        LONG samples = -1;
        EXPECT_EQ(AVIStreamRead(audio, c.start, c.count, buffer.data(), c.room, &bytes, &samples),
                  c.result)
            << c.start << " " << c.count;
        EXPECT_EQ(bytes, c.bytes) << c.start;
        EXPECT_EQ(samples, c.bytes) << c.start;
        for (LONG i = 0; i < c.bytes; ++i)
            ASSERT_EQ(buffer[i], BYTE(c.start + i)) << c.start << " at " << i;
        // A full read of 1024 leaves no filler to look at, so the last data byte is checked
        // instead.
        EXPECT_EQ(buffer[c.bytes < 1024 ? c.bytes : 1023],
                  c.bytes < 1024 ? 0xEE : BYTE(c.start + 1023));
    }
    LONG bytes = 0;
    LONG samples = 0;
    // A room of 0 is an error with a buffer, but not without one. Only 10000 - 9000 = 1000 samples
    // remain of the 4096 asked for.
    EXPECT_EQ(AVIStreamRead(audio, 9000, 4096, nullptr, 0, &bytes, &samples), AVIERR_OK);
    EXPECT_EQ(bytes, 1000) << "without a buffer, the size the read would have";
    EXPECT_EQ(samples, 1000);
}

TEST_F(AviFile, TimesAndSamplesConvertAtTheStreamsRate)
{
    avitest::Stream broken = video24(1);
    // A zero rate allows no conversion, so both directions must answer -1 for this stream.
    broken.rate = 0;
    PAVIFILE file = Open(avitest::file(2, 2, {video24(), avitest::pcmSound(100), broken}));
    PAVISTREAM video = Stream(file, streamtypeVIDEO);
    PAVISTREAM audio = Stream(file, streamtypeAUDIO);
    PAVISTREAM rateless = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &rateless, streamtypeVIDEO, 1), AVIERR_OK);
    streams_.push_back(rateless);
    // Results round down: 999 ms at 15 frames a second is 14.985, so sample 14. For sound, 125 ms
    // at 8000 a second is sample 1000.
    const struct {
        PAVISTREAM stream;
        LONG time, sample;
    } toSample[] = {{video, 0, 0},      {video, 999, 14}, {video, 1000, 15},   {video, 60000, 900},
                    {audio, 125, 1000}, {video, -1, -1},  {rateless, 1000, -1}};
    for (const auto& c : toSample)
        EXPECT_EQ(AVIStreamTimeToSample(c.stream, c.time), c.sample) << c.time;
    EXPECT_EQ(AVIStreamSampleToTime(video, 15), 1000);
    EXPECT_EQ(AVIStreamSampleToTime(audio, 8000), 1000);
    EXPECT_EQ(AVIStreamSampleToTime(rateless, 1), -1);
}

// The same picture is asked for at three depths, then in forms that must be refused, then at the
// screen's own depth.
TEST_F(AviFile, FramesComeAtTheRequestedDepth)
{
    PAVIFILE file = Open(avitest::file(2, 2, {video24()}));
    PAVISTREAM video = Stream(file, streamtypeVIDEO);
    BITMAPINFOHEADER wanted{};
    wanted.biSize = sizeof wanted;
    wanted.biWidth = 2;
    wanted.biHeight = 2;
    wanted.biPlanes = 1;
    // At 16 bits blue is 0x001F, green 0x03E0, red 0x7C00 and white 0x7FFF, each stored low byte
    // first. Two such pixels fill 4 bytes, so these rows have no padding.
    const struct {
        WORD bits;
        Bytes rows;  // bottom row first, each padded to 4 bytes
    } cases[] = {
        {32, {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0}},
        {24, pixels24()},
        {16, {0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        wanted.biBitCount = c.bits;
        PGETFRAME frames = Frames(video, &wanted);
        ASSERT_TRUE(frames) << c.bits;
        // Position 2 is the last of three frames.
        const auto* frame = static_cast<const BYTE*>(AVIStreamGetFrame(frames, 2));
        ASSERT_TRUE(frame) << c.bits;
        BITMAPINFOHEADER header;
        std::memcpy(&header, frame, sizeof header);
        EXPECT_EQ(header.biBitCount, c.bits);
        EXPECT_EQ(header.biCompression, DWORD(BI_RGB));
        EXPECT_EQ(header.biSizeImage, c.rows.size());
        EXPECT_EQ(Bytes(frame + sizeof header, frame + sizeof header + c.rows.size()), c.rows)
            << c.bits;
        EXPECT_FALSE(AVIStreamGetFrame(frames, 3)) << "past the last frame";
    }
    wanted.biBitCount = 8;
    EXPECT_FALSE(Frames(video, &wanted)) << "8 bits only from 8-bit video";
    // The depth goes back to one that is accepted, so the compression alone causes the next
    // refusal.
    wanted.biBitCount = 32;
    wanted.biCompression = mmioFOURCC('M', 'J', 'P', 'G');
    EXPECT_FALSE(Frames(video, &wanted));

    PGETFRAME best =
        Frames(video, reinterpret_cast<LPBITMAPINFOHEADER>(AVIGETFRAMEF_BESTDISPLAYFMT));
    ASSERT_TRUE(best);
    const auto* frame = static_cast<const BITMAPINFOHEADER*>(AVIStreamGetFrame(best, 0));
    ASSERT_TRUE(frame);
    HDC screen = GetDC(nullptr);
    // Holds for screens of 16 bits or more, because 24-bit video is not brought down to 8.
    EXPECT_EQ(frame->biBitCount, GetDeviceCaps(screen, BITSPIXEL));
    ReleaseDC(nullptr, screen);
}

TEST_F(AviFile, CompressedVideoWithoutACodecManagerHasNoFrames)
{
    avitest::Stream video;
    video.format = avitest::bitmapFormat(4, 2, 24);
    // Changing only the compression code sends the open down the codec path, while size and depth
    // remain acceptable.
    reinterpret_cast<BITMAPINFOHEADER*>(video.format.data())->biCompression =
        mmioFOURCC('X', 'O', 'R', 'B');
    // Two rows of 12 bytes make 24, so the samples have the length the picture would need
    // uncompressed.
    video.samples.assign(2, Bytes(24, 0x5A));
    PAVIFILE file = Open(avitest::file(4, 2, {video}));
    ASSERT_TRUE(file);
    PAVISTREAM stream = Stream(file, streamtypeVIDEO);
    ASSERT_TRUE(stream);
    EXPECT_FALSE(Frames(stream, nullptr)) << "no codec manager lies beside this program";
}

TEST_F(AviFile, PalettedTopDownVideoKeepsItsColoursAndComesBottomUp)
{
    avitest::Stream video;
    // The negative height marks the rows as top-down, and only three colours are supplied.
    video.format = avitest::bitmapFormat(2, -2, 8, {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}});
    // One full sample of two 4-byte rows, one empty, and one of 2 bytes where 8 are needed.
    video.samples = {{0, 1, 0, 0, 2, 0, 0, 0}, {}, {1, 2}};
    PAVIFILE file = Open(avitest::file(2, 2, {video}));
    PAVISTREAM stream = Stream(file, streamtypeVIDEO);
    // Without a wanted header the frame keeps the video's 8 bits.
    PGETFRAME frames = Frames(stream, nullptr);
    ASSERT_TRUE(frames);
    const auto* first = static_cast<const BYTE*>(AVIStreamGetFrame(frames, 0));
    ASSERT_TRUE(first);
    BITMAPINFOHEADER header;
    std::memcpy(&header, first, sizeof header);
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(header.biHeight, 2);
    EXPECT_EQ(header.biClrUsed, 256u);
    const BYTE* colours = first + sizeof header;
    EXPECT_EQ(Bytes(colours, colours + 12), Bytes({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}));
    // The rows follow a full table of 256 entries, 1024 bytes, although the file gave three
    // colours.
    const BYTE* rows = colours + 256 * 4;
    EXPECT_EQ(Bytes(rows, rows + 8), Bytes({2, 0, 0, 0, 0, 1, 0, 0})) << "the top row comes last";

    // The object reuses one buffer, so the address is the same, and the rows read through it must
    // be unchanged too.
    EXPECT_EQ(AVIStreamGetFrame(frames, 1), first) << "an empty sample repeats the frame before";
    EXPECT_EQ(Bytes(rows, rows + 8), Bytes({2, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_FALSE(AVIStreamGetFrame(frames, 2)) << "a sample too short for its rows";
}

TEST_F(AviFile, AStreamOutlivesTheReleaseOfItsFile)
{
    // Opened without the Open helper, because this test releases the file itself and TearDown must
    // not do so again.
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpenA(&file, Write(avitest::file(0, 0, {avitest::pcmSound(50)})).c_str(),
                           OF_READ, nullptr),
              AVIERR_OK);
    PAVISTREAM audio = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &audio, streamtypeAUDIO, 0), AVIERR_OK);
    streams_.push_back(audio);
    EXPECT_EQ(AVIFileRelease(file), 0u);
    AVIFILEINFOA info{};
    // The file's handle is dead after its release, while the reads below still reach the sound
    // through the stream.
    EXPECT_EQ(AVIFileInfoA(file, &info, sizeof info), AVIERR_BADHANDLE);
    BYTE buffer[50];
    LONG bytes = 0;
    EXPECT_EQ(AVIStreamRead(audio, 0, 50, buffer, sizeof buffer, &bytes, nullptr), AVIERR_OK);
    EXPECT_EQ(bytes, 50);
    EXPECT_EQ(buffer[49], 49);
}

// Works on its own copy and stores the value low byte first, as RIFF numbers are. The four bytes
// at the offset must exist.
Bytes withDword(Bytes bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = BYTE(value >> (8 * i));
    return bytes;
}

// Gives the offset of the first match, or 0 when the code is absent. Adding 4 to i, not
// subtracting it from the size, keeps inputs shorter than 4 bytes from wrapping.
size_t find(const Bytes& bytes, const char* code)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, code, 4) == 0)
            return i;
    return 0;
}

// Each case spoils one thing in an otherwise complete file, so an error points at the check
// concerned.
TEST_F(AviFile, BrokenFilesAreRefusedWithAReadError)
{
    const Bytes good = avitest::file(2, 2, {video24(), avitest::pcmSound(300)});
    avitest::Stream formatless = video24();
    formatless.format.clear();
    Bytes noFormat = avitest::file(2, 2, {formatless});
    Bytes renamedFormat = noFormat;
    // Renaming a block leaves its size and place alone, so the structure still adds up and only
    // the needed block is gone.
    std::memcpy(renamedFormat.data() + find(renamedFormat, "strf"), "junk", 4);
    Bytes noMainHeader = good;
    std::memcpy(noMainHeader.data() + find(noMainHeader, "avih"), "junk", 4);
    Bytes noSamples = good;
    std::memcpy(noSamples.data() + find(noSamples, "movi"), "junk", 4);
    // A block's size follows its four-letter code, hence the + 4. The RIFF size does not count the
    // first 8 bytes, so giving it the whole file's size reaches 8 bytes past the end.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"not RIFF", withDword(good, 0, 0x58464952)},
        {"not AVI", withDword(good, 8, 0x20564157)},
        {"RIFF size past the end", withDword(good, 4, uint32_t(good.size()))},
        {"header list past its block", withDword(good, find(good, "LIST") + 4, 0x7FFFFFF0)},
        {"chunk past its list", withDword(good, find(good, "avih") + 4, 0xFFFFFFFF)},
        {"no main header", noMainHeader},
        {"stream without format", renamedFormat},
        {"no samples list", noSamples},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        // A non-null start shows that a failed open clears the caller's pointer.
        PAVIFILE file = reinterpret_cast<PAVIFILE>(1);
        EXPECT_EQ(AVIFileOpenA(&file, Write(c.bytes).c_str(), OF_READ, nullptr), AVIERR_FILEREAD)
            << c.what;
        EXPECT_EQ(file, nullptr) << c.what;
    }
    // Every shorter length is tried, from empty to one byte missing. Any error will do here, since
    // the cut decides which check fails first.
    for (size_t length = 0; length < good.size(); ++length) {
        PAVIFILE file = nullptr;
        ASSERT_NE(AVIFileOpenA(&file, Write(Bytes(good.begin(), good.begin() + length)).c_str(),
                               OF_READ, nullptr),
                  AVIERR_OK)
            << "cut at " << length;
    }
    // A file that is not there reports a different error from one that cannot be understood.
    PAVIFILE missing = nullptr;
    EXPECT_EQ(AVIFileOpenA(&missing, (folder_ + "/none.avi").c_str(), OF_READ, nullptr),
              AVIERR_FILEOPEN);
}

}  // namespace
