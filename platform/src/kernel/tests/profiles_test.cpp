/*
 * Writes a sample INI file to a temporary folder, then reads and changes it through the private
 * profile calls. The fixture's read helper returns just the characters the call counted, and
 * fileText gives the raw bytes for checks on layout. Reads cover single values, lists separated by
 * nulls and integers; writes cover replacing, adding and deleting. The last test reaches the file
 * through mapped drives and the Windows folder and then provokes errors.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// Mixes CRLF and LF line ends, quoted values, a key without "=", and a second bookmarks section
// that differs in case. Lookups must stop at the first of the two sections, so the second Home
// value should not be returned.
const char* const sample = "; bookmarks of the exporter\r\n"
                           "[Bookmarks]\r\n"
                           "Home = http://example.org/  \r\n"
                           "Quoted=\"  spaced  \"\r\n"
                           "single='x'\r\n"
                           "NoValue\r\n"
                           "\r\n"
                           "[Numbers]\n"
                           "count=42\n"
                           "negative=-7\n"
                           "hex=0x1F\n"
                           "junk=12abc\n"
                           "empty=\n"
                           "[bookmarks]\n"
                           "Home=ignored, the first section wins\n";

class Profiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("profiles_" + std::to_string(getpid()));
        fs::create_directories(folder_);
        path_ = (folder_ / "Virivo.ini").string();
        std::ofstream(path_, std::ios::binary) << sample;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The buffer starts full of '#', so a count that is too large brings fill characters into the
    // result and fails the comparison. The size passed on includes the terminating null.
    std::string read(LPCSTR section, LPCSTR key, LPCSTR fallback = "dflt", DWORD size = 256)
    {
        std::string buffer(size, '#');
        DWORD count =
            GetPrivateProfileString(section, key, fallback, buffer.data(), size, path_.c_str());
        return buffer.substr(0, count);
    }
    // Binary mode keeps CR and LF as stored, which the checks on line ends need.
    std::string fileText()
    {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path folder_;
    std::string path_;
};

TEST_F(Profiles, ReadingValues)
{
    // A size includes the null: size 5 leaves room for "http", and size 1 for nothing. A fallback
    // is cut the same way, so "default" in 4 bytes gives "def", and it loses its trailing blanks.
    // A key that is present without a value gives an empty string, not the fallback.
    struct Case {
        const char* section;
        const char* key;
        const char* fallback;
        DWORD size;
        std::string expected;
    } cases[] = {
        {"Bookmarks", "Home", "dflt", 256, "http://example.org/"},
        {"BOOKMARKS", "home", "dflt", 256, "http://example.org/"},
        {"  Bookmarks ", " Home ", "dflt", 256, "http://example.org/"},
        {"Bookmarks", "Quoted", "dflt", 256, "  spaced  "},
        {"Bookmarks", "single", "dflt", 256, "x"},
        {"Bookmarks", "NoValue", "dflt", 256, ""},
        {"Bookmarks", "Missing", "dflt", 256, "dflt"},
        {"Bookmarks", "Missing", "trailing   ", 256, "trailing"},
        {"Bookmarks", "Missing", nullptr, 256, ""},
        {"Nowhere", "Home", "dflt", 256, "dflt"},
        {"Bookmarks", "Home", "dflt", 5, "http"},
        {"Bookmarks", "Home", "dflt", 1, ""},
        {"Bookmarks", "Missing", "default", 4, "def"},
        {"Numbers", "empty", "dflt", 256, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.section, c.key, c.fallback, c.size), c.expected)
            << c.section << "/" << c.key << " size " << c.size;
}

TEST_F(Profiles, Lists)
{
    using namespace std::string_literals;
    // A null section lists section names, and a null key lists the keys of one section. Each name
    // ends in a null and one more null ends the list. When the list is cut, the count is size - 2:
    // size 14 gives the 12 characters "Bookmarks\0Nu" followed by two nulls. A missing section
    // gives an empty list although a fallback is passed.
    struct Case {
        const char* section;
        DWORD size;
        std::string expected;  // what the returned count covers
        std::string tail;      // the bytes right after it
    } cases[] = {
        {nullptr, 256, "Bookmarks\0Numbers\0bookmarks\0"s, "\0"s},
        {nullptr, 14, "Bookmarks\0Nu"s, "\0\0"s},
        {"Bookmarks", 256, "Home\0Quoted\0single\0NoValue\0"s, "\0"s},
        {"Bookmarks", 8, "Home\0Q"s, "\0\0"s},
        {"Nowhere", 256, ""s, "\0"s},
    };
    for (const auto& c : cases) {
        // The buffer is longer than the largest size in the table, so the byte at c.size can be
        // read to see whether it was overwritten.
        std::string buffer(300, '#');
        DWORD count = GetPrivateProfileString(c.section, nullptr, "dflt", buffer.data(), c.size,
                                              path_.c_str());
        EXPECT_EQ(buffer.substr(0, count), c.expected)
            << (c.section ? c.section : "sections") << c.size;
        EXPECT_EQ(buffer.substr(count, c.tail.size()), c.tail);
        EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
    }

    std::string buffer(64, '#');
    DWORD count = GetPrivateProfileSection("numbers", buffer.data(), 64, path_.c_str());
    EXPECT_EQ(buffer.substr(0, count), "count=42\0negative=-7\0hex=0x1F\0junk=12abc\0empty=\0"s);
    count = GetPrivateProfileSection("numbers", buffer.data(), 16, path_.c_str());
    // The same rule for cut lists applies here: 16 - 2 = 14, which is "count=42", a null and
    // "negat".
    EXPECT_EQ(count, 14u);
    EXPECT_EQ(buffer.substr(0, 16), "count=42\0negat\0\0"s);
    count = GetPrivateProfileSectionNames(buffer.data(), 64, path_.c_str());
    // Duplicate sections are listed as they stand in the file, although lookups use the first.
    EXPECT_EQ(buffer.substr(0, count), "Bookmarks\0Numbers\0bookmarks\0"s);
}

TEST_F(Profiles, Integers)
{
    // "0x1F" is read as hexadecimal 31, and "12abc" stops at the first non-digit to give 12. An
    // empty value counts as missing and gives the fallback. Negative numbers come back as their
    // unsigned equivalent.
    struct Case {
        const char* key;
        int fallback;
        UINT expected;
    } cases[] = {
        {"count", 5, 42}, {"negative", 5, static_cast<UINT>(-7)}, {"hex", 5, 31}, {"junk", 5, 12},
        {"empty", 5, 5},  {"missing", -3, static_cast<UINT>(-3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("Numbers", c.key, c.fallback, path_.c_str()), c.expected)
            << c.key;
}

TEST_F(Profiles, WritingReplacesDeletesAndAdds)
{
    // Section and key are matched without regard to case, so this replaces the existing Home line
    // instead of adding a HOME line.
    EXPECT_TRUE(
        WritePrivateProfileString("bookmarks", "HOME", "http://new.example/", path_.c_str()));
    EXPECT_EQ(read("Bookmarks", "Home"), "http://new.example/");
    EXPECT_TRUE(WritePrivateProfileString("Bookmarks", "Added", "1", path_.c_str()));
    // A null value deletes the key; a null key, as used for Numbers below, deletes the whole
    // section.
    EXPECT_TRUE(WritePrivateProfileString("Bookmarks", "quoted", nullptr, path_.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Fresh", "Key", "value", path_.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Numbers", nullptr, nullptr, path_.c_str()));
    // Deleting a section that does not exist still counts as success.
    EXPECT_TRUE(WritePrivateProfileString("Absent", nullptr, nullptr, path_.c_str()));

    EXPECT_EQ(read("Bookmarks", "Quoted"), "dflt");
    EXPECT_EQ(read("Numbers", "count"), "dflt");
    EXPECT_EQ(read("Fresh", "key"), "value");
    std::string text = fileText();
    EXPECT_EQ(text.find("; bookmarks of the exporter\r\n"), 0u) << "comments stay";
    EXPECT_NE(text.find("\r\nHome=http://new.example/\r\n"), std::string::npos)
        << "the key keeps the name it was written with:\n"
        << text;
    // The first blank line in the file ends the Bookmarks section, so a new key has to come before
    // it.
    EXPECT_LT(text.find("Added=1"), text.find("\r\n\r\n")) << "added after the last key:\n" << text;
    EXPECT_NE(text.find("[Fresh]\r\nKey=value\r\n"), std::string::npos) << text;

    // The literal's own terminator supplies the second null that ends the list.
    EXPECT_TRUE(WritePrivateProfileSection("Bookmarks", "a=1\0b=2\0plain\0", path_.c_str()));
    std::string buffer(64, '#');
    DWORD count = GetPrivateProfileSection("Bookmarks", buffer.data(), 64, path_.c_str());
    // The length is given because of the embedded nulls: 4 + 4 + 6 = 14 bytes.
    EXPECT_EQ(buffer.substr(0, count), std::string("a=1\0b=2\0plain\0", 14));
    // Null data removes the section instead of emptying it to a given list.
    EXPECT_TRUE(WritePrivateProfileSection("Bookmarks", nullptr, path_.c_str()));
    EXPECT_EQ(read("Bookmarks", "a"), "dflt");
}

TEST_F(Profiles, FilesThroughTheMappingAndFailures)
{
    // The mapping ignores case, so "Q:\VIRIVO.INI" finds Virivo.ini.
    headless::SetDriveRoot('Q', folder_.string());
    EXPECT_EQ(read("Bookmarks", "Home"), "http://example.org/");
    std::string buffer(64, '#');
    DWORD count =
        GetPrivateProfileString("Numbers", "count", "", buffer.data(), 64, "Q:\\VIRIVO.INI");
    EXPECT_EQ(buffer.substr(0, count), "42");

    // A bare file name is looked up in the Windows folder, which may itself be given as a mapped
    // path. Drive Q must therefore stay set until the calls below are done.
    headless::SetWindowsFolder("Q:\\");
    count = GetPrivateProfileString("Numbers", "count", "", buffer.data(), 64, "virivo.ini");
    EXPECT_EQ(buffer.substr(0, count), "42");
    EXPECT_TRUE(WritePrivateProfileString("New", "k", "v", "created.ini"));
    EXPECT_TRUE(fs::exists(folder_ / "created.ini"));
    headless::ResetDriveRoots();

    // Reading from a missing file still delivers the fallback, with the error set beside it.
    count = GetPrivateProfileString("S", "k", "none", buffer.data(), 64, "/nonexistent/x.ini");
    EXPECT_EQ(buffer.substr(0, count), "none");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "/nonexistent/x.ini"));
    // A missing file would be created, as created.ini was above, so the error here concerns the
    // missing folder.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, nullptr, nullptr, path_.c_str()));
    // Root is not held back by the permission bits, so the write would succeed there.
    if (geteuid() != 0) {
        fs::permissions(path_, fs::perms::owner_read);
        EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", path_.c_str()));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    }
    // With size 0 there is no room even for a null, so the count must be 0.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "d", buffer.data(), 0, path_.c_str()), 0u);
}

}  // namespace
