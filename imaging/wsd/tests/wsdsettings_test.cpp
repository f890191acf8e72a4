/*
 * Checks the three sources the driver takes values from: the ini file, the scene block and the
 * recorder's reply. The file tests write an ini file and read it with ReadWsdIni; the block tests
 * do the same in memory with WriteSceneBlock and ReadSceneBlock. The sources treat bad input
 * differently: a bad frame limit in the file leaves that one setting as it was, a bad block is
 * refused whole, and a reply without a usable number gives 0.
 */
#include "wsdsettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "wsdtestsetup.h"

namespace {

class WsdSettingsFiles : public WsdScene {};

struct IniCase {
    const char* system;
    int ntsc;
    int lines;
};

TEST_F(WsdSettingsFiles, TheSystemKeyChoosesTheLineCount)
{
    // Exactly "ntsc" gives 486 lines; other text, capitals and an empty key included, gives 576.
    const IniCase cases[] = {{"ntsc", 1, 486}, {"pal", 0, 576}, {"NTSC", 0, 576}, {"", 0, 576}};
    for (const IniCase& c : cases) {
        SCOPED_TRACE(c.system);
        WriteIni("recorder:77", c.system, "1200");
        WsdSettings settings;
        // Starts from the opposite system, so the read has to change it to pass.
        settings.SetSystem(!c.ntsc);
        ASSERT_TRUE(ReadWsdIni(settings));
        EXPECT_EQ(settings.ntsc, c.ntsc);
        EXPECT_EQ(settings.lines, c.lines);
        EXPECT_STREQ(settings.hostName, "recorder:77");
        EXPECT_EQ(settings.highest, 1200);
    }
}

TEST_F(WsdSettingsFiles, AMissingFileLogsAndKeepsTheSettings)
{
    WsdSettings settings;
    // Neither the name nor PAL is a default, so a reader that reset the settings would be noticed.
    settings.SetHostName("kept");
    settings.SetSystem(false);
    EXPECT_FALSE(ReadWsdIni(settings));
    EXPECT_STREQ(settings.hostName, "kept");
    EXPECT_EQ(settings.lines, PalLines);
    ASSERT_EQ(standin::TheSystemLog()->Entries().size(), 1u);
    const LogSysEntry& entry = standin::TheSystemLog()->Entries()[0];
    EXPECT_EQ(entry.text, "WSD - Configuration not found. Using defaults.");
    EXPECT_EQ(entry.type, static_cast<DWORD>(SYSLOG_WARN));
    EXPECT_FALSE(entry.dialogue);
}

TEST_F(WsdSettingsFiles, WrittenSettingsReadBack)
{
    WsdSettings written;
    written.SetHostName("studio-recorder:6000");
    written.SetSystem(false);
    // The largest number the file may hold: 100000 is refused in the next test.
    written.highest = 99999;
    WriteWsdIni(written);
    WsdSettings read;
    ASSERT_TRUE(ReadWsdIni(read));
    EXPECT_STREQ(read.hostName, "studio-recorder:6000");
    EXPECT_EQ(read.lines, PalLines);
    EXPECT_EQ(read.highest, 99999);
}

TEST_F(WsdSettingsFiles, AMaxFramesThatIsNoFrameNumberKeepsTheHighestFrame)
{
    for (const char* highest : {"lots", "-5", "100000", ""}) {
        SCOPED_TRACE(highest);
        WriteIni("r", "ntsc", highest);
        WsdSettings settings;
        // A bad number does not fail the read; the other keys still count and the limit keeps its
        // default of 1860.
        ASSERT_TRUE(ReadWsdIni(settings));
        EXPECT_EQ(settings.highest, 1860);
    }
}

TEST(WsdSceneBlock, EveryByteIsWrittenAndReadsBack)
{
    WsdSettings written;
    written.SetHostName("deck");
    written.SetSystem(false);
    written.startFrame = 250;
    written.chroma = 0;
    // The fill shows up in the comparisons below wherever a byte is left unwritten.
    std::vector<uint8_t> block(SceneBlockSize, 0xCC);
    WriteSceneBlock(written, block.data());
    // Numbers are 4 bytes, lowest first: the version 201, the start frame 250 and a zero field,
    // then the host name from byte 12.
    const std::vector<uint8_t> head = {201, 0, 0, 0,   250, 0,   0,   0, 0,
                                       0,   0, 0, 'd', 'e', 'c', 'k', 0};
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + head.size()), head);
    // The rest of the 260-byte name field after "deck", cleared up to byte 271.
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 16, block.begin() + 272),
              std::vector<uint8_t>(256, 0));
    // The last number is the line count: 0x0240 = 576.
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 272, block.end()),
              (std::vector<uint8_t>{0, 0, 0, 0, 0x40, 0x02, 0, 0}));
    WsdSettings read;
    ASSERT_TRUE(ReadSceneBlock(block.data(), read));
    EXPECT_STREQ(read.hostName, "deck");
    EXPECT_EQ(read.ntsc, 0);
    EXPECT_EQ(read.lines, PalLines);
    EXPECT_EQ(read.startFrame, 250);
    EXPECT_EQ(read.chroma, 0);
}

struct BlockFault {
    const char* name;
    int offset;
    std::vector<uint8_t> bytes;
};

TEST(WsdSceneBlock, ABlockThatCannotBeTrustedChangesNothing)
{
    // Each row spoils one field of a valid block by overwriting the bytes at its offset. A0 86 01
    // 00 is 100000, one past the limit, and the 260 letters fill the name field to its last byte,
    // leaving no room for a terminator.
    const BlockFault faults[] = {
        {"another version", 0, {200, 0, 0, 0}},
        {"lines neither NTSC nor PAL", 276, {0xFF, 0xFF, 0, 0}},
        {"no lines", 276, {0, 0, 0, 0}},
        {"negative start frame", 4, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"start frame past the limit", 4, {0xA0, 0x86, 0x01, 0}},
        {"unterminated host name", 12, std::vector<uint8_t>(260, 'x')},
    };
    WsdSettings good;
    good.SetHostName("deck");
    for (const BlockFault& f : faults) {
        SCOPED_TRACE(f.name);
        std::vector<uint8_t> block(SceneBlockSize);
        WriteSceneBlock(good, block.data());
        std::copy(f.bytes.begin(), f.bytes.end(), block.begin() + f.offset);
        WsdSettings read;
        // Values the block does not hold, so even a partial copy before the refusal would show.
        read.SetHostName("mine");
        read.startFrame = 7;
        EXPECT_FALSE(ReadSceneBlock(block.data(), read));
        EXPECT_STREQ(read.hostName, "mine");
        EXPECT_EQ(read.startFrame, 7);
        EXPECT_EQ(read.lines, NtscLines);
    }
}

struct ReplyCase {
    const char* reply;
    int frame;
};

TEST(WsdReplies, TheFrameFollowsTheFirstHashWithinTheBytesReceived)
{
    // The number after the first '#' counts, with spaces before it and other text after it
    // allowed. A sign, a letter or a number above 99999 gives 0, the same result as a real frame
    // 0.
    const ReplyCase cases[] = {
        {"frame #123 ok", 123},
        {"#0", 0},
        {"no mark", 0},
        {"# 45", 45},
        {"#12#34", 12},
        {"#x12", 0},
        {"#99999", 99999},
        {"#100000", 0},
        {"#-3", 0},
        {"", 0},
        {"at #00077\r\n", 77},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(FrameFromReply(c.reply, std::strlen(c.reply)), c.frame);
    }
    // A full buffer of digits with no terminator is read only as far as it goes.
    char full[80];
    std::memset(full, '9', sizeof(full));
    full[0] = '#';
    // 79 nines are far beyond an int and must end as 0, not as an overflowed number.
    EXPECT_EQ(FrameFromReply(full, sizeof(full)), 0);
    const char shortened[] = {'#', '4', '2', '7'};
    // With a length of 3 the '7' lies outside the reply, so the result is 42 and not 427.
    EXPECT_EQ(FrameFromReply(shortened, 3), 42);
}

}  // namespace
