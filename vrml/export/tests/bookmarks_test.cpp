// The bookmark list on real INI files, and the links read from HTML pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bookmarklist.h"
#include "bookmarkurl.h"
#include "linkimport.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, named after the test and the process id, so that tests
// running at once in separate processes do not share an INI file. The file itself is not made
// here: path only names it, which is what the missing-file test relies on.
class BookmarkFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("bookmarks_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                  std::to_string(::getpid()));
        // A run that broke off may have left a folder of this name behind; its INI file would be
        // loaded as if the test had written it.
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "virivo.ini").string();
    }
    void TearDown() override {
        std::error_code ignored;
        // The failed-save test takes the write permission away, so it is given back before the
        // folder goes. The error_code overload keeps a test that never wrote the file from
        // throwing here.
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(folder);
    }
    // Binary mode keeps the CR LF pairs of the texts as given; the temporary stream closes the
    // file before the function returns.
    void WriteFile(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
    std::string FileText() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Saves with one list and loads with another, so the result can only hold what went through
    // the file. The checks are EXPECT because gtest's ASSERT needs a function returning void.
    BookmarkList RoundTrip(const std::vector<BookmarkEntry>& entries) const {
        BookmarkList list;
        for (const auto& entry : entries) list.Append(entry);
        EXPECT_TRUE(list.Save(path));
        BookmarkList loaded;
        EXPECT_TRUE(loaded.Load(path));
        return loaded;
    }

    fs::path folder;
    std::string path;
};

TEST_F(BookmarkFileTest, MissingFileGivesAnEmptyListThatCanBeSaved) {
    BookmarkList list;
    EXPECT_TRUE(list.Load(path));
    EXPECT_EQ(0u, list.Count());
    list.Append({"http://a/", "A"});
    EXPECT_TRUE(list.Save(path));
    EXPECT_NE(std::string::npos, FileText().find("[Bookmarks]\r\nhttp://a/=A\r\n"));
}

TEST_F(BookmarkFileTest, LinesLoadInOrderAndOtherSectionsStay) {
    WriteFile("[Other]\r\nkeep=1\r\n[Bookmarks]\r\nhttp://b/=Second=half\r\nhttp://a/=First\r\nbare\r\n");
    BookmarkList list;
    ASSERT_TRUE(list.Load(path));
    ASSERT_EQ(3u, list.Count());
    EXPECT_EQ("http://b/", list.Entries()[0].url);
    EXPECT_EQ("Second=half", list.Entries()[0].description);
    EXPECT_EQ("http://a/", list.Entries()[1].url);
    EXPECT_EQ("bare", list.Entries()[2].url);
    EXPECT_EQ("", list.Entries()[2].description);
    list.Remove(1);
    ASSERT_TRUE(list.Save(path));
    char value[16];
    // Read through the profile call and not through the list, as the list holds nothing of other
    // sections. A lost key would give the empty default and fail the comparison.
    GetPrivateProfileString("Other", "keep", "", value, sizeof(value), path.c_str());
    EXPECT_STREQ("1", value);
    BookmarkList again;
    again.Load(path);
    ASSERT_EQ(2u, again.Count());
    EXPECT_EQ("bare", again.Entries()[1].url);
}

TEST_F(BookmarkFileTest, HostileTextsComeBackAsSaved) {
    // The fields ending in Back are what must be loaded after the save. They differ from the input
    // only where a line break or a tab stood.
    struct Case {
        std::string url, description, urlBack, descriptionBack;
    };
    // Each control character becomes one space, so CR LF in the URL comes back as two. Texts with
    // percent signs must come back unchanged, even "%3Bplain", which looks like an escaped
    // semicolon.
    const Case cases[] = {
        {"http://x/?a=1&b=2", "query", "http://x/?a=1&b=2", "query"},
        {"http://x/?q=%3D%25", "encoded already", "http://x/?q=%3D%25", "encoded already"},
        {"http://x/a%20b", "percent kept", "http://x/a%20b", "percent kept"},
        {";not a comment", "semicolon", ";not a comment", "semicolon"},
        {"[not a section]", "bracket", "[not a section]", "bracket"},
        {"%3Bplain", "looks escaped", "%3Bplain", "looks escaped"},
        {"http://x/\r\n[Evil]", "two\nlines\tand tab", "http://x/  [Evil]", "two lines and tab"},
        {"", "empty URL", "", "empty URL"},
        {"http://x/#Camera", "", "http://x/#Camera", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The second entry shows that the first one neither swallows the line after it nor ends
        // the section early.
        BookmarkList loaded = RoundTrip({{c.url, c.description}, {"http://after/", "next"}});
        ASSERT_EQ(2u, loaded.Count());
        EXPECT_EQ(c.urlBack, loaded.Entries()[0].url);
        EXPECT_EQ(c.descriptionBack, loaded.Entries()[0].description);
        EXPECT_EQ("http://after/", loaded.Entries()[1].url);
        // A line holding just "[Evil]" would start a section of its own and cut the bookmarks off
        // there.
        EXPECT_EQ(std::string::npos, FileText().find("[Evil]\r\n"));
    }
}

TEST_F(BookmarkFileTest, SameUrlKeepsOneLineWithTheLaterDescription) {
    // URLs are matched without regard to case: the third entry meets the first, whose place and
    // spelling stay while its description turns from "old" to "new".
    BookmarkList loaded = RoundTrip({{"http://a/", "old"}, {"http://b/", "b"}, {"HTTP://A/", "new"}});
    ASSERT_EQ(2u, loaded.Count());
    EXPECT_EQ("http://a/", loaded.Entries()[0].url);
    EXPECT_EQ("new", loaded.Entries()[0].description);
    EXPECT_EQ("http://b/", loaded.Entries()[1].url);
}

TEST_F(BookmarkFileTest, ASectionOfFortyKilobytesIsKeptWhole) {
    std::vector<BookmarkEntry> entries;
    // A line has 23 characters of address, up to 3 digits, the equals sign, 40 letters and CR LF,
    // at most 69 in all. 800 of them make about 55,000 bytes, well over the 40,000 checked below.
    for (int i = 0; i < 800; ++i) {
        entries.push_back({"http://example.org/page" + std::to_string(i), std::string(40, 'a' + i % 26)});
    }
    BookmarkList loaded = RoundTrip(entries);
    ASSERT_EQ(entries.size(), loaded.Count());
    EXPECT_GT(FileText().size(), 40000u);
    EXPECT_EQ("http://example.org/page799", loaded.Entries()[799].url);
    // Saving over the large section must replace it; lines left from the first save would show in
    // the count.
    ASSERT_TRUE(loaded.Save(path));
    BookmarkList again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(entries.size(), again.Count());
}

TEST_F(BookmarkFileTest, AFailedSaveReportsAndKeepsTheOldFile) {
    RoundTrip({{"http://a/", "A"}});
    const std::string before = FileText();
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
    BookmarkList list;
    // A different entry from the one on disk, so that even a partial write would change the text
    // compared below.
    list.Append({"http://b/", "B"});
    EXPECT_FALSE(list.Save(path));
    EXPECT_EQ(before, FileText());
    // The folder "missing" was never made, and an empty path names no file; both must be reported
    // by the return value.
    EXPECT_FALSE(list.Save((folder / "missing" / "virivo.ini").string()));
    EXPECT_FALSE(list.Save(""));
}

TEST(BookmarkIniPath, FitsIntoThePlatformsPathLength) {
    EXPECT_EQ("C:\\cfg\\virivo.ini", BookmarkIniPath("C:\\cfg"));
    EXPECT_EQ("C:\\cfg\\virivo.ini", BookmarkIniPath("C:\\cfg\\"));
    EXPECT_EQ("virivo.ini", BookmarkIniPath(""));
    // The backslash and "virivo.ini" take 11 characters and the closing null one. With MAX_PATH at
    // 260 the folder may have 248, giving a path of 259; one more must give an empty string, not a
    // shortened path.
    const std::string longest(MAX_PATH - 1 - 11, 'f');
    EXPECT_EQ(longest + "\\virivo.ini", BookmarkIniPath(longest));
    EXPECT_EQ("", BookmarkIniPath(longest + "f"));
}

TEST(BookmarkSection, ReadsLinesUpToTheEmptyOne) {
    // Lines end in a null and an empty line ends the block, so "c=ignored" is not read. The size
    // passed leaves out the null that the compiler adds to the literal.
    const char block[] = "a=1\0b\0=only description\0\0c=ignored\0";
    BookmarkList list;
    list.ReadSection(block, sizeof(block) - 1);
    ASSERT_EQ(3u, list.Count());
    EXPECT_EQ("b", list.Entries()[1].url);
    EXPECT_EQ("", list.Entries()[2].url);
    EXPECT_EQ("only description", list.Entries()[2].description);
}

TEST(LinksInHtml, AnchorsAsWritten) {
    struct Case {
        const char* name;
        std::string html;
        std::vector<BookmarkEntry> links;
    };
    // The search is literal: capitals, one space and double quotes are required, but no opening
    // bracket. The description runs from the next ">" to the next "<", with entities and line
    // breaks kept. Where the input ends early, the link keeps what was collected so far.
    const Case cases[] = {
        {"plain", "<p><A HREF=\"http://a/\">Page A</A></p>", {{"http://a/", "Page A"}}},
        {"two, text kept as written",
         "<A HREF=\"u1\" title=x>one &amp;\n two</A><A HREF=\"u2\">2</A>",
         {{"u1", "one &amp;\n two"}, {"u2", "2"}}},
        {"lower case", "<a href=\"http://a/\">x</a>", {}},
        {"single quotes", "<A HREF='http://a/'>x</A>", {}},
        {"two spaces", "<A  HREF=\"http://a/\">x</A>", {}},
        {"second A consumed", "<AA HREF=\"http://a/\">x</A>", {}},
        {"outside a tag", "text A HREF=\"u\" more > desc<", {{"u", " desc"}}},
        {"ends in the URL", "<A HREF=\"http://cut", {{"http://cut", ""}}},
        {"ends in the tag", "<A HREF=\"u\" tar", {{"u", ""}}},
        {"ends in the text", "<A HREF=\"u\">to the end", {{"u", "to the end"}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto links = LinksInHtml(c.html);
        ASSERT_EQ(c.links.size(), links.size());
        for (size_t i = 0; i < links.size(); ++i) {
            EXPECT_EQ(c.links[i].url, links[i].url);
            EXPECT_EQ(c.links[i].description, links[i].description);
        }
    }
}

TEST(LinksInHtml, LongTextsAreCutAndTheRestSkipped) {
    const std::string url(1100, 'u');
    const std::string text(1100, 't');
    // Both texts have 1100 characters and keep 1022. The 78 left over must be passed by without
    // losing the place, or the link "next" would not be found.
    const auto links = LinksInHtml("<A HREF=\"" + url + "\">" + text + "</A><A HREF=\"next\">n</A>");
    ASSERT_EQ(2u, links.size());
    EXPECT_EQ(url.substr(0, 1022), links[0].url);
    EXPECT_EQ(text.substr(0, 1022), links[0].description);
    EXPECT_EQ("next", links[1].url);
}

TEST_F(BookmarkFileTest, ImportReadsAFileAndAppends) {
    const std::string html = (folder / "links.htm").string();
    std::ofstream(html) << "<A HREF=\"http://a/\">A</A>";
    std::vector<BookmarkEntry> links{{"first", ""}};
    EXPECT_TRUE(ImportLinks(html, links));
    ASSERT_EQ(2u, links.size());
    EXPECT_EQ("http://a/", links[1].url);
    // A file that can't be opened gives false and leaves the links already collected as they are.
    EXPECT_FALSE(ImportLinks((folder / "none.htm").string(), links));
    EXPECT_EQ(2u, links.size());
}

TEST(BookmarkUrl, CameraAfterTheLastMark) {
    struct Case {
        std::string text;
        bool withCamera;
        std::string url, camera;
    };
    const Case cases[] = {
        {"http://a/w.wrl#Entry", true, "http://a/w.wrl", "Entry"},
        {"http://a/#x#View", true, "http://a/#x", "View"},
        {"http://a/w.wrl", true, "http://a/w.wrl", ""},
        {"http://a/w.wrl#", true, "http://a/w.wrl", ""},
        {"http://a/w.wrl#Entry", false, "http://a/w.wrl#Entry", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Filled beforehand to show which outputs are written: the URL in each case, the camera
        // only where a pointer is passed.
        std::string url = "old", camera = "old";
        // With a null camera pointer the text is not split at all, so "#Entry" stays part of the
        // URL.
        SplitBookmarkUrl(c.text, url, c.withCamera ? &camera : nullptr);
        EXPECT_EQ(c.url, url);
        EXPECT_EQ(c.withCamera ? c.camera : "old", camera);
    }
    const std::string camera = "View", none;
    EXPECT_EQ("u#View", JoinBookmarkUrl("u", &camera));
    EXPECT_EQ("u", JoinBookmarkUrl("u", &none));
    EXPECT_EQ("u", JoinBookmarkUrl("u", nullptr));
}

}  // namespace
