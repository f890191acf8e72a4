/*
 * Drives the engine's media objects through pictures, avatars and movies that are built in memory,
 * written to a test folder and opened by path. The fixture sets up an engine with a small panorama
 * and a window whose procedure collects the notices the engine posts; these arrive only when
 * messages are pumped. Drawing tests take the engine lock, compose one frame and let a present
 * hook copy pixels into static storage for the checks. Movie tests move a headless clock instead
 * of waiting, and count live threads and open wave outputs to show that stopping, closing and
 * reopening leave nothing behind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <aviwriter.h>
#include <headless.h>
#include <headless_multimedia.h>

#include "documentchunks.h"
#include "enginefixture.h"
#include "glideraengine.h"
#include "mediaobject.h"
#include "panoramafiles.h"

namespace {

constexpr UINT notifyMessage = WM_USER + 35;

// One list for the whole process, because the window procedure is a plain callback with no access
// to the fixture. SetUp has to clear it, or notices from an earlier test would be counted.
std::vector<std::pair<WPARAM, LPARAM>>& Notices() {
    static std::vector<std::pair<WPARAM, LPARAM>> list;
    return list;
}

LRESULT CALLBACK KeepNotices(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == notifyMessage) Notices().emplace_back(wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

// A BMP file: the headers, `colours` entries, then rows as given.
Bytes PictureFile(int width, int height, int bits, LONG columns, LONG rows, const std::vector<RGBQUAD>& colours,
                  const Bytes& pixels, DWORD compression = BI_RGB, DWORD imageSize = 0) {
    // `columns` and `rows` go into the two pixels-per-metre fields, which is where an avatar file
    // carries its grid of cells. `colours.size()` is the count of colours used, so 0 means no
    // table at all.
    BITMAPINFOHEADER header{
        40, width, height, 1, WORD(bits), compression, imageSize, columns, rows, DWORD(colours.size()), 0};
    Bytes bytes(14, 0);
    bytes[0] = 'B', bytes[1] = 'M';
    const auto* raw = reinterpret_cast<const uint8_t*>(&header);
    bytes.insert(bytes.end(), raw, raw + sizeof header);
    const auto* table = reinterpret_cast<const uint8_t*>(colours.data());
    bytes.insert(bytes.end(), table, table + 4 * colours.size());
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    // The two offsets in the 14-byte file header are filled in last, when the length is known: the
    // file size at 2 and the start of the pixels at 10. With two colours the pixels start at 54 +
    // 8 = 62.
    PutU32(bytes, 2, uint32_t(bytes.size()));
    PutU32(bytes, 10, uint32_t(54 + 4 * colours.size()));
    return bytes;
}

Bytes Rows24(int width, int height) {
    // Each row is rounded up to 4 bytes: 2 pixels take 6 bytes and are stored in 8, so a 2 x 2
    // picture needs 16.
    return Bytes(size_t((width * 3 + 3) & ~3) * height, 0x40);
}

// Frames of 2x2 24-bit pixels whose first byte is the frame's number.
avitest::Stream NumberedVideo(int frames, uint32_t rate) {
    avitest::Stream video;
    video.rate = rate;
    video.format = avitest::bitmapFormat(2, 2, 24);
    for (int i = 0; i < frames; ++i) {
        // Two rows of 8 bytes each, padding included. The number is kept in one byte, so frames
        // can be told apart up to 255.
        Bytes rows(16, 0);
        rows[0] = BYTE(i);
        video.samples.push_back(rows);
    }
    return video;
}

int FrameNumber(const BITMAPINFOHEADER* frame) {
    // Reads the byte right after the header, which is the first pixel byte only because these
    // 24-bit frames have no colour table. -1 stands for no frame and can't be mistaken for a frame
    // number.
    return frame ? reinterpret_cast<const uint8_t*>(frame + 1)[0] : -1;
}

// Polls while moving the headless clock 20 ms a turn; the real sleep of 1 ms gives the sound
// thread time to act on it. After 20000 turns it asks a last time and returns that answer, so a
// condition that is never met fails the test instead of hanging it.
bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 20000; ++i) {
        if (done()) return true;
        headless::AdvanceClock(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// An engine with a 24-bit panorama, no window of its own and a window that keeps its notices.
class MediaObjects : public ::testing::Test {
protected:
    void SetUp() override {
        headless::SetScreenFormat({24, 1024, 768});
        headless::SetWaveDeviceMissing(false);
        Notices().clear();
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = KeepNotices;
        windowClass.lpszClassName = "MediaNotices";
        RegisterClass(&windowClass);
        notify_ = CreateWindow("MediaNotices", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        const TestPanorama panorama(64, 32);
        engine_.ReinitFromImage(&panorama.header, panorama.rows.data(), nullptr, 0, 48, 4, 24);
        // Without this the engine has no window to send its notices to, and the tests that count
        // them would find none.
        engine_.SetNotifyWindow(notify_, notifyMessage);
    }
    void TearDown() override {
        // The engine goes first, while the window it notifies still exists. Pumping then delivers
        // what is already posted, and the window must be destroyed before its class can be
        // unregistered.
        engine_.ShutdownPanorama();
        headless::PumpMessages();
        DestroyWindow(notify_);
        UnregisterClass("MediaNotices", nullptr);
        headless::SetWaveDeviceMissing(false);
        headless::ResetScreenFormat();
    }
    MediaObject& Object(int16_t index = 1) { return *engine_.GetMediaObject(index); }
    // Uses one file name unless told otherwise, so a later call in the same test replaces the
    // earlier movie.
    std::string Movie(const std::vector<avitest::Stream>& streams, const std::string& name = "movie.avi") {
        return folder_.Write(name, avitest::file(2, 2, streams));
    }
    // A 0.25 s PCM sound in blocks of 256 samples.
    static avitest::Stream QuarterSecond() {
        avitest::Stream sound = avitest::pcmSound(2000, 500);
        sound.suggestedBuffer = 256;
        return sound;
    }

    PanoramaFolder folder_;
    CGlideraEngine engine_;
    HWND notify_ = nullptr;
};

TEST_F(MediaObjects, AnAvatarIsCutIntoTheGridItsFileGives) {
    // The same bytes are used for all four names, so only the extension decides: as .avt in any
    // case the 4 x 2 grid is read, giving last indices 3 and 1, while as .dib the picture is one
    // cell.
    const Bytes file = PictureFile(8, 4, 24, 4, 2, {}, Rows24(8, 4));
    const struct {
        const char* name;
        uint32_t lastColumn, lastRow;
    } cases[] = {{"walker.avt", 3, 1}, {"walker.AVT", 3, 1}, {"walker.Avt", 3, 1}, {"walker.dib", 0, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(Object().OpenMedia(folder_.Write(c.name, file).c_str(), 1, 1, 1, true), 0) << c.name;
        // Starts from values that no case expects, so a call that returned 0 without setting them
        // would be noticed.
        uint32_t lastColumn = 99, lastRow = 99;
        ASSERT_EQ(Object().GetFrameGrid(lastColumn, lastRow), 0);
        EXPECT_EQ(lastColumn, c.lastColumn) << c.name;
        EXPECT_EQ(lastRow, c.lastRow) << c.name;
        EXPECT_TRUE(Object().Active());
        ASSERT_TRUE(Object().Picture());
        EXPECT_EQ(Object().Picture()->biWidth, 8);
    }
}

TEST_F(MediaObjects, BrokenPicturesAreRefusedAndLeaveTheObjectClosed) {
    // Each broken file is a good 2 x 2 picture with one field changed, so a refusal can be put
    // down to that field. The numbers at offset 2 are the file size and the one at 14 is the size
    // of the bitmap header.
    Bytes tiny = PictureFile(2, 2, 24, 0, 0, {}, Rows24(2, 2));
    PutU32(tiny, 2, 10);
    Bytes notBm = PictureFile(2, 2, 24, 0, 0, {}, Rows24(2, 2));
    notBm[0] = 'X';
    Bytes oldHeader = PictureFile(2, 2, 24, 0, 0, {}, Rows24(2, 2));
    PutU32(oldHeader, 14, 12);
    Bytes claimsMore = PictureFile(2, 2, 24, 0, 0, {}, Rows24(2, 2));
    PutU32(claimsMore, 2, uint32_t(claimsMore.size() + 100));
    // The header promises 100 rows of 300 bytes, 30000 in all, but only 16 bytes of pixels follow.
    const Bytes fewPixels = PictureFile(100, 100, 24, 0, 0, {}, Rows24(2, 2));
    // This one is a sound 2 x 2 picture despite its name; only its copy below claims a size 16
    // bytes short of 4 GB, where a small addition in 32 bits would wrap round to a low number.
    const Bytes huge = PictureFile(2, 2, 24, 0, 0, {}, Rows24(2, 2));
    Bytes hugeSize = huge;
    PutU32(hugeSize, 2, 0xFFFFFFF0);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {{"file size of 10", tiny},
                 {"not BM", notBm},
                 {"12-byte header", oldHeader},
                 {"file size past the end", claimsMore},
                 {"pixels not in the file", fewPixels},
                 {"file size of 4 GB", hugeSize}};
    for (const auto& c : cases) {
        // A good picture is opened first, so the checks below show that a refused file also closes
        // what was open before, rather than leaving the old picture in place.
        ASSERT_EQ(Object().OpenMedia(folder_.Write("picture.bmp", huge).c_str(), 1, 1, 1, true), 0);
        EXPECT_EQ(Object().OpenMedia(folder_.Write("broken.bmp", c.bytes).c_str(), 1, 1, 1, true), 1) << c.what;
        EXPECT_FALSE(Object().Active()) << c.what;
        EXPECT_EQ(Object().Picture(), nullptr) << c.what;
    }
    EXPECT_EQ(Object().OpenMedia((folder_.Path() + "none.bmp").c_str(), 1, 1, 1, true), 1);
    EXPECT_EQ(Object().SetObjectAngles(0, 0, 1), 1) << "setters refuse a closed object";
}

TEST_F(MediaObjects, AShortColourTableIsWidenedBeforeAnyUse) {
    // Two table entries take 8 bytes, so in the file the pixels follow the bitmap header at 48.
    // Once the table is widened to 256 entries they have to move to 40 + 1024 = 1064, which the
    // last check reads.
    const Bytes file = PictureFile(4, 1, 8, 0, 0, {{1, 2, 3, 0}, {4, 5, 6, 0xFF}}, Bytes{0, 1, 1, 0});
    ASSERT_EQ(Object().OpenMedia(folder_.Write("two.bmp", file).c_str(), 1, 1, 1, true), 0);
    const BITMAPINFOHEADER* picture = Object().Picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->biClrUsed, 256u);
    const auto* bytes = reinterpret_cast<const uint8_t*>(picture);
    EXPECT_EQ(Bytes(bytes + 40, bytes + 48), Bytes({1, 2, 3, 0, 4, 5, 6, 0xFF}));
    EXPECT_EQ(Bytes(bytes + 48, bytes + 52), Bytes({0, 0, 0, 0})) << "the rest of the table is black";
    EXPECT_EQ(Bytes(bytes + 40 + 1024, bytes + 40 + 1028), Bytes({0, 1, 1, 0}));
}

// Builds a header, a black table of 256 colours and then pairs of count and value. `claimedRuns`
// only sets the size field and is separate from the pairs really stored, so a test can claim 5000
// pairs (1024 + 10000 bytes) and supply one.
Bytes RunLengthBlock(int width, int height, const std::vector<std::pair<uint8_t, uint8_t>>& runs, DWORD claimedRuns) {
    BITMAPINFOHEADER header{40, width, height, 1, 8, mmioFOURCC('d', 'k', 'r', 'l'), 1024 + 2 * claimedRuns,
                            0,  0,     256,    0};
    Bytes bytes(sizeof header + 1024, 0);
    std::memcpy(bytes.data(), &header, sizeof header);
    for (const auto& run : runs) {
        bytes.push_back(run.first);
        bytes.push_back(run.second);
    }
    return bytes;
}

TEST_F(MediaObjects, RunLengthPicturesExpandWithinTheirBlocks) {
    // The second case would write 203 pixels into a row of 4, so the run of 200 is cut to one. In
    // the last case a run of 4 meets rows 3 wide: three go into the first row, its padding byte
    // stays 0, and the fourth starts the next row.
    const struct {
        const char* what;
        int width, height;
        std::vector<std::pair<uint8_t, uint8_t>> runs;
        DWORD claimed;
        Bytes firstRow, secondRow;
    } cases[] = {
        {"two runs", 8, 1, {{3, 7}, {2, 9}}, 2, {7, 7, 7, 9, 9, 0, 0, 0}, {}},
        {"runs past the pixels stop there", 4, 1, {{3, 7}, {200, 9}}, 2, {7, 7, 7, 9}, {}},
        {"a count past the block reads only the block", 8, 1, {{3, 7}}, 5000, {7, 7, 7, 0, 0, 0, 0, 0}, {}},
        {"rows wrap onto padded rows", 3, 2, {{4, 5}}, 1, {5, 5, 5, 0}, {5, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Bytes block = RunLengthBlock(c.width, c.height, c.runs, c.claimed);
        HGLOBAL expanded = ExpandRunLengthDib(block.data(), block.size());
        ASSERT_TRUE(expanded) << c.what;
        // The expanded block belongs to the caller, who has to unlock it before freeing it.
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(expanded));
        BITMAPINFOHEADER header;
        std::memcpy(&header, bytes, sizeof header);
        EXPECT_EQ(header.biCompression, DWORD(BI_RGB)) << c.what;
        EXPECT_EQ(header.biClrUsed, 256u);
        const uint8_t* rows = bytes + 40 + 1024;
        EXPECT_EQ(Bytes(rows, rows + c.firstRow.size()), c.firstRow) << c.what;
        // The second row is read 4 bytes on, which fits the one case that has it: a row of 3
        // pixels padded to 4.
        if (!c.secondRow.empty()) {
            EXPECT_EQ(Bytes(rows + 4, rows + 4 + c.secondRow.size()), c.secondRow) << c.what;
        }
        GlobalUnlock(expanded);
        GlobalFree(expanded);
    }
    const Bytes headerOnly = RunLengthBlock(8, 1, {}, 0);
    // The block holds 1064 bytes but only 100 are declared, so the length passed in must be what
    // counts.
    EXPECT_FALSE(ExpandRunLengthDib(headerOnly.data(), 100)) << "a block shorter than its colours";
    // 2^20 by 2^20 pixels is 2^40 bytes, far beyond a 32-bit size; a product cut to 32 bits would
    // be 0 and ask for a tiny block.
    const Bytes wide = RunLengthBlock(1 << 20, 1 << 20, {}, 0);
    EXPECT_FALSE(ExpandRunLengthDib(wide.data(), wide.size()));
}

TEST_F(MediaObjects, PaletteMatchingTakesTheNearestColourAndKeepsTransparency) {
    // RGBQUAD lists blue, green, red, so {0, 0, 2, 0} is a faint red. Every entry left at grey 200
    // is an equal match for a grey pixel, and index 0 is the lowest of them.
    std::vector<RGBQUAD> panorama(256, RGBQUAD{200, 200, 200, 0});
    panorama[3] = {0, 0, 0, 0};
    panorama[5] = {0, 0, 2, 0};
    panorama[9] = {0, 250, 0, 0};
    Bytes picture(40 + 1024 + 4, 0);
    BITMAPINFOHEADER header{40, 4, 1, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    std::memcpy(picture.data(), &header, sizeof header);
    auto* colours = reinterpret_cast<RGBQUAD*>(picture.data() + 40);
    for (int i = 0; i < 256; ++i) colours[i] = {200, 200, 200, 0};
    colours[0] = {0, 0, 1, 0xFF};  // red 1: as near to 3 (red 0) as to 5 (red 2)
    colours[1] = {0, 240, 0, 0};
    colours[2] = {0, 0, 2, 0};
    uint8_t* pixels = picture.data() + 40 + 1024;
    // Pixel 0 has red 1 and ties between 3 and 5, so it becomes 3. Pixel 1 with green 240 is
    // nearest to 9, pixel 2 matches 5 exactly, and pixel 7 is grey and goes to 0.
    pixels[0] = 0, pixels[1] = 1, pixels[2] = 2, pixels[3] = 7;
    MatchPaletteToPanorama(reinterpret_cast<BITMAPINFOHEADER*>(picture.data()), panorama.data());
    EXPECT_EQ(Bytes(pixels, pixels + 4), Bytes({3, 9, 5, 0})) << "a tie goes to the lower index";
    // The mark sat on the picture's colour 0, and that colour is now index 3. If it stayed at 0,
    // the grey pixels would turn transparent instead.
    EXPECT_EQ(colours[3].rgbReserved, 0xFF) << "the transparent mark follows its colour";
    EXPECT_EQ(colours[5].rgbReserved, 0);
    EXPECT_EQ(colours[9].rgbGreen, 250) << "the table becomes the panorama's";
}

TEST_F(MediaObjects, PlacementsWrapConvertAndSort) {
    const std::string picture = folder_.Write("p.bmp", PictureFile(2, 2, 24, 0, 0, {}, Rows24(2, 2)));
    ASSERT_EQ(Object().OpenMedia(picture.c_str(), 1, 1, 1, true), 0);
    ASSERT_EQ(Object().SetObjectAngles(190, 0, 10), 0);
    double pan = 0, tilt = 0, distance = 0;
    ASSERT_EQ(Object().GetObjectAngles(pan, tilt, distance), 0);
    // 190 - 360 = -170: pan is kept within half a turn either way.
    EXPECT_DOUBLE_EQ(pan, -170);
    EXPECT_DOUBLE_EQ(distance, 10);
    EXPECT_DOUBLE_EQ(Object().DepthForSorting(), 10);
    // Taking off 360 again and again would never finish here, since 1e300 - 360 is still 1e300 in
    // a double.
    ASSERT_EQ(Object().SetObjectAngles(1e300, -540, 3), 0) << "huge angles wrap at once";

    const struct {
        double pan, tilt, distance, x, y, z;
    } positions[] = {{0, 0, 10, 0, 10, 0}, {90, 0, 10, -10, 0, 0}, {0, 0, -10, 0, -10, 0}, {0, 90, 2, 0, 0, 2}};
    // Pan 0 looks along y and a positive pan turns towards negative x, so pan 90 at distance 10
    // gives (-10, 0, 0). Tilt raises z, and a negative distance points the opposite way. The
    // tolerance is for sines and cosines that don't come out at exactly 0.
    for (const auto& c : positions) {
        double x, y, z;
        AnglesToPosition(c.pan, c.tilt, c.distance, x, y, z);
        EXPECT_NEAR(x, c.x, 1e-9) << c.pan << " " << c.distance;
        EXPECT_NEAR(y, c.y, 1e-9) << c.pan << " " << c.distance;
        EXPECT_NEAR(z, c.z, 1e-9) << c.pan << " " << c.distance;
    }

    ASSERT_EQ(Object(2).OpenMedia(picture.c_str(), 1, 1, 1, true), 0);
    // Rates are per second and AdvanceFrame is given the frames per second, so one frame at 48
    // moves the object by 3 in x and 4 in y. Its depth is then the length of that move, 5.
    ASSERT_EQ(Object(2).SetMoveRates(3 * 48, 4 * 48, 0, 1, 0), 0);
    Object(2).AdvanceFrame(48);
    EXPECT_DOUBLE_EQ(Object(2).DepthForSorting(), 5);
    Object(2).SetPlacementMode(1);
    // The same place told as angles: x = 3, y = 4 is a pan of about -36.87 degrees at distance 5,
    // with the sign that AnglesToPosition uses.
    EXPECT_NEAR(Object(2).Position()[0], -std::atan2(3, 4) * 180 / std::acos(-1.0), 1e-9);
    EXPECT_DOUBLE_EQ(Object(2).Position()[2], 5);

    ASSERT_EQ(Object(3).OpenForHotSpot(picture.c_str(), 0, true), 1) << "the panorama has no hot spots";
    // After a failed open the depth is -1, which is below any real distance.
    EXPECT_DOUBLE_EQ(Object(3).DepthForSorting(), -1);
}

TEST_F(MediaObjects, CellsStepAtTheirRateAndWrapIntoTheirRange) {
    const std::string avatar = folder_.Write("a.avt", PictureFile(8, 4, 24, 4, 2, {}, Rows24(8, 4)));
    ASSERT_EQ(Object().OpenMedia(avatar.c_str(), 1, 1, 1, true), 0);
    ASSERT_EQ(Object().SetCellAnimation(-1, -1, 10, -1, 0, 0, 0, 0, 0), 0);
    Object().AdvanceFrame(48);
    EXPECT_NEAR(Object().Column(), 10.0 / 48, 1e-12) << "0.2083 cells a frame";

    // Five frames of 10/48 add about 1.04 to column 3, giving 4.04; taking off the 4 columns
    // leaves 0.04.
    ASSERT_EQ(Object().SetFrameCell(3, 0), 0);
    for (int i = 0; i < 5; ++i) Object().AdvanceFrame(48);
    EXPECT_NEAR(Object().Column(), 3 + 50.0 / 48 - 4, 1e-9) << "past the last column, back to the first";

    ASSERT_EQ(Object().SetCellAnimation(3, 1, 48, -1, 0, 0, 0, 0, 0), 0) << "a backward range is turned round";
    ASSERT_EQ(Object().SetFrameCell(0, 0), 0);
    Object().AdvanceFrame(48);
    // The range is 1 to 3 after the swap, and the fraction may run up to but not reach 4. The
    // object was put at column 0, outside the range, and still has to land inside it.
    EXPECT_GE(Object().Column(), 1);
    EXPECT_LT(Object().Column(), 4);

    // The column rate is far too large to step through and the row rate is not a number. The
    // checks below fail on NaN too, because comparisons with it are false.
    ASSERT_EQ(Object().SetCellAnimation(0, 3, 1e300, -1, 0, 0, NAN, -1, 0), 0);
    for (int i = 0; i < 3; ++i) Object().AdvanceFrame(48);
    EXPECT_GE(Object().Column(), 0) << "rates beyond any cell still land in the range";
    EXPECT_LT(Object().Column(), 4);
    EXPECT_GE(Object().Row(), 0);
    EXPECT_LT(Object().Row(), 1);

    // At half a cell a frame, three changes take 6 frames. The other 34 must leave the column
    // where it is, so the limit counts cells and not calls.
    ASSERT_EQ(Object().SetCellAnimation(0, 3, 24, 3, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(Object().SetFrameCell(0, 0), 0);
    for (int i = 0; i < 40; ++i) Object().AdvanceFrame(48);
    EXPECT_DOUBLE_EQ(Object().Column(), 3) << "three cell changes, not three frames";
}

// The pixel at the centre of the last presented frame, 24 bits.
struct CentrePixel {
    // Static because the present hook is a plain function pointer and has no object to write to.
    // The three bytes are in the order blue, green, red.
    static Bytes pixel;
    static void Hook(CGlideraEngine*, HWND, const BITMAPINFOHEADER* header, void* pixels, uint32_t,
                     const FrameAnnotation*, const RECT*) {
        const size_t stride = size_t((header->biWidth * 3 + 3) & ~3);
        const auto* at =
            static_cast<const uint8_t*>(pixels) + stride * (header->biHeight / 2) + 3 * (header->biWidth / 2);
        pixel.assign(at, at + 3);
    }
};
Bytes CentrePixel::pixel;

TEST_F(MediaObjects, FreeObjectsAreDrawnFarToNearAndTiesByIndex) {
    const RECT rectangle{0, 0, 64, 48};
    ASSERT_EQ(engine_.SetViewOption(1, &rectangle), EngineDone);
    ASSERT_EQ(engine_.SetPresentHook(CentrePixel::Hook), EngineDone);
    ASSERT_EQ(engine_.SetView(0, 0, 0, 60, 0), EngineDone);
    const Bytes red = {0, 0, 255}, green = {0, 255, 0};
    // Rows of 4 pixels take 12 bytes, already a multiple of 4, so the pixels can be laid end to
    // end with no padding.
    auto solid = [](const Bytes& colour) {
        Bytes rows;
        for (int i = 0; i < 16; ++i) rows.insert(rows.end(), colour.begin(), colour.end());
        return PictureFile(4, 4, 24, 0, 0, {}, rows);
    };
    const std::string redFile = folder_.Write("red.bmp", solid(red));
    const std::string greenFile = folder_.Write("green.bmp", solid(green));
    // Distance and index are varied separately: the first two cases swap the indices and must show
    // the same colour, while the last two have equal distances and let the index decide.
    const struct {
        const char* what;
        double redDistance, greenDistance;
        int16_t redIndex, greenIndex;
        Bytes shown;
    } cases[] = {
        {"green nearer, drawn first by index", 20, 10, 2, 1, green},
        {"green nearer, drawn last by index", 20, 10, 1, 2, green},
        {"red nearer", 10, 20, 1, 2, red},
        {"equal depths: the higher index on top", 10, 10, 1, 2, green},
        {"equal depths the other way", 10, 10, 2, 1, red},
    };
    for (const auto& c : cases) {
        // The cases use the same indices again, so the objects of the case before must not stay in
        // the scene.
        for (int16_t i = 0; i < 4; ++i) Object(i).CloseMedia();
        ASSERT_EQ(Object(c.redIndex).OpenMedia(redFile.c_str(), c.redDistance, 0, c.redDistance, true), 0);
        ASSERT_EQ(Object(c.greenIndex).OpenMedia(greenFile.c_str(), c.greenDistance, 0, c.greenDistance, true), 0);
        // Both objects stand straight ahead and overlap at the centre, so the pixel there shows
        // which one was drawn last.
        ASSERT_EQ(Object(c.redIndex).SetObjectAngles(0, 0, c.redDistance), 0);
        ASSERT_EQ(Object(c.greenIndex).SetObjectAngles(0, 0, c.greenDistance), 0);
        CentrePixel::pixel.clear();
        // ComposeFrame is called with the engine lock held. The wait of 0 ms doesn't block: if
        // something else still held the lock, the test would fail here at once.
        ASSERT_EQ(WaitForSingleObject(engine_.EngineLockHandle(), 0), DWORD(WAIT_OBJECT_0));
        engine_.ComposeFrame(nullptr);
        ReleaseSemaphore(engine_.EngineLockHandle(), 1, nullptr);
        EXPECT_EQ(CentrePixel::pixel, c.shown) << c.what;
    }
    ASSERT_EQ(Object(1).SetVisible(false), 0);
    ASSERT_EQ(Object(2).SetVisible(false), 0);
    ASSERT_EQ(WaitForSingleObject(engine_.EngineLockHandle(), 0), DWORD(WAIT_OBJECT_0));
    // The stored pixel is still red from the last case, so the first check below also shows that a
    // new frame was presented.
    engine_.ComposeFrame(nullptr);
    ReleaseSemaphore(engine_.EngineLockHandle(), 1, nullptr);
    EXPECT_NE(CentrePixel::pixel, red) << "invisible objects are not drawn";
    EXPECT_NE(CentrePixel::pixel, green);
}

TEST_F(MediaObjects, ABoundObjectCoversItsHotSpotAndNothingWhenBehindTheViewer) {
    // A chunk with one hot spot: a count byte, four floats for its edges, and its name "x" ended
    // by a zero byte.
    Bytes rectangles{1};
    for (float value : {-10.0f, -8.0f, 10.0f, 8.0f}) {
        const auto* raw = reinterpret_cast<const uint8_t*>(&value);
        rectangles.insert(rectangles.end(), raw, raw + 4);
    }
    rectangles.insert(rectangles.end(), {'x', 0});
    ASSERT_EQ(engine_.ReadHotspotRects(rectangles.data(), rectangles.size()), ChunkRead);
    const RECT rectangle{0, 0, 64, 48};
    ASSERT_EQ(engine_.SetViewOption(1, &rectangle), EngineDone);
    ASSERT_EQ(engine_.SetPresentHook(CentrePixel::Hook), EngineDone);
    Bytes rows;
    for (int i = 0; i < 16; ++i) rows.insert(rows.end(), {0, 255, 0});
    const std::string green = folder_.Write("green.avt", PictureFile(4, 4, 24, 2, 2, {}, rows));
    ASSERT_EQ(Object(1).OpenForHotSpot(green.c_str(), 0, true), 0);
    // A depth of 9e99 sorts before every free object at an ordinary distance, so with far drawn
    // first, bound objects end up underneath.
    EXPECT_EQ(Object(1).DepthForSorting(), 9e99);
    for (const double pan : {0.0, 180.0}) {
        ASSERT_EQ(engine_.SetView(pan, 0, 0, 60, 0), EngineDone);
        CentrePixel::pixel.clear();
        ASSERT_EQ(WaitForSingleObject(engine_.EngineLockHandle(), 0), DWORD(WAIT_OBJECT_0));
        engine_.ComposeFrame(nullptr);
        ReleaseSemaphore(engine_.EngineLockHandle(), 1, nullptr);
        if (pan == 0)
            EXPECT_EQ(CentrePixel::pixel, Bytes({0, 255, 0})) << "the avatar's cell over its hot spot";
        else
            EXPECT_NE(CentrePixel::pixel, Bytes({0, 255, 0})) << "behind the viewer: not drawn";
    }
    int32_t kinds = 0;
    // The loop left the view at 180 degrees, where the hot spot is out of sight.
    ASSERT_EQ(engine_.SetView(0, 0, 0, 60, 0), EngineDone);
    EXPECT_EQ(engine_.HitTest(32, 24, kinds), 1) << "hit through its hot spot";
    EXPECT_EQ(kinds, 2);
}

TEST_F(MediaObjects, AFreeObjectIsHitWhereItIsDrawn) {
    const RECT rectangle{0, 0, 64, 48};
    ASSERT_EQ(engine_.SetViewOption(1, &rectangle), EngineDone);
    ASSERT_EQ(engine_.SetView(0, 0, 0, 60, 0), EngineDone);
    const std::string avatar = folder_.Write("a.avt", PictureFile(8, 4, 24, 4, 2, {}, Rows24(8, 4)));
    ASSERT_EQ(Object(2).OpenMedia(avatar.c_str(), 4, 0, 4, true), 0);
    ASSERT_EQ(Object(2).SetObjectAngles(0, 0, 10), 0);
    // The view's buffers come with the first frame.
    ASSERT_EQ(WaitForSingleObject(engine_.EngineLockHandle(), 0), DWORD(WAIT_OBJECT_0));
    engine_.ComposeFrame(nullptr);
    ReleaseSemaphore(engine_.EngineLockHandle(), 1, nullptr);
    // `kinds` goes in as the request and comes back as the answer. A hit returns the object's
    // index and sets it to 2; a miss returns 0xFFFF and sets it to 7.
    const struct {
        int x, y;
        int expected;
        int32_t kindsAfter;
    } cases[] = {{32, 24, 2, 2}, {33, 23, 2, 2}, {2, 2, 0xFFFF, 7}, {62, 46, 0xFFFF, 7}};
    for (const auto& c : cases) {
        int32_t kinds = 0;
        EXPECT_EQ(engine_.HitTest(c.x, c.y, kinds), c.expected) << c.x << "," << c.y;
        EXPECT_EQ(kinds, c.kindsAfter) << c.x << "," << c.y;
    }
    // A request of 4 asks for hot spots alone, so the object at this same point is passed over.
    int32_t hotSpotsOnly = 4;
    EXPECT_EQ(engine_.HitTest(32, 24, hotSpotsOnly), 0xFFFF) << "objects are not asked for";
    ASSERT_EQ(Object(2).SetVisible(false), 0);
    int32_t kinds = 0;
    // No frame is composed after hiding, so the hit test has to look at the visibility itself and
    // not at what was last drawn.
    EXPECT_EQ(engine_.HitTest(32, 24, kinds), 0xFFFF) << "an invisible object is not hit";
}

TEST_F(MediaObjects, AMovieWithoutSoundRunsByTheClockAndEndsOnce) {
    // 20 frames at 15 a second last about 1333 ms, so the first second ends at frame 15 and the
    // next one goes past the end.
    const std::string movie = Movie({NumberedVideo(20, 15)});
    ASSERT_EQ(Object().OpenMedia(movie.c_str(), 1, 1, 1, true), 0);
    EXPECT_EQ(FrameNumber(Object().Picture()), 0);
    EXPECT_EQ(Object().PictureForFrame(), nullptr) << "not playing";
    ASSERT_TRUE(Object().StartMovie(1));
    headless::AdvanceClock(1000);
    const BITMAPINFOHEADER* frame = Object().PictureForFrame();
    EXPECT_GE(FrameNumber(frame), 15);
    EXPECT_LE(FrameNumber(frame), 16) << "frame 15 a second after the start";
    headless::AdvanceClock(1000);
    EXPECT_EQ(Object().PictureForFrame(), nullptr);
    // Asked twice on purpose: a call after the end must not post the notice again.
    EXPECT_EQ(Object().PictureForFrame(), nullptr);
    headless::PumpMessages();
    ASSERT_EQ(Notices().size(), 1u) << "the end is told once";
    // The high word of the second value is 1, the index of the object that Object() uses by
    // default.
    EXPECT_EQ(Notices()[0], std::make_pair(WPARAM(2), LPARAM(1 * 65536 + 32)));

    ASSERT_TRUE(Object().StartMovie(3));
    headless::AdvanceClock(1500);
    // 1500 ms is 167 ms past the end, which would be frame 2 if the time carried over. Frame 0
    // shows that a repeat starts its clock when the end is noticed, and the count drops from 3 to
    // 2.
    EXPECT_EQ(FrameNumber(Object().PictureForFrame()), 0) << "a repeat starts again";
    EXPECT_EQ(Object().RepeatCount(), 2);
}

TEST_F(MediaObjects, FastAndRatelessMoviesNeverDivideByZero) {
    // At 5000 frames a second one frame lasts 0.2 ms, which is 0 in whole milliseconds; the second
    // movie has a rate of 0 itself. No frame number is checked, only that the calls return.
    avitest::Stream fast = NumberedVideo(5, 5000);
    avitest::Stream rateless = NumberedVideo(5, 0);
    for (const avitest::Stream& video : {fast, rateless}) {
        ASSERT_EQ(Object().OpenMedia(Movie({video}).c_str(), 1, 1, 1, true), 0);
        ASSERT_TRUE(Object().StartMovie(1));
        headless::AdvanceClock(3);
        Object().PictureForFrame();
        Object().CloseMedia();
    }
}

TEST_F(MediaObjects, APcmMovieEndsItsSoundThreadAndTellsTheEndOnce) {
    const std::string movie = Movie({NumberedVideo(4, 15), QuarterSecond()});
    ASSERT_EQ(Object().OpenMedia(movie.c_str(), 1, 1, 1, true), 0);
    ASSERT_TRUE(Object().StartMovie(1));
    // PictureForFrame isn't called in this test, so the end has to be told from the sound's side,
    // without help from drawing.
    EXPECT_TRUE(Eventually([&] { return !Object().AudioRunning(); }));
    Object().StopAudio();
    EXPECT_EQ(headless::LiveThreadCount(), 0);
    EXPECT_EQ(headless::OpenWaveOutputs(), 0);
    headless::PumpMessages();
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0], std::make_pair(WPARAM(2), LPARAM(1 * 65536 + 32)));
}

TEST_F(MediaObjects, StoppingNeverHangsWhateverTheSoundDoes) {
    const std::string movie = Movie({NumberedVideo(4, 15), QuarterSecond()});
    ASSERT_EQ(Object().OpenMedia(movie.c_str(), 1, 1, 1, true), 0);
    const struct {
        const char* what;
        bool deviceMissing;
        int32_t repeat;
    } cases[] = {{"repeat 0", false, 0}, {"no wave device", true, 1}, {"forever", false, -1}};
    for (const auto& c : cases) {
        headless::SetWaveDeviceMissing(c.deviceMissing);
        // The stop follows the start at once, so over 1000 rounds it can meet the sound thread at
        // different points: not yet running, opening the device or already playing.
        for (int i = 0; i < 1000; ++i) {
            ASSERT_TRUE(Object().StartMovie(c.repeat));
            Object().StopAudio();
            ASSERT_FALSE(Object().AudioRunning()) << c.what;
        }
        EXPECT_EQ(headless::LiveThreadCount(), 0) << c.what;
    }
    headless::PumpMessages();
    // How many notices arrive depends on timing, so only their kind is checked.
    for (const auto& notice : Notices()) EXPECT_EQ(notice.first, WPARAM(2));
}

TEST_F(MediaObjects, OpeningAndClosingOverAPlayingMovieLeavesNoThread) {
    const std::string movie = Movie({NumberedVideo(4, 15), QuarterSecond()});
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(Object().OpenMedia(movie.c_str(), 1, 1, 1, true), 0);
        ASSERT_TRUE(Object().StartMovie(-1));
        // Even rounds leave the movie playing, so the next OpenMedia has to stop it; odd rounds
        // stop it through CloseMedia.
        if (i % 2) Object().CloseMedia();
    }
    // TearDown shuts the engine down again, so a second shutdown has to be harmless.
    engine_.ShutdownPanorama();
    EXPECT_EQ(headless::LiveThreadCount(), 0);
    EXPECT_EQ(headless::OpenWaveOutputs(), 0);
}

TEST_F(MediaObjects, ASoundThatCannotPlayRunsSilentByTheClock) {
    avitest::Stream compressed = QuarterSecond();
    compressed.format[0] = 2;  // not PCM
    avitest::Stream endless = QuarterSecond();
    // The buffer size is close to 2^31 bytes, so this sound is PCM but can't be given buffers of
    // the size it asks for.
    endless.suggestedBuffer = 0x7FFFFFFF;
    endless.sampleSize = 4;
    for (const avitest::Stream& sound : {compressed, endless}) {
        ASSERT_EQ(Object().OpenMedia(Movie({NumberedVideo(20, 15), sound}).c_str(), 1, 1, 1, true), 0);
        ASSERT_TRUE(Object().StartMovie(1));
        EXPECT_FALSE(Object().AudioRunning());
        // StartMovie still succeeds, and a start time that is set is what lets the frames follow
        // the clock without sound.
        EXPECT_NE(Object().StartTime(), 0u);
        Object().CloseMedia();
    }
}

}  // namespace

namespace {

// The colours down the middle column of a presented frame, from the top of the screen, each run
// once.
struct MiddleColumn {
    static std::vector<Bytes> runs;
    static void Hook(CGlideraEngine*, HWND, const BITMAPINFOHEADER* header, void* pixels, uint32_t,
                     const FrameAnnotation*, const RECT*) {
        // Keeps just the latest frame; runs from an earlier one would otherwise be compared too.
        runs.clear();
        const size_t stride = size_t((header->biWidth * 3 + 3) & ~3);
        // A negative height means the rows are stored top down. With 48 rows stored bottom up,
        // screen row 0 is read from stored row 47.
        const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
        for (int y = 0; y < height; ++y) {
            const int row = header->biHeight < 0 ? y : height - 1 - y;
            const auto* at = static_cast<const uint8_t*>(pixels) + stride * size_t(row) + 3 * (header->biWidth / 2);
            const Bytes colour(at, at + 3);
            if (runs.empty() || runs.back() != colour) runs.push_back(colour);
        }
    }
};
std::vector<Bytes> MiddleColumn::runs;

TEST_F(MediaObjects, CellRowZeroIsTheTopBandOfThePictureShownUpright) {
    Bytes rectangles{1};
    for (float value : {-10.0f, -8.0f, 10.0f, 8.0f}) {
        const auto* raw = reinterpret_cast<const uint8_t*>(&value);
        rectangles.insert(rectangles.end(), raw, raw + 4);
    }
    rectangles.insert(rectangles.end(), {'x', 0});
    ASSERT_EQ(engine_.ReadHotspotRects(rectangles.data(), rectangles.size()), ChunkRead);
    const RECT rectangle{0, 0, 64, 48};
    ASSERT_EQ(engine_.SetViewOption(1, &rectangle), EngineDone);
    ASSERT_EQ(engine_.SetPresentHook(MiddleColumn::Hook), EngineDone);
    ASSERT_EQ(engine_.SetView(0, 0, 0, 60, 0), EngineDone);
    // One column, two rows of cells 4 x 8; rows are stored bottom up. Each cell's top row is marked.
    const Bytes red = {0, 0, 255}, blue = {255, 0, 0}, green = {0, 255, 0}, yellow = {0, 255, 255};
    Bytes rows;
    // Stored row 15 is the top of the picture. Rows 15 to 8 form cell row 0, blue over red, and
    // rows 7 to 0 form cell row 1, yellow over green.
    for (int stored = 0; stored < 16; ++stored) {
        const Bytes& colour = stored == 15 ? blue : stored >= 8 ? red : stored == 7 ? yellow : green;
        for (int x = 0; x < 4; ++x) rows.insert(rows.end(), colour.begin(), colour.end());
    }
    const std::string avatar = folder_.Write("bands.avt", PictureFile(4, 16, 24, 1, 2, {}, rows));
    // Bound and free objects are both tried, so that neither way of placing a picture may turn it
    // over or count its cell rows from the bottom.
    const struct {
        bool bound;
        uint32_t row;
        Bytes mark, body;
    } cells[] = {{true, 0, blue, red}, {true, 1, yellow, green}, {false, 0, blue, red}, {false, 1, yellow, green}};
    for (const auto& cell : cells) {
        SCOPED_TRACE(testing::Message() << (cell.bound ? "on its hot spot" : "free") << ", row " << cell.row);
        if (cell.bound) {
            ASSERT_EQ(Object(1).OpenForHotSpot(avatar.c_str(), 0, true), 0);
        } else {
            ASSERT_EQ(Object(1).OpenMedia(avatar.c_str(), 10, 0, 10, true), 0);
            ASSERT_EQ(Object(1).SetObjectAngles(0, 0, 10), 0);
        }
        ASSERT_EQ(Object(1).SetFrameCell(0, cell.row), 0);
        ASSERT_EQ(WaitForSingleObject(engine_.EngineLockHandle(), 0), DWORD(WAIT_OBJECT_0));
        engine_.ComposeFrame(nullptr);
        ReleaseSemaphore(engine_.EngineLockHandle(), 1, nullptr);
        std::vector<Bytes> shown;
        // Drops the panorama's colours above and below the object. What is left must be the mark
        // and then the body: a flipped cell would give them in reverse, and a cell cut at the
        // wrong place would add a colour of its neighbour.
        for (const Bytes& colour : MiddleColumn::runs)
            if (colour == red || colour == blue || colour == green || colour == yellow) shown.push_back(colour);
        EXPECT_EQ(shown, (std::vector<Bytes>{cell.mark, cell.body})) << "the cell with its top row at the top";
    }
}

}  // namespace
