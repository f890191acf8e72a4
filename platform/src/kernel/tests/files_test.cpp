/*
 * Tests the file calls against a small real tree mapped to drive Q:. The calls get names with
 * backslashes and often in another case, while the results are compared with what the standard
 * library finds on disk. One table runs single calls for their success or error code, with the
 * tree rebuilt before each row; the other tests follow handles, listings, path names and temporary
 * files through several steps. The current folder and TMPDIR belong to the whole process, so the
 * fixture saves them before a test and puts them back after it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "headless.h"
#include "tchar.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// Reads the bytes directly from disk, without the drive mapping. A missing file gives an empty
// string.
std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces whatever the file held. The unnamed stream is closed at the end of the statement, so
// the text is on disk when the function returns.
void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Drive Q: is a fresh folder holding Data\Scene.WRL, Data\notes.txt, Data\sub\inner.txt, the folder
// Empty and a read-only file; the current folder and TMPDIR come back after each test.
class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name give each test process and each test a folder of its own.
        root_ = fs::temp_directory_path() /
                ("platform_files_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        makeTree();
        previousFolder_ = fs::current_path();
        // The text is copied because a later setenv may invalidate the pointer. hadTmp_ tells a
        // variable that was unset from one that was empty, so that TearDown can restore either
        // state.
        const char* tmp = std::getenv("TMPDIR");
        hadTmp_ = tmp != nullptr;
        previousTmp_ = tmp ? tmp : "";
    }
    void TearDown() override
    {
        // Done first, since a test may have made a folder inside root_ the current one, and that
        // is about to be removed.
        fs::current_path(previousFolder_);
        if (hadTmp_)
            setenv("TMPDIR", previousTmp_.c_str(), 1);
        else
            unsetenv("TMPDIR");
        headless::ResetDriveRoots();
        fs::remove_all(root_);
    }
    // Starts from nothing, so it can be called again in the middle of a test to undo deletions,
    // moves and new folders.
    void makeTree()
    {
        fs::remove_all(root_);
        fs::create_directories(root_ / "Data" / "sub");
        fs::create_directories(root_ / "Empty");
        writeText(root_ / "Data" / "Scene.WRL", "hello");
        writeText(root_ / "Data" / "notes.txt", "notes");
        writeText(root_ / "Data" / "sub" / "inner.txt", "inner");
        writeText(root_ / "readonly.txt", "locked");
        // Leaves no write permission for anyone, which the attribute call is expected to report as
        // read-only.
        fs::permissions(root_ / "readonly.txt", fs::perms::owner_read | fs::perms::group_read);
        headless::SetDriveRoot('Q', root_.string());
    }
    // Gives the names in the order the search returns them, which the listing test compares as
    // well. A pattern that matches nothing gives an empty list and leaves no search to close.
    std::vector<std::string> list(const char* pattern)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATA found;
        HANDLE search = FindFirstFile(pattern, &found);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        // The first name already came with FindFirstFile, so it is stored before FindNextFile
        // overwrites the record.
        do
            names.push_back(found.cFileName);
        while (FindNextFile(search, &found));
        // A listing must end because the names ran out and not through some other failure. The
        // check comes before FindClose, which could change the last error.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(search));
        return names;
    }
    fs::path root_;
    fs::path previousFolder_;
    bool hadTmp_ = false;
    std::string previousTmp_;
};

// Tells whether the open succeeds and closes the file again. The error of the open is saved and
// put back, so that the caller sees it and not one left by CloseHandle.
bool opens(const char* name, DWORD access, DWORD disposition)
{
    HANDLE file = CreateFile(name, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = GetLastError();
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    SetLastError(error);
    return true;
}

TEST_F(Files, PathAndErrorCases)
{
    struct Case {
        const char* what;
        std::function<bool()> call;
        // For a failing row, the exact last error that the call must leave.
        DWORD error;  // ERROR_SUCCESS: the call succeeds
    };
    // Rows may change the tree freely and in any order, as none sees what another did.
    // Neighbouring rows often differ in one point that decides the error, such as a missing file
    // against a missing folder.
    const std::vector<Case> cases = {
        {"open a missing file",
         [] { return opens("Q:\\Data\\missing.wrl", GENERIC_READ, OPEN_EXISTING); },
         ERROR_FILE_NOT_FOUND},
        {"open in a missing folder",
         [] { return opens("Q:\\Nowhere\\x.wrl", GENERIC_READ, OPEN_EXISTING); },
         ERROR_PATH_NOT_FOUND},
        {"create a new file over one in another case",
         [] { return opens("Q:\\data\\SCENE.wrl", GENERIC_WRITE, CREATE_NEW); }, ERROR_FILE_EXISTS},
        {"open a folder", [] { return opens("Q:\\Data", GENERIC_READ, OPEN_EXISTING); },
         ERROR_ACCESS_DENIED},
        {"write a read-only file",
         [] { return opens("Q:\\readonly.txt", GENERIC_WRITE, OPEN_EXISTING); },
         ERROR_ACCESS_DENIED},
        {"read a read-only file",
         [] { return opens("Q:\\READONLY.TXT", GENERIC_READ, OPEN_EXISTING); }, ERROR_SUCCESS},
        {"delete a missing file", [] { return DeleteFile("Q:\\Data\\missing.wrl") != FALSE; },
         ERROR_FILE_NOT_FOUND},
        {"delete a folder", [] { return DeleteFile("Q:\\Data") != FALSE; }, ERROR_ACCESS_DENIED},
        {"delete a read-only file", [] { return DeleteFile("Q:\\readonly.txt") != FALSE; },
         ERROR_ACCESS_DENIED},
        {"delete in another case", [] { return DeleteFile("Q:\\DATA\\NOTES.TXT") != FALSE; },
         ERROR_SUCCESS},
        {"remove a folder not empty", [] { return RemoveDirectory("Q:\\DATA\\SUB") != FALSE; },
         ERROR_DIR_NOT_EMPTY},
        {"remove a file as a folder",
         [] { return RemoveDirectory("Q:\\Data\\notes.txt") != FALSE; }, ERROR_DIRECTORY},
        {"remove a missing folder", [] { return RemoveDirectory("Q:\\Gone") != FALSE; },
         ERROR_FILE_NOT_FOUND},
        {"remove an empty folder", [] { return RemoveDirectory("q:\\empty") != FALSE; },
         ERROR_SUCCESS},
        {"create an existing folder", [] { return CreateDirectory("Q:\\DATA", nullptr) != FALSE; },
         ERROR_ALREADY_EXISTS},
        {"create a folder in a missing one",
         [] { return CreateDirectory("Q:\\Nowhere\\New", nullptr) != FALSE; },
         ERROR_PATH_NOT_FOUND},
        {"create a folder", [] { return CreateDirectory("Q:\\Data\\New", nullptr) != FALSE; },
         ERROR_SUCCESS},
        {"move onto an existing file",
         [] { return MoveFileEx("Q:\\Data\\notes.txt", "Q:\\Data\\scene.wrl", 0) != FALSE; },
         ERROR_ALREADY_EXISTS},
        {"move replacing an existing file",
         [] {
             // The target is spelled in another case than Scene.WRL on disk. Without the flag the
             // same move fails in the row before.
             return MoveFileEx("Q:\\Data\\notes.txt", "Q:\\Data\\scene.wrl",
                               MOVEFILE_REPLACE_EXISTING) != FALSE;
         },
         ERROR_SUCCESS},
        {"move replacing a read-only file",
         [] {
             // The flag allows replacing a file, but not one that is read-only.
             return MoveFileEx("Q:\\Data\\notes.txt", "Q:\\readonly.txt",
                               MOVEFILE_REPLACE_EXISTING) != FALSE;
         },
         ERROR_ACCESS_DENIED},
        {"move replacing a folder",
         [] {
             // Not even an empty folder gives way to a file.
             return MoveFileEx("Q:\\Data\\notes.txt", "Q:\\Empty", MOVEFILE_REPLACE_EXISTING) !=
                    FALSE;
         },
         ERROR_ACCESS_DENIED},
        {"move a missing file",
         [] { return MoveFileEx("Q:\\Data\\gone.txt", "Q:\\x.txt", 0) != FALSE; },
         ERROR_FILE_NOT_FOUND},
        {"move with an unknown flag",
         [] { return MoveFileEx("Q:\\Data\\notes.txt", "Q:\\x.txt", 0x100) != FALSE; },
         ERROR_INVALID_PARAMETER},
        {"attributes of a missing file",
         [] { return GetFileAttributes("Q:\\Data\\gone.txt") != INVALID_FILE_ATTRIBUTES; },
         ERROR_FILE_NOT_FOUND},
        {"attributes in a missing folder",
         [] { return GetFileAttributes("Q:\\Gone\\gone.txt") != INVALID_FILE_ATTRIBUTES; },
         ERROR_PATH_NOT_FOUND},
        {"list what matches nothing",
         [] {
             // The folder exists and the pattern finds nothing in it, which is a missing file; the
             // next row lacks the folder itself, which is a missing path.
             WIN32_FIND_DATA found;
             return FindFirstFile("Q:\\Data\\*.bmp", &found) != INVALID_HANDLE_VALUE;
         },
         ERROR_FILE_NOT_FOUND},
        {"list a missing folder",
         [] {
             WIN32_FIND_DATA found;
             return FindFirstFile("Q:\\Gone\\*", &found) != INVALID_HANDLE_VALUE;
         },
         ERROR_PATH_NOT_FOUND},
        {"enter a file as the current folder",
         [] { return SetCurrentDirectory("Q:\\Data\\notes.txt") != FALSE; }, ERROR_DIRECTORY},
        {"enter a missing folder", [] { return SetCurrentDirectory("Q:\\Gone") != FALSE; },
         ERROR_FILE_NOT_FOUND},
        {"short name of a missing file",
         [] {
             char name[MAX_PATH];
             return GetShortPathName("Q:\\Data\\gone.txt", name, MAX_PATH) != 0;
         },
         ERROR_FILE_NOT_FOUND},
        {"close a handle twice",
         [] {
             // The second close is the one tested: a closed handle must no longer be accepted.
             HANDLE file = CreateFile("Q:\\Data\\Scene.WRL", GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
             CloseHandle(file);
             return CloseHandle(file) != FALSE;
         },
         ERROR_INVALID_HANDLE},
    };
    for (const auto& row : cases) {
        // Needed because rows use up the same files: one deletes notes.txt and a later one moves
        // it.
        makeTree();
        // Cleared so that a code left by the row before cannot pass for this row's error.
        SetLastError(ERROR_SUCCESS);
        bool succeeded = row.call();
        EXPECT_EQ(succeeded, row.error == ERROR_SUCCESS) << row.what;
        // After a success the last error is not looked at, as some calls set it even then; opening
        // an existing file with OPEN_ALWAYS is one.
        if (!succeeded) {
            EXPECT_EQ(GetLastError(), row.error) << row.what;
        }
    }
}

TEST_F(Files, ReplacingMoveAndDeleteReachTheFilesThemselves)
{
    ASSERT_TRUE(
        MoveFileEx("Q:\\DATA\\NOTES.TXT", "Q:\\Data\\scene.wrl", MOVEFILE_REPLACE_EXISTING));
    // The file keeps its spelling on disk, Scene.WRL, and takes the contents of notes.txt.
    EXPECT_EQ(contents(root_ / "Data" / "Scene.WRL"), "notes");
    EXPECT_FALSE(fs::exists(root_ / "Data" / "notes.txt"));
    EXPECT_FALSE(fs::exists(root_ / "Data" / "scene.wrl")) << "no second file in another case";
    // A third spelling of the name must still reach the same file.
    ASSERT_TRUE(DeleteFile("q:\\data\\scene.WRL"));
    EXPECT_FALSE(fs::exists(root_ / "Data" / "Scene.WRL"));
}

TEST_F(Files, ReadWriteSeekAndSize)
{
    HANDLE file = CreateFile("Q:\\Data\\out.bin", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                             nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // CREATE_ALWAYS made a new file here, so nothing is reported as already existing.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "abcdef", 6, &done, nullptr));
    EXPECT_EQ(done, 6u);
    // Starts at a value that cannot be right, so the 0 expected below must have been written by
    // the call.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 6u);
    EXPECT_EQ(high, 0u);
    // Four bytes back from the end of 6 is position 2, where "cdef" starts.
    EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_END), 2u);
    char buffer[8] = {};
    // Asks for 8 bytes where 4 are left. The buffer was zeroed, so the bytes after them end the
    // string for the comparison.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 4u) << "a read stops at the end";
    EXPECT_STREQ(buffer, "cdef");
    // A position before the start is refused; the same negative offset is fine from the end, as
    // above.
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    // The high part counts units of 2^32, so 1 with a low part of 0 is position 4294967296. The
    // call returns the low part, 0, and writes the high part back.
    LONG far = 1;
    EXPECT_EQ(SetFilePointer(file, 0, &far, FILE_BEGIN), 0u);
    EXPECT_EQ(far, 1) << "beyond 4 GiB through the high part";
    EXPECT_TRUE(CloseHandle(file));
    // Moving far beyond the end without writing there must not lengthen the file.
    EXPECT_EQ(contents(root_ / "Data" / "out.bin"), "abcdef");

    file = CreateFile("Q:\\Data\\OUT.BIN", GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "said, not failed";
    EXPECT_FALSE(ReadFile(file, buffer, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "opened for writing only";
    EXPECT_TRUE(CloseHandle(file));
    // The handle is closed by now, so its old value must be refused by both calls, not reach some
    // other file.
    EXPECT_FALSE(ReadFile(file, buffer, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
}

TEST_F(Files, NamesInAnotherCaseReachTheSameFile)
{
    HANDLE file =
        CreateFile("q:\\DATA\\scene.wrl", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char buffer[8] = {};
    DWORD done = 0;
    EXPECT_TRUE(ReadFile(file, buffer, 5, &done, nullptr));
    EXPECT_STREQ(buffer, "hello");
    CloseHandle(file);

    // The "t" in the mode is not a standard C letter here, so the call must cope with it as well
    // as with the name.
    FILE* stream = _tfopen("Q:\\data\\SCENE.WRL", "rt");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::fgetc(stream), 'h');
    std::fclose(stream);

    int descriptor = _topen("Q:\\Data\\scene.wrl", _O_RDONLY | _O_BINARY);
    ASSERT_GE(descriptor, 0);
    // The system's own read takes the descriptor, so _topen must return a real one and not a
    // number of the platform's making.
    EXPECT_EQ(read(descriptor, buffer, 5), 5);
    EXPECT_EQ(_close(descriptor), 0);
    EXPECT_LT(_topen("Q:\\Data\\gone.wrl", _O_RDONLY), 0);

    descriptor = _open("Q:\\Data\\made.txt", _O_WRONLY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
    ASSERT_GE(descriptor, 0);
    _close(descriptor);
    // A test for existence by exact spelling would miss made.txt and create a second file.
    EXPECT_LT(_open("Q:\\DATA\\MADE.TXT", _O_WRONLY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE), 0)
        << "the same file in another case";

    // Compared for equality, so that an extra attribute bit fails the test too.
    EXPECT_EQ(GetFileAttributes("Q:\\DATA\\SUB"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributes("q:\\data\\scene.wrl"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes("Q:\\readonly.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

TEST_F(Files, WildcardListing)
{
    // One name with two dots and one with none, the cases where matching by extension gets
    // difficult.
    writeText(root_ / "Data" / "a.b.c", "");
    writeText(root_ / "Data" / "noext", "");
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    // The expected order ignores case: by byte values Scene.WRL would come before a.b.c. "*.*"
    // also takes names without a dot, "*." takes just those besides the two dot entries, and "*.c"
    // goes by the last dot of a.b.c. "?" stands for one character, so it finds "." and not "..".
    const std::vector<Case> cases = {
        {"Q:\\Data\\*", {".", "..", "a.b.c", "noext", "notes.txt", "Scene.WRL", "sub"}},
        {"Q:\\DATA\\*.*", {".", "..", "a.b.c", "noext", "notes.txt", "Scene.WRL", "sub"}},
        {"Q:\\Data\\*.wrl", {"Scene.WRL"}},
        {"Q:\\Data\\S*.W?L", {"Scene.WRL"}},
        {"Q:\\Data\\no?xt", {"noext"}},
        {"Q:\\Data\\*.", {".", "..", "noext", "sub"}},
        {"Q:\\Data\\noext.*", {"noext"}},
        {"Q:\\Data\\*.c", {"a.b.c"}},
        {"Q:\\Data\\NOTES.TXT", {"notes.txt"}},
        {"Q:\\Data\\?", {"."}},
        {"Q:\\Data\\*.bmp", {}},
    };
    for (const auto& row : cases)
        EXPECT_EQ(list(row.pattern), row.names) << row.pattern;

    WIN32_FIND_DATA found;
    HANDLE search = FindFirstFile("Q:\\Data\\Scene.*", &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    // The 5 bytes of "hello".
    EXPECT_EQ(found.nFileSizeLow, 5u);
    EXPECT_EQ(found.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    // The time counts steps of 100 nanoseconds from 1601, and the low half overflows after about
    // seven minutes, so any present-day time has a high part above 0.
    EXPECT_GT(found.ftLastWriteTime.dwHighDateTime, 0u);
    FindClose(search);
    // A search handle is good for one close.
    EXPECT_FALSE(FindClose(search));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Files, CurrentFullAndShortPathNames)
{
    // Resolved first because the temporary folder may be reached through a link, and the current
    // folder is reported with its links followed.
    fs::path data = fs::canonical(root_ / "Data");
    ASSERT_TRUE(SetCurrentDirectory("Q:\\DATA"));
    char buffer[MAX_PATH];
    DWORD length = GetCurrentDirectory(MAX_PATH, buffer);
    EXPECT_EQ(std::string(buffer), data.string());
    EXPECT_EQ(length, data.string().size());
    // A buffer of 3 is too small, so the result is the size to provide, counting the null; a
    // successful call gives the length without it.
    EXPECT_EQ(GetCurrentDirectory(3, buffer), length + 1) << "the size needed";
    FILE* stream = _tfopen("scene.wrl", "r");
    ASSERT_NE(stream, nullptr) << "relative names follow the current folder, mapped";
    std::fclose(stream);

    char* part = nullptr;
    // From Data the name goes up, down into data\SUB and up again, ending at Data. The result must
    // carry the spelling on disk, and part must point at the last name within buffer.
    length = GetFullPathName("..\\data\\SUB\\..\\scene.wrl", MAX_PATH, buffer, &part);
    EXPECT_EQ(std::string(buffer), (data / "Scene.WRL").string());
    EXPECT_EQ(length, std::strlen(buffer));
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part, "Scene.WRL");
    // Asking with no buffer gives the size needed, one more than the length just returned.
    EXPECT_EQ(GetFullPathName("scene.wrl", 0, nullptr, nullptr), length + 1);
    char other[MAX_PATH];
    GetFullPathName("Q:\\Data\\Scene.WRL", MAX_PATH, other, nullptr);
    // buffer still holds the answer for the relative name, so this compares both routes to the
    // file.
    EXPECT_STREQ(other, buffer) << "two names of one file, one full name";

    length = GetShortPathName("Q:\\data\\scene.wrl", buffer, MAX_PATH);
    // Compared with root_ as the drive was mapped, not with the resolved path that the current
    // folder gave.
    EXPECT_EQ(std::string(buffer), (root_ / "Data" / "Scene.WRL").string());
    EXPECT_EQ(length, std::strlen(buffer));
}

TEST_F(Files, TheTemporaryFolderIsPrivateAndItsFilesUnique)
{
    fs::create_directories(root_ / "tmp");
    // TearDown puts the old value back.
    setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    char folder[MAX_PATH];
    DWORD length = GetTempPath(MAX_PATH, folder);
    // The folder is named after the user's id, and the result ends in a slash so that a file name
    // can be appended directly.
    std::string expected =
        (root_ / "tmp" / ("headless-" + std::to_string(geteuid()))).string() + "/";
    EXPECT_EQ(std::string(folder), expected);
    EXPECT_EQ(length, expected.size());
    struct stat info;
    ASSERT_EQ(stat(folder, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, geteuid());
    // Opens the folder to others on purpose; the next call finds it there already and must
    // restrict it again, not just accept it.
    chmod(folder, 0755);
    EXPECT_EQ(GetTempPath(MAX_PATH, folder), length);
    ASSERT_EQ(stat(folder, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "made private again";

    char first[MAX_PATH], second[MAX_PATH];
    // Number 0 asks the call to choose one and to create the file, which is why a second call with
    // the same arguments must give another name. Of the prefix "wrlexport" the first three letters
    // are used.
    UINT number = GetTempFileName(folder, "wrlexport", 0, first);
    ASSERT_NE(number, 0u);
    ASSERT_NE(GetTempFileName(folder, "wrlexport", 0, second), 0u);
    EXPECT_STRNE(first, second);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_EQ(fs::path(first).filename().string().substr(0, 3), "wrl");
    EXPECT_EQ(fs::path(first).extension(), ".TMP");
    // The given number appears in the name as hexadecimal digits, and is returned unchanged.
    EXPECT_EQ(GetTempFileName(folder, "wrl", 0x1234, first), 0x1234u);
    EXPECT_EQ(std::string(first), expected + "wrl1234.TMP");
    EXPECT_FALSE(fs::exists(first)) << "a given number only forms the name";
    EXPECT_EQ(GetTempFileName("Q:\\Gone", "wrl", 0, first), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));

    fs::remove_all(root_ / "tmp");
    fs::create_directories(root_ / "tmp");
    // Puts a plain file where the private folder should be, its path being expected without the
    // final slash. The call must fail rather than hand out a path that cannot hold files.
    writeText(expected.substr(0, expected.size() - 1), "not a folder");
    EXPECT_EQ(GetTempPath(MAX_PATH, folder), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
