/*
 * Checks how a job turns its time type into frame times, numbers and fits its file names, and
 * exchanges settings with the host. The type decides where frames come from: 0 takes the host's
 * current time, 1 its animation range, 2 the job's start, end and step, and 3 the parsed frame
 * list. Times are in ticks and lists in frames, with GetTicksPerFrame between them. Tests change
 * the one shared host, so the fixture saves its settings first and restores them after.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "ModuleHandles.h"
#include "cameraobject.h"
#include "gvoxrenderjob.h"
#include "inode.h"
#include "interface.h"
#include "interfacecontrols.h"

namespace {

// A job over the host's interface, with the resource module's separators (comma and hyphen) and
// the host's frame rate, render settings and scene put back after each test.
class RenderJob : public testing::Test {
protected:
    void SetUp() override {
        ip = GetCOREInterface();
        savedResources = ResourceModule;
        ResourceModule = resources = LoadLibrary(MODULE_DIR "/vistacastres.dll");
        ASSERT_NE(resources, nullptr);
        savedSettings = ip->GetRenderSettings();
        savedRate = ip->GetFrameRate();
        savedRange = ip->GetAnimRange();
        // 30 frames a second makes a frame 160 ticks, a figure that some tests below have built
        // into their numbers. The old rate is saved above, before this overwrites it.
        ip->SetFrameRate(30);
    }
    void TearDown() override {
        ip->SetRenderSettings(savedSettings);
        ip->SetFrameRate(savedRate);
        ip->SetAnimRange(savedRange);
        standin::ResetScene(ip);
        ResourceModule = savedResources;
        FreeLibrary(resources);
    }

    GvOxRenderJob Job(int32_t timeType) {
        GvOxRenderJob job(ip, 1);
        job.timeType = timeType;
        return job;
    }
    std::vector<int32_t> Frames(const GvOxRenderJob& job) {
        std::vector<int32_t> times;
        EXPECT_TRUE(job.FrameTimes(times));
        for (int32_t& time : times) time /= ip->GetTicksPerFrame();
        return times;
    }

    Interface* ip = nullptr;
    HMODULE resources = nullptr;
    HMODULE savedResources = nullptr;
    RenderSettings savedSettings;
    int savedRate = 30;
    Interval savedRange;
};

TEST_F(RenderJob, FrameListsGiveTheirValidityAndEnds) {
    struct Case {
        const char* list;
        bool valid;
        int32_t first;
        int32_t last;
    };
    // The longest number accepted has 31 characters, leading zeros included. The table keeps
    // pointers into these strings, so they must live as long as it does.
    const std::string digits31 = std::string(30, '0') + "7";
    const std::string digits32 = std::string(31, '0') + "7";
    const std::string large31(31, '9');
    // Blanks may surround numbers and separators but not stand in for a separator, a trailing
    // hyphen adds nothing, and a range must not run backwards. A blank or empty list is valid and
    // gives 0 for both ends. At 160 ticks, frame 13421773 would fall at 2147483680, past
    // INT32_MAX.
    const Case cases[] = {
        {"1,5-9,20", true, 1, 20},
        {"1, 5 - 9 ,\t20", true, 1, 20},
        {"5-", true, 5, 5},
        {"7 - 3", false, 0, 0},
        {"3-1", false, 0, 0},
        {"1-4-9", true, 1, 9},
        {"1,,2", false, 0, 0},
        {",1", false, 0, 0},
        {"   ", true, 0, 0},
        {"", true, 0, 0},
        {"1x", false, 0, 0},
        {"1 2", false, 0, 0},
        {digits31.c_str(), true, 7, 7},
        {digits32.c_str(), false, 0, 0},
        {large31.c_str(), false, 0, 0},
        {"2147483648", false, 0, 0},
        // Numbers that fit 32 bits but not the page's range of frames.
        {"2147483647", false, 0, 0},
        {"0-13421773", false, 0, 0},
        {"-447392", false, 0, 0},
        {"0-447392", true, 0, 447392},
    };
    for (const Case& c : cases) {
        GvOxRenderJob job = Job(3);
        job.frameList = c.list;
        EXPECT_EQ(job.IsFrameListValid(), c.valid) << '"' << c.list << '"';
        // Set to -1 so that the zeros expected from invalid lists prove the call writes its output
        // even when it fails.
        int32_t first = -1;
        int32_t last = -1;
        EXPECT_EQ(job.FirstListedFrame(first), c.valid) << c.list;
        EXPECT_EQ(job.LastListedFrame(last), c.valid) << c.list;
        EXPECT_EQ(first, c.first) << c.list;
        EXPECT_EQ(last, c.last) << c.list;
    }
}

TEST_F(RenderJob, ItemsParseOneAtATimeAndRefuseAPositionInsideACharacter) {
    GvOxRenderJob job = Job(3);
    job.frameList = "1, 5-9 ,20";
    size_t position = 0;
    std::vector<std::pair<int32_t, int32_t>> items;
    while (position < 10) {
        int32_t first = 0;
        int32_t last = 0;
        ASSERT_TRUE(job.ParseFrameListItem(first, last, position));
        items.emplace_back(first, last);
    }
    EXPECT_EQ(items, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {5, 9}, {20, 20}}));
    int32_t first = 0;
    int32_t last = 0;
    EXPECT_FALSE(job.ParseFrameListItem(first, last, position)) << "at the end";
    // Two literals, because a hex escape takes in every hex digit that follows and would swallow
    // the 1. Position 1 is the second byte of the two-byte character.
    job.frameList =
        "\xCE\xA9"
        "1";
    position = 1;
    EXPECT_FALSE(job.ParseFrameListItem(first, last, position));
}

TEST_F(RenderJob, FramesToRenderFollowTheTimeType) {
    const int32_t ticks = ip->GetTicksPerFrame();
    GvOxRenderJob range = Job(2);
    range.rangeStart = 10 * ticks;
    range.rangeEnd = 20 * ticks;
    range.everyNth = 3;
    // The steps start at the first frame, and 22 would pass the end of 20. Both ends count, which
    // gives 11 frames when stepping by one.
    EXPECT_EQ(Frames(range), (std::vector<int32_t>{10, 13, 16, 19}));
    range.everyNth = 0;
    EXPECT_EQ(Frames(range).size(), 11u) << "a step below 1 steps by one frame";

    GvOxRenderJob list = Job(3);
    list.frameList = "1,5-7,3";
    // A list is rendered as typed, in its own order, and the step has no say in it.
    list.everyNth = 3;
    EXPECT_EQ(Frames(list), (std::vector<int32_t>{1, 5, 6, 7, 3}));
    // A list of blanks renders frame 0, unlike an empty one, which the next test expects to fail.
    list.frameList = " ";
    EXPECT_EQ(Frames(list), (std::vector<int32_t>{0}));

    ip->SetAnimRange(Interval(2 * ticks, 4 * ticks));
    EXPECT_EQ(Frames(Job(1)), (std::vector<int32_t>{2, 3, 4}));

    ip->SetTime(7 * ticks);
    EXPECT_EQ(Frames(Job(0)), (std::vector<int32_t>{7}));
}

TEST_F(RenderJob, JobsThatRenderNothingFail) {
    std::vector<int32_t> times;
    // An empty list passes IsFrameListValid but has nothing to render.
    GvOxRenderJob empty = Job(3);
    empty.frameList = "";
    EXPECT_FALSE(empty.FrameTimes(times));
    GvOxRenderJob backwards = Job(2);
    backwards.rangeStart = 100;
    backwards.rangeEnd = 0;
    EXPECT_FALSE(backwards.FrameTimes(times));
    GvOxRenderJob reserved = Job(0);
    reserved.reserved = 1;
    EXPECT_FALSE(reserved.FrameTimes(times));
    EXPECT_FALSE(Job(4).FrameTimes(times));
    GvOxRenderJob invalid = Job(3);
    invalid.frameList = "1,3-2";
    EXPECT_FALSE(invalid.FrameTimes(times));
    EXPECT_TRUE(times.empty());
}

TEST_F(RenderJob, RangesEndingNearTheLargestTimeEnd) {
    GvOxRenderJob job = Job(2);
    // The times are INT32_MAX less 400, 240 and 80. A further step of 160 would overflow, so the
    // stepping has to end without relying on a time past the end.
    job.rangeStart = INT32_MAX - 400;
    job.rangeEnd = INT32_MAX;
    std::vector<int32_t> times;
    ASSERT_TRUE(job.FrameTimes(times));
    EXPECT_EQ(times.size(), 3u);
    EXPECT_EQ(times.back(), INT32_MAX - 80);
}

TEST_F(RenderJob, StopWhileBuildingEndsIt) {
    GvOxRenderJob job = Job(3);
    // A long list, so that building it asks the callback often enough. The sixth answer is true,
    // and the count of 6 shows that it is not asked again after that.
    job.frameList = "0-447392";
    int asked = 0;
    std::vector<int32_t> times;
    EXPECT_FALSE(job.FrameTimes(times, [&] { return ++asked > 5; }));
    EXPECT_EQ(asked, 6);
}

TEST_F(RenderJob, NumberedNamesAreDistinctPerFrame) {
    struct Case {
        int32_t timeType;
        int32_t start;
        int32_t end;
        int32_t everyNth;
        const char* list;
        int serial;
    };
    // Rows cross zero and set the step for lists too, where numbers could collide: dividing frames
    // by a step of 3 would send both -1 and 2 to 0, and would repeat numbers for the listed frames
    // 1 to 9.
    const Case cases[] = {
        {2, 10, 19, 3, "", 1},  {2, -10, 2, 3, "", 1},   {2, -10, 2, 3, "", 0},
        {3, 4, 0, 3, "1-9", 1}, {3, -7, 0, 2, "0-8", 1}, {1, 0, 0, 2, "", 1},
    };
    const int32_t ticks = ip->GetTicksPerFrame();
    ip->SetAnimRange(Interval(-5 * ticks, 5 * ticks));
    for (const Case& c : cases) {
        RenderSettings settings = ip->GetRenderSettings();
        settings.serialNumbering = c.serial;
        ip->SetRenderSettings(settings);
        GvOxRenderJob job = Job(c.timeType);
        job.rangeStart = c.start * ticks;
        job.rangeEnd = c.end * ticks;
        job.everyNth = c.everyNth;
        job.frameList = c.list;
        std::vector<int32_t> times;
        ASSERT_TRUE(job.FrameTimes(times));
        std::set<std::string> names;
        for (int32_t time : times) names.insert(job.NumberedFileName("out.hlgv", time));
        EXPECT_EQ(names.size(), times.size()) << c.timeType << " " << c.start << " " << c.list;
    }
}

TEST_F(RenderJob, SerialNumbersCountFromTheFirstFrame) {
    RenderSettings settings = ip->GetRenderSettings();
    settings.serialNumbering = 1;
    ip->SetRenderSettings(settings);
    const int32_t ticks = ip->GetTicksPerFrame();
    GvOxRenderJob job = Job(2);
    job.rangeStart = 10 * ticks;
    job.rangeEnd = 20 * ticks;
    job.everyNth = 3;
    job.fileNumberBase = 100;
    std::vector<std::string> names;
    // Numbers go up by one per rendered frame, though the frames are 3 apart. The first is 103
    // rather than the base of 100, and the number is padded to four digits before the extension.
    for (int32_t time : std::vector<int32_t>{10, 13, 16, 19})
        names.push_back(job.NumberedFileName("C:\\out\\pano.hlgv", time * ticks));
    EXPECT_EQ(names, (std::vector<std::string>{"C:\\out\\pano0103.hlgv", "C:\\out\\pano0104.hlgv",
                                               "C:\\out\\pano0105.hlgv", "C:\\out\\pano0106.hlgv"}));
}

TEST_F(RenderJob, NamesThatDoNotFitAPathAreRefused) {
    struct Case {
        int32_t timeType;
        size_t length;
        bool fits;
    };
    // The numbered form of frames 0 to 100 adds four digits.
    const Case cases[] = {
        {0, 259, true}, {0, 260, false}, {2, 255, true}, {2, 256, false}, {2, 260, false},
    };
    for (const Case& c : cases) {
        GvOxRenderJob job = Job(c.timeType);
        const std::string name = std::string(c.length - 5, 'a') + ".hlgv";
        EXPECT_EQ(job.NamesFit(name.c_str()), c.fits) << c.timeType << " " << c.length;
    }
    GvOxRenderJob wide = Job(2);
    wide.fileNumberBase = 99999;
    EXPECT_FALSE(wide.NamesFit((std::string(250, 'a') + ".hlgv").c_str())) << "five digits";
}

TEST_F(RenderJob, SettingsGoToTheHostAndBack) {
    GvOxRenderJob job = Job(2);
    job.rangeStart = -160;
    job.rangeEnd = 3200;
    job.everyNth = 4;
    job.width = 2048;
    job.height = 1026;
    job.pixelAspect = 1.5f;
    job.secondRenderValue = 50.0f;
    const int32_t flags[6] = {1, 0, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i) job.hostFlags[i] = flags[i];
    job.saveOutput = 1;
    job.showResult = 0;
    job.rendererChoice = 0;
    job.ApplyToHost(ip);
    RenderSettings settings = ip->GetRenderSettings();
    // Flag i becomes bit i: flags 0, 2 and 3 give 1 + 4 + 8 = 13.
    EXPECT_EQ(settings.flags, 0b001101u);
    EXPECT_EQ(settings.useDraft, ip->GetDraftRenderer() ? 1 : 0);
    // The list is set on the host by hand, so finding it in the copy shows that it was read from
    // there.
    settings.frameList = "2-4";
    ip->SetRenderSettings(settings);

    GvOxRenderJob back(nullptr, 1);
    back.CopyFromHost(ip);
    EXPECT_EQ(back.ip, ip);
    EXPECT_EQ(back.timeType, 2);
    EXPECT_EQ(back.rangeStart, -160);
    EXPECT_EQ(back.rangeEnd, 3200);
    EXPECT_EQ(back.everyNth, 4);
    EXPECT_EQ(back.width, 2048);
    EXPECT_EQ(back.height, 1026);
    EXPECT_EQ(back.RenderHeight(), 1024);
    EXPECT_EQ(back.pixelAspect, 1.5f);
    EXPECT_EQ(back.secondRenderValue, 50.0f);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back.hostFlags[i], flags[i]) << i;
    EXPECT_EQ(back.saveOutput, 1);
    EXPECT_EQ(back.showResult, 0);
    EXPECT_STREQ(back.frameList.Text(), "2-4");
    // Choice 0 is the draft renderer and holds only if the host has one; otherwise it comes back
    // as 1.
    EXPECT_EQ(back.rendererChoice, ip->GetDraftRenderer() ? 0 : 1);
}

TEST_F(RenderJob, CopiesOwnTheirTexts) {
    GvOxRenderJob job = Job(3);
    EXPECT_STREQ(job.frameList.Text(), "1,3,5-12");
    EXPECT_EQ(job.rangeEnd, 100 * ip->GetTicksPerFrame());
    job.outputName = "a.hlgv";
    // Copied before the changes, so the copy must have texts of its own and not share the job's.
    GvOxRenderJob copy(job);
    job.outputName = "b.hlgv";
    job.frameList = "4";
    EXPECT_STREQ(copy.outputName.Text(), "a.hlgv");
    EXPECT_STREQ(copy.frameList.Text(), "1,3,5-12");
}

TEST_F(RenderJob, FieldOfViewIsTheCamerasInDegrees) {
    GvOxRenderJob job = Job(0);
    // With no camera set the answer is 0. For the camera below, one radian is 180 / pi = 57.29578
    // degrees.
    EXPECT_EQ(job.CameraFovDegrees(0), 0.0);
    auto* camera = new CameraObject();
    camera->SetFOV(0, 1.0f);
    job.camera = ip->CreateObjectNode(camera);
    EXPECT_NEAR(job.CameraFovDegrees(0), 57.29578, 1e-5);
}

}  // namespace
