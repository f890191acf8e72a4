#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "GvOxPanClassDesc.h"

namespace {

// A 256 x 128, 24-bit BMP file of a colour ramp.
std::string WriteBmp(const std::string& name) {
    const int width = 256, height = 128, rowBytes = width * 3;
    std::vector<uint8_t> bytes(54 + rowBytes * height);
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, uint32_t(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, uint32_t(rowBytes * height));
    for (size_t i = 54; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

std::string Command(const std::vector<std::string>& words, std::string& out) {
    out.clear();
    return thePanClassDesc.RunScriptCommand(words, out);
}

TEST(PanoramaFileCommands, TheDescriptorOffersThemWithTheirUsage) {
    ASSERT_EQ(thePanClassDesc.ScriptCommandCount(), 2);
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(0).name, "panorama-write");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(0).usage, "IMAGE OUT [bmp|jpeg] [QUALITY] [thumbnail]");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(1).name, "panorama-chunks");
    EXPECT_STREQ(thePanClassDesc.GetScriptCommand(1).usage, "FILE");
}

TEST(PanoramaFileCommands, APictureStoredIsListedChunkByChunk) {
    const std::string picture = WriteBmp("panorama-commands.bmp");
    struct Case {
        std::vector<std::string> options;
        std::string image;
        bool thumbnail;
    } cases[] = {
        {{"bmp"}, "BMP 256 x 128, 24 bits", false},
        {{"jpeg", "90", "thumbnail"}, "JPEG 256 x 128", true},
    };
    for (const Case& c : cases) {
        const std::string file = testing::TempDir() + "panorama-commands-" + c.options[0] + ".hlgv";
        std::vector<std::string> words = {"panorama-write", picture, file};
        words.insert(words.end(), c.options.begin(), c.options.end());
        std::string out;
        ASSERT_EQ(Command(words, out), "") << c.options[0];
        EXPECT_EQ(out.rfind(file + ": ", 0), 0u) << out;
        ASSERT_EQ(Command({"panorama-chunks", file}, out), "") << c.options[0];
        EXPECT_NE(out.find("\"BTMP\""), std::string::npos) << out;
        EXPECT_NE(out.find(c.image), std::string::npos) << out;
        EXPECT_EQ(out.find("\"NAIL\"") != std::string::npos, c.thumbnail) << out;
    }
}

TEST(PanoramaFileCommands, BadWordsGetTheirError) {
    const std::string picture = WriteBmp("panorama-commands-words.bmp");
    const std::string missing = testing::TempDir() + "no-such-panorama.hlgv";
    struct Case {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"panorama-write", picture}, "usage: panorama-write IMAGE OUT [bmp|jpeg] [QUALITY] [thumbnail]"},
        {{"panorama-write", picture, missing, "gif"},
         "usage: panorama-write IMAGE OUT [bmp|jpeg] [QUALITY] [thumbnail]"},
        {{"panorama-write", picture, missing, "101"},
         "usage: panorama-write IMAGE OUT [bmp|jpeg] [QUALITY] [thumbnail]"},
        {{"panorama-write", missing, missing}, "cannot read " + missing},
        {{"panorama-chunks"}, "usage: panorama-chunks FILE"},
        {{"panorama-view"}, "the panorama utility offers no command \"panorama-view\""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Command(c.words, out), c.error) << c.words.back();
        EXPECT_EQ(out, "");
    }
    std::string out;
    EXPECT_EQ(Command({"panorama-chunks", missing}, out).rfind(missing + ": ", 0), 0u);
}

}  // namespace
