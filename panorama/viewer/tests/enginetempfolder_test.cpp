/*
 * Checks a temp folder helper against the real file system: its folder is made by Create with an
 * engine's address and removed by Delete. Two live objects get different paths, a path that is
 * already taken is passed over, and Delete leaves other folders and nested content alone. The
 * paths end in a separator, so the tests append file names directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <windows.h>

#include "enginetempfolder.h"

namespace {

// ASSERT_NE returns from Touch alone, so the calling test goes on after a failed create.
void Touch(const std::string& path) {
    HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    CloseHandle(file);
}

bool Exists(const std::string& path) {
    return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(EngineTempFolders, TwoEnginesNeverShareAFolder) {
    int first = 0, second = 0;
    EngineTempFolder a, b;
    ASSERT_TRUE(a.Create(&first));
    ASSERT_TRUE(b.Create(&second));
    EXPECT_NE(a.Path(), b.Path());
    Touch(a.Path() + "one.txt");
    Touch(b.Path() + "two.txt");
    // Copied before Delete, as the check afterwards needs the path whatever the object then holds.
    const std::string aPath = a.Path();
    a.Delete();
    EXPECT_FALSE(Exists(aPath));
    EXPECT_TRUE(Exists(b.Path() + "two.txt"));
    b.Delete();
}

TEST(EngineTempFolders, AFolderOfTheSameNameLeftByAnotherIsPassedOver) {
    int engine = 0;
    EngineTempFolder first;
    ASSERT_TRUE(first.Create(&engine));
    const std::string taken = first.Path();
    Touch(taken + "theirs.txt");
    // The same engine address again: the left folder is not reused.
    EngineTempFolder second;
    ASSERT_TRUE(second.Create(&engine));
    EXPECT_NE(second.Path(), taken);
    second.Delete();
    EXPECT_TRUE(Exists(taken + "theirs.txt"));
    first.Delete();
}

TEST(EngineTempFolders, DeletingRemovesOnlyTheFolderFilesAndKeepsTheCurrentFolder) {
    char before[MAX_PATH];
    GetCurrentDirectory(MAX_PATH, before);
    int engine = 0;
    EngineTempFolder folder;
    // Never made: nothing happens, wherever the current folder is.
    folder.Delete();
    EXPECT_FALSE(folder.Enter());
    ASSERT_TRUE(folder.Create(&engine));
    Touch(folder.Path() + "a.wav");
    Touch(folder.Path() + "b.avi");
    const std::string sub = folder.Path() + "inner";
    ASSERT_TRUE(CreateDirectory(sub.c_str(), nullptr));
    Touch(sub + "\\kept.txt");
    const std::string path = folder.Path();
    // The file in "inner" keeps that directory from being empty, so the outer folder stays as well
    // and the test has to remove both itself.
    folder.Delete();
    EXPECT_FALSE(Exists(path + "a.wav"));
    EXPECT_FALSE(Exists(path + "b.avi"));
    EXPECT_TRUE(Exists(sub + "\\kept.txt"));
    char after[MAX_PATH];
    GetCurrentDirectory(MAX_PATH, after);
    EXPECT_STREQ(before, after);
    DeleteFile((sub + "\\kept.txt").c_str());
    RemoveDirectory(sub.c_str());
    // RemoveDirectory gets the path without its trailing separator.
    RemoveDirectory(path.substr(0, path.size() - 1).c_str());
}

}  // namespace
