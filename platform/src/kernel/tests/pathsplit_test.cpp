/*
 * Splits paths into drive, folder, name and extension and compares the four parts with a table. A
 * helper supplies buffers of the standard sizes and returns strings, so the tests can compare
 * whole values. The other tests cover null arguments and parts too long for their buffers.
 */
#include "tchar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Parts {
    std::string drive, dir, fname, ext;
};

Parts Split(const char* path)
{
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(path, drive, dir, fname, ext);
    return {drive, dir, fname, ext};
}

}  // namespace

TEST(Splitpath, SplitsDriveFolderNameAndExtension)
{
    struct Case {
        const char* path;
        Parts parts;
    };
    // The extension starts at the last dot after the last separator: "a.b.c" gives "a.b" and ".c",
    // while the dot in "dir.v2\readme" belongs to the folder. Without anything before the dot,
    // ".profile" is all extension.
    const Case cases[] = {
        {"c:\\renders\\pano.hlgv", {"c:", "\\renders\\", "pano", ".hlgv"}},
        {"c:pano.hlgv", {"c:", "", "pano", ".hlgv"}},
        {"\\\\server\\share\\a.b.c", {"", "\\\\server\\share\\", "a.b", ".c"}},
        {"/home/user/frame0001.jpg", {"", "/home/user/", "frame0001", ".jpg"}},
        {"dir.v2\\readme", {"", "dir.v2\\", "readme", ""}},
        {"mixed/seps\\name.", {"", "mixed/seps\\", "name", "."}},
        {".profile", {"", "", "", ".profile"}},
        {"c:\\", {"c:", "\\", "", ""}},
        {"c", {"", "", "c", ""}},
        {"", {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Parts parts = Split(c.path);
        EXPECT_EQ(parts.drive, c.parts.drive);
        EXPECT_EQ(parts.dir, c.parts.dir);
        EXPECT_EQ(parts.fname, c.parts.fname);
        EXPECT_EQ(parts.ext, c.parts.ext);
    }
}

TEST(Splitpath, AnyPartMayBeLeftOut)
{
    char fname[_MAX_FNAME] = "x";
    _splitpath("c:\\a\\b.txt", nullptr, nullptr, fname, nullptr);
    EXPECT_STREQ(fname, "b");
    char ext[_MAX_EXT] = "x";
    // Even a null path must overwrite the "x" with an empty string.
    _splitpath(nullptr, nullptr, nullptr, nullptr, ext);
    EXPECT_STREQ(ext, "");
}

TEST(Splitpath, APartLongerThanItsBufferIsCutAtAWholeCharacter)
{
    const std::string longName(300, 'n');
    // One place of the buffer is kept for the null.
    EXPECT_EQ(Split(("c:\\" + longName + ".ext").c_str()).fname, std::string(_MAX_FNAME - 1, 'n'));
    // A two-byte character straddling the last place is left out whole.
    const std::string folder = std::string(_MAX_DIR - 2, 'd') + "\xCE\xA9" + "\\";
    // After the run of d's one byte is free besides the null, too little for the two-byte
    // character.
    EXPECT_EQ(Split((folder + "f.x").c_str()).dir, std::string(_MAX_DIR - 2, 'd'));
}
