/*
 * Checks a QvReader at the level of characters, names and numbers: header, line count, white
 * space, text put back or replayed, and input from files. Open builds a fresh reader over a string
 * kept in the fixture, so a reference from an earlier Open must not be used after the next one.
 * Reading a name or number takes in the header first, which is why the tests that put back or
 * replay text call GetVersion before. OpenFile does the same over a temporary file read through
 * zlib, and its tests run one content plain and compressed and expect equal results.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "readerfixture.h"

namespace {

using ReaderTest = ReaderFixture;

// The version GetVersion must return for the text; 0 marks a header that is refused.
struct HeaderCase {
    std::string text;
    float version;
};

TEST_F(ReaderTest, HeaderGivesTheVersion)
{
    // The encoding word is tied to the version, so 1.0 with utf8 is refused just as 3.0 is.
    // Further text after utf8 is allowed, and so is the end of the input in place of the line
    // feed.
    const HeaderCase cases[] = {
        {"#VRML V1.0 ascii\n", 1.0f},
        {"#VRML V2.0 utf8\n", 2.0f},
        {"#VRML V2.0 utf8 made by hand\n", 2.0f},
        {"#VRML V2.0 utf8", 2.0f},
        {"#VRML V1.0 utf8\n", 0.0f},
        {"#VRML V3.0 utf8\n", 0.0f},
        {"", 0.0f},
        {"VRML V1.0 ascii\n", 0.0f},
        {"#VRML V1.0 asci\n", 0.0f},
    };
    for (const HeaderCase& c : cases) {
        // FirstError looks at the oldest entry, so an error left by the case before would hide the
        // result of this one.
        log.Clear();
        EXPECT_EQ(Open(c.text).GetVersion(), c.version) << c.text;
        EXPECT_EQ(FirstError(), c.version == 0.0f ? "File does not have a valid header string" : "") << c.text;
    }
}

TEST_F(ReaderTest, OverlongHeaderIsCutAndItsRestReadAsContent)
{
    // 16 characters of header text and 240 blanks make exactly 256.
    QvReader& r = Open("#VRML V1.0 ascii" + std::string(240, ' ') + "XYZ\n");
    EXPECT_EQ(r.GetVersion(), 1.0f);
    // 256 characters are the header, the 257th ("X") is dropped.
    char c;
    ASSERT_EQ(r.GetChar(c), 1);
    EXPECT_EQ(c, 'Y');
}

TEST_F(ReaderTest, EveryLineEndCountsOneLine)
{
    const std::string endings[] = {"\n", "\r", "\r\n"};
    for (const std::string& eol : endings) {
        log.Clear();
        const std::string file = "#VRML V1.0 ascii" + eol + eol + "Cube {" + eol + "  width" + eol + eol + "  }" + eol;
        EXPECT_EQ(ReadFile(file), 0);
        ASSERT_EQ(log.Entries().size(), 2u);
        EXPECT_EQ(log.Entries()[1].text, "   File: main.wrl   Line   6") << "line end " << int(eol[0]);
    }
}

TEST_F(ReaderTest, LoneCarriageReturnAfterAnIdentifierIsStillALine)
{
    // Header, abc, def, an empty line and x make five lines. A carriage return lost while ending a
    // name would leave the count short.
    QvReader& r = Open("#VRML V1.0 ascii\rabc\rdef\r\rx");
    QvAtom name;
    ASSERT_EQ(r.ReadName(name, 1), 1);
    EXPECT_STREQ(name.Text(), "abc");
    ASSERT_EQ(r.ReadName(name, 1), 1);
    EXPECT_STREQ(name.Text(), "def");
    ASSERT_EQ(r.ReadName(name, 1), 1);
    EXPECT_STREQ(name.Text(), "x");
    EXPECT_EQ(r.lineNumber, 5);
}

TEST_F(ReaderTest, CommentsAreSkippedAndOneAtTheEndWithoutLineFeedIsAnError)
{
    QvReader& r = Open(kV1 + "# one\n  # two\nword # three");
    QvAtom name;
    ASSERT_EQ(r.ReadName(name, 1), 1);
    EXPECT_STREQ(name.Text(), "word");
    EXPECT_EQ(r.lineNumber, 4);
    EXPECT_TRUE(log.Entries().empty());
    // The unfinished comment is reported, yet SkipWhitespace still returns 1; the end of the input
    // shows in AtEnd.
    EXPECT_EQ(r.SkipWhitespace(), 1);
    EXPECT_EQ(FirstError(), "EOF reached before end of comment");
    EXPECT_EQ(r.AtEnd(), 1);
}

TEST_F(ReaderTest, CommasAreWhiteSpaceFromVersionTwoOn)
{
    QvReader& v2 = Open(kV2 + "1,2,3");
    float a, b, c;
    EXPECT_EQ(v2.ReadFloat(a) && v2.ReadFloat(b) && v2.ReadFloat(c), 1);
    EXPECT_EQ(c, 3.0f);
    // In version 1.0 the comma is not skipped, so the second read meets it instead of a digit and
    // fails.
    QvReader& v1 = Open(kV1 + "1,2");
    EXPECT_EQ(v1.ReadFloat(a), 1);
    EXPECT_EQ(v1.ReadFloat(b), 0);
}

TEST_F(ReaderTest, ByteFFOfTheFileIsPutBackLikeAnyOther)
{
    // The literal is split because c and d are hex digits and would be drawn into the escape. As a
    // signed char this byte equals -1, the usual value of EOF, but it must not end the input.
    QvReader& r = Open(kV1 + "ab\xFF" "cd");
    QvText word;
    ASSERT_EQ(r.ReadString(word), 1);
    EXPECT_EQ(std::string(word.text), "ab\xFF" "cd");
    QvReader& r2 = Open(kV1 + "ab\xFF");
    QvAtom name;
    ASSERT_EQ(r2.ReadName(name, 1), 1);
    EXPECT_STREQ(name.Text(), "ab");
    char c;
    ASSERT_EQ(r2.GetChar(c), 1);
    EXPECT_EQ(static_cast<unsigned char>(c), 0xFF);
    EXPECT_EQ(r2.GetChar(c), 0);
    EXPECT_EQ(r2.AtEnd(), 1);
}

TEST_F(ReaderTest, TokenPutBackIsDeliveredAgainBeforeTheStream)
{
    QvReader& r = Open(kV1 + "rest");
    r.GetVersion();
    QvAtom name;
    // Text put back joins the stream without a break, so a single name is read across both.
    r.PutBackToken("first");
    ASSERT_EQ(r.ReadName(name, 1), 1);
    EXPECT_STREQ(name.Text(), "firstrest");
    r.PutBackToken("again");
    ASSERT_EQ(r.ReadName(name, 1), 1);
    EXPECT_STREQ(name.Text(), "again");
}

TEST_F(ReaderTest, ReplayedTextEndsLikeTheInput)
{
    QvReader& r = Open(kV2 + "after");
    r.GetVersion();
    r.BeginReplay("inner");
    QvAtom name;
    ASSERT_EQ(r.ReadName(name, 1), 1);
    EXPECT_STREQ(name.Text(), "inner");
    char c;
    // GetChar fails where the replayed text ends, but AtEnd stays 0 because the input itself still
    // holds "after".
    EXPECT_EQ(r.GetChar(c), 0);
    EXPECT_EQ(r.AtEnd(), 0);
    r.EndReplay();
    ASSERT_EQ(r.ReadName(name, 1), 1);
    EXPECT_STREQ(name.Text(), "after");
}

class GzipReaderTest : public ReaderFixture {
protected:
    void TearDown() override
    {
        // The reader goes before the stream it reads from. A test that has closed the stream
        // itself sets it to null, so it is not closed twice.
        Reset();
        if (stream)
            gzclose(stream);
        std::filesystem::remove(path);
        ReaderFixture::TearDown();
    }

    // Writes the content to a file, compressed or plain, and opens it as the import driver does.
    QvReader& OpenFile(const std::string& content, bool compress)
    {
        // The process id keeps test processes that run at the same time from sharing a file.
        path = std::filesystem::temp_directory_path() / ("vrmlread_" + std::to_string(::getpid()) + ".wrl");
        if (compress) {
            gzFile out = gzopen(path.c_str(), "wb");
            gzwrite(out, content.data(), static_cast<unsigned>(content.size()));
            gzclose(out);
        } else {
            FILE* out = std::fopen(path.c_str(), "wb");
            std::fwrite(content.data(), 1, content.size(), out);
            std::fclose(out);
        }
        // gzopen also reads files that are not in gzip format and hands on their bytes unchanged,
        // so both forms open the same way.
        stream = gzopen(path.c_str(), "rb");
        Reset();
        reader = std::make_unique<QvReader>(nullptr, nullptr);
        reader->SetNodeFactory(&TestNodeFactory());
        reader->SetInput(stream);
        return *reader;
    }

    std::filesystem::path path;
    gzFile stream = nullptr;
};

// Enough content to cross several read blocks, with line ends of every kind at every offset.
TEST_F(GzipReaderTest, PlainAndCompressedFilesReadAlikeAcrossBlocks)
{
    std::string content = kV1 + "Separator {\n";
    const char* ends[] = {"\n", "\r", "\r\n"};
    for (int i = 0; i < 20000; ++i)
        content += std::string("Cube { width ") + std::to_string(i) + " }" + ends[i % 3];
    content += "}\n";
    for (bool compress : {false, true}) {
        QvReader& r = OpenFile(content, compress);
        ASSERT_EQ(ReadVrmlFile(r, root), 1) << FirstError();
        auto* group = dynamic_cast<QvGroup*>(root);
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->ChildCount(), 20000);
        EXPECT_EQ(static_cast<TestCube*>(group->ChildAt(12345))->width.value, 12345.0f);
        // The header, the Separator line, 20000 cubes and the closing brace give 20003 line ends,
        // counted up from 1.
        EXPECT_EQ(r.lineNumber, 20004);
        gzclose(stream);
        stream = nullptr;
    }
}

// Numbers of every length straddle the block ends of the stream at every offset.
TEST_F(GzipReaderTest, NumbersReadAlikeAcrossBlocks)
{
    std::vector<std::string> numbers;
    std::string content = kV1;
    for (int i = 0; content.size() < 200000; ++i) {
        // For i = 8 this gives "-8.3e-3", for i = 7 "-7.e-2" with no digit after the point.
        const std::string number = (i % 3 ? "-" : "") + std::to_string(i % 1000) + "." + std::string(i % 7, '3') + "e-" +
                                   std::to_string(i % 5);
        numbers.push_back(number);
        content += number + (i % 4 ? " " : "\r\n");
    }
    for (bool compress : {false, true}) {
        QvReader& r = OpenFile(content, compress);
        for (const std::string& number : numbers) {
            double value = 0;
            ASSERT_EQ(r.ReadDouble(value), 1) << number;
            ASSERT_EQ(value, std::strtod(number.c_str(), nullptr)) << number;
        }
        double after = 0;
        EXPECT_EQ(r.ReadDouble(after), 0);
        EXPECT_EQ(r.lineNumber, 2 + static_cast<int>((numbers.size() + 3) / 4));
        gzclose(stream);
        stream = nullptr;
    }
}

}  // namespace
