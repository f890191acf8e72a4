/*
 * Runs the show command inside the test program on a BMP it has written itself, then checks the
 * BMP that comes out. An empty return means success and one line of report on the stream; a
 * refusal returns its text and leaves the stream empty.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "enginefixture.h"
#include "panoramashow.h"

namespace {

std::string Scratch(const std::string& name) {
    const char* folder = std::getenv("TEST_TMPDIR");
    return (folder ? std::string(folder) : std::string("/tmp/")) + name;
}

// A file that cannot be opened gives no bytes, so the size check in the test fails before any
// header is read.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(file)) != EOF) bytes.push_back(uint8_t(c));
        std::fclose(file);
    }
    return bytes;
}

// The test panorama as a BMP file.
std::string WritePanorama(const std::string& name) {
    const TestPanorama panorama(256, 128);
    const std::string path = Scratch(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    // 0x4D42 is stored low byte first and reads BM. The rows start at 54, behind the headers of 14
    // and 40 bytes.
    BITMAPFILEHEADER header{0x4D42, DWORD(54 + panorama.rows.size()), 0, 0, 54};
    std::fwrite(&header, 14, 1, file);
    std::fwrite(&panorama.header, 40, 1, file);
    std::fwrite(panorama.rows.data(), panorama.rows.size(), 1, file);
    std::fclose(file);
    return path;
}

TEST(PanoramaShow, WritesTheWindowsPixelsAsABmpFile) {
    const std::string picture = WritePanorama("show-source.bmp");
    const std::string view = Scratch("show-view.bmp");
    // The name is fixed, so a view left by an earlier run could otherwise pass for this one's.
    std::remove(view.c_str());
    std::ostringstream out;
    ASSERT_EQ(RunPanoramaShow({"panorama-show", picture, view, "size=33x20", "pan=-40", "fov=60", "frames=3"}, out),
              "");
    EXPECT_EQ(out.str(), view + ": 33 x 20, 3 frames\n");
    const std::vector<uint8_t> bytes = ReadAll(view);
    // 33 pixels take 99 bytes, padded to 100 a row.
    ASSERT_EQ(bytes.size(), 54u + 100u * 20u);
    BITMAPINFOHEADER header;
    // Copied out, because byte 14 is not aligned for the header's 32-bit fields.
    std::memcpy(&header, bytes.data() + 14, 40);
    EXPECT_EQ(header.biWidth, 33);
    EXPECT_EQ(header.biHeight, 20);
    EXPECT_EQ(header.biBitCount, 24);
    // Something of the panorama is shown: not one colour all over.
    bool varied = false;
    for (size_t i = 54 + 3; i < bytes.size(); ++i) varied |= bytes[i] != bytes[54 + i % 3];
    EXPECT_TRUE(varied);
}

TEST(PanoramaShow, RefusesWhatItCannotShow) {
    const std::string picture = WritePanorama("show-refused.bmp");
    const std::string out = Scratch("show-refused-view.bmp");
    // Each line has one reason to be refused: no output name, a width of 0, no height, a pan that
    // is no number, a field too wide, no frames, an unknown option, a missing source.
    const std::vector<std::vector<std::string>> refused = {
        {"panorama-show", picture},
        {"panorama-show", picture, out, "size=0x10"},
        {"panorama-show", picture, out, "size=10"},
        {"panorama-show", picture, out, "pan=nan"},
        {"panorama-show", picture, out, "fov=180"},
        {"panorama-show", picture, out, "frames=0"},
        {"panorama-show", picture, out, "speed=3"},
        {"panorama-show", Scratch("show-missing.bmp"), out},
    };
    for (const auto& words : refused) {
        std::ostringstream text;
        EXPECT_NE(RunPanoramaShow(words, text), "") << words.back();
        EXPECT_EQ(text.str(), "");
    }
}

}  // namespace
