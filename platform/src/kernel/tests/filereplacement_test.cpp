/*
 * Checks that a file replaced through a temporary changes entirely or not at all. The tests open a
 * stream by a name on drive Q:, write to it with plain stdio and end it with a commit or a
 * discard. They then look at the real folder through the standard library instead of the calls
 * under test, so that a leftover temporary or a second file in another case shows up in the entry
 * count. The fixture gives each test its own folder and drive mapping, and takes both away
 * afterwards.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "filereplacement.h"
#include "headless.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// rather than throws.
std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The iterator leaves out "." and "..", so a folder holding just Old.txt counts 1.
size_t entries(const fs::path& folder)
{
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Drive Q: is a fresh folder holding Old.txt ("old contents", mode 0640).
class FileReplacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep runs going on at the same time out of each
        // other's folders.
        root_ = fs::temp_directory_path() /
                ("platform_replacement_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        std::ofstream(root_ / "Old.txt", std::ios::binary) << "old contents";
        // chmod sets the mode exactly, whatever the umask was when the file was made.
        chmod((root_ / "Old.txt").c_str(), 0640);
        headless::SetDriveRoot('Q', root_.string());
    }
    void TearDown() override
    {
        headless::ResetDriveRoots();
        // Gives back full access first, so that a test that restricts the folder cannot prevent
        // its removal.
        fs::permissions(root_, fs::perms::all);
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(FileReplacement, CommitReplacesTheTargetInPlaceOfItsOldContents)
{
    // The name differs in case from the file on disk, so the commit has to find Old.txt and not
    // make an OLD.TXT beside it.
    FILE* out = OpenFileReplacement("Q:\\OLD.TXT");
    ASSERT_NE(out, nullptr);
    std::fputs("new contents", out);
    EXPECT_EQ(contents(root_ / "Old.txt"), "old contents") << "untouched until the commit";
    EXPECT_EQ(entries(root_), 2u) << "the temporary lies beside the target";
    ASSERT_TRUE(CommitFileReplacement(out));
    EXPECT_EQ(contents(root_ / "Old.txt"), "new contents");
    EXPECT_EQ(entries(root_), 1u) << "no second file in another case, no temporary left";
    struct stat info;
    ASSERT_EQ(stat((root_ / "Old.txt").c_str(), &info), 0);
    // The mask drops the file type from st_mode and keeps the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the old file's permissions";

    // The same path for a target that does not exist yet, so there are no old contents or
    // permissions to carry over.
    out = OpenFileReplacement("Q:\\New.txt");
    ASSERT_NE(out, nullptr);
    std::fputs("made", out);
    ASSERT_TRUE(CommitFileReplacement(out));
    EXPECT_EQ(contents(root_ / "New.txt"), "made");
}

TEST_F(FileReplacement, DiscardKeepsTheOldFile)
{
    FILE* out = OpenFileReplacement("Q:\\Old.txt");
    ASSERT_NE(out, nullptr);
    std::fputs("half", out);
    DiscardFileReplacement(out);
    EXPECT_EQ(contents(root_ / "Old.txt"), "old contents");
    EXPECT_EQ(entries(root_), 1u);
}

TEST_F(FileReplacement, AWriteFailingPartWayLeavesTheOldFileWhole)
{
    // Files may not grow past 100 bytes while the replacement is written.
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with an
    // error instead.
    auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    FILE* out = OpenFileReplacement("Q:\\Old.txt");
    ASSERT_NE(out, nullptr);
    struct rlimit small = limit;
    // Just the soft limit is lowered, because an unprivileged process could not raise the hard one
    // again afterwards.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // 65536 bytes against a limit of 100, so the write breaks off after it has begun.
    std::string block(64 * 1024, 'x');
    std::fwrite(block.data(), 1, block.size(), out);
    BOOL committed = CommitFileReplacement(out);
    // Kept before anything else can change it. The limit and the signal are restored ahead of the
    // checks because they apply to the whole process, including any file the test's own output
    // goes to.
    DWORD error = GetLastError();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_FALSE(committed);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(contents(root_ / "Old.txt"), "old contents");
    EXPECT_EQ(entries(root_), 1u) << "the temporary is removed";
}

TEST_F(FileReplacement, ALinkKeepsItsPlaceAndADeviceIsWrittenDirectly)
{
    fs::create_symlink(root_ / "Old.txt", root_ / "link.txt");
    FILE* out = OpenFileReplacement("Q:\\LINK.TXT");
    ASSERT_NE(out, nullptr);
    std::fputs("through the link", out);
    ASSERT_TRUE(CommitFileReplacement(out));
    // The new text must land in the file the link points to; replacing the link itself would leave
    // a regular file here and the old text in Old.txt.
    EXPECT_TRUE(fs::is_symlink(root_ / "link.txt"));
    EXPECT_EQ(contents(root_ / "Old.txt"), "through the link");

    // A null device of the test's own, so that nothing outside the test is at stake.
    if (mknod((root_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device nodes here";
    out = OpenFileReplacement("Q:\\NULL");
    ASSERT_NE(out, nullptr);
    std::fputs("gone", out);
    EXPECT_TRUE(CommitFileReplacement(out));
    // The device node must survive, not give way to a regular file holding the text. The three
    // entries are Old.txt, link.txt and null.
    EXPECT_TRUE(fs::is_character_file(root_ / "null"));
    EXPECT_EQ(entries(root_), 3u);
}

TEST_F(FileReplacement, OpenFailures)
{
    fs::create_directories(root_ / "Folder");
    std::ofstream(root_ / "locked.txt") << "locked";
    // Renaming over a file needs write permission on the folder, not on the file, so a read-only
    // target is safe from replacement just because the open refuses it.
    chmod((root_ / "locked.txt").c_str(), 0444);
    struct Case {
        const char* target;
        DWORD error;
    };
    const Case cases[] = {
        {"Q:\\Missing\\x.txt", ERROR_PATH_NOT_FOUND},
        {"Q:\\folder", ERROR_ACCESS_DENIED},
        {"Q:\\LOCKED.TXT", ERROR_ACCESS_DENIED},
        {"", ERROR_INVALID_PARAMETER},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(OpenFileReplacement(row.target), nullptr) << row.target;
        EXPECT_EQ(GetLastError(), row.error) << row.target;
    }
    EXPECT_EQ(contents(root_ / "locked.txt"), "locked");

    // A stream that OpenFileReplacement did not make is refused and stays open, so the test closes
    // it itself.
    FILE* stranger = std::tmpfile();
    EXPECT_FALSE(CommitFileReplacement(stranger));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    std::fclose(stranger);
}

}  // namespace
