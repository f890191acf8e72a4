// The compiler's refusals: each fault stops it with the file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The status is what pclose returns, a wait status and not a plain exit code; 0 means a normal
// exit with code 0, and -1 that the command could not be started or waited for.
struct Result {
    int status;
    std::string output;
};

// Writes the source to bad.rc, runs the compiler on it through a shell and gathers its output.
// Standard error is joined to standard output by 2>&1, as popen reads only the latter.
Result compile(const std::string& source)
{
    // The process id keeps test programs that run at the same time apart. Calls within one process
    // share the folder, so each removes it when done.
    fs::path folder = fs::temp_directory_path() / ("rc_test_" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::path rc = folder / "bad.rc";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the compiler opens it.
    std::ofstream(rc) << source;
    std::string command = std::string(RESOURCE_COMPILER) + " " + rc.string() + " -o " +
                          (folder / "out.cpp").string() + " 2>&1";
    Result result{0, ""};
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 256> chunk;
    // Each read takes at most 255 characters, so a longer line arrives in pieces that are joined
    // here.
    while (pipe && fgets(chunk.data(), chunk.size(), pipe))
        result.output += chunk.data();
    result.status = pipe ? pclose(pipe) : -1;
    fs::remove_all(folder);
    return result;
}

TEST(ResourceCompiler, FaultsNameTheFileAndLine)
{
    struct Case {
        const char* source;
        const char* place;
        const char* message;
    } cases[] = {
        {"STRINGTABLE\nBEGIN\n  1 \"a\"\n  1 \"b\"\nEND\n", "bad.rc:4:", "defined twice"},
        {"STRINGTABLE\nBEGIN\n  IDS_NONE \"a\"\nEND\n", "bad.rc:3:", "undefined symbol IDS_NONE"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"x\", 1, 0, 0\nEND\n",
         "bad.rc:3:", "expected ','"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  FANCYBUTTON \"x\", 1, 0, 0, 1, 1\nEND\n",
         "bad.rc:3:", "unknown control"},
        {"\n\n1 BITMAP \"missing.bmp\"\n", "bad.rc:3:", "cannot open missing.bmp"},
        {"#include \"missing.h\"\n", "bad.rc:1:", "cannot find include file"},
        {"#ifdef X\n", "bad.rc:1:", "#if without #endif"},
        {"1 ACCELERATORS\nBEGIN\nEND\n", "bad.rc:1:", "unsupported resource type"},
        {"STRINGTABLE\nBEGIN\n  1 \"a\"\n", "bad.rc:3:", "missing END"},
        {"STRINGTABLE\nBEGIN\n  1 \"open\nEND\n", "bad.rc:3:", "unterminated string"},
    };
    for (const auto& c : cases) {
        Result result = compile(c.source);
        EXPECT_NE(result.status, 0) << c.source;
        EXPECT_NE(result.output.find(c.place), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

TEST(ResourceCompiler, AcceptsTheResourceEditorsLayout)
{
    // Covers nested conditionals, comments after #endif, a section for a symbol this source does
    // not define, a DESIGNINFO block, and braces in place of BEGIN and END. The compiler must take
    // all of it with status 0.
    const char* source = R"(#define APSTUDIO_READONLY_SYMBOLS
#include "afxres.h"
#undef APSTUDIO_READONLY_SYMBOLS
#define ID 5

#if !defined(AFX_RESOURCE_DLL) || defined(AFX_TARG_ENU)
#ifdef _WIN32
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US
#pragma code_page(1252)
#endif //_WIN32

#ifdef APSTUDIO_INVOKED
1 TEXTINCLUDE DISCARDABLE
BEGIN
    "resource.h\0"
END
#endif    // APSTUDIO_INVOKED

ID DIALOG DISCARDABLE  0, 0, 186, 95
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "About"
FONT 8, "MS Sans Serif"
BEGIN
    DEFPUSHBUTTON   "OK",IDOK,129,7,50,14
END

GUIDELINES DESIGNINFO DISCARDABLE
BEGIN
    ID, DIALOG
    BEGIN
        LEFTMARGIN, 7
    END
END

1 VERSIONINFO
 FILEVERSION 1,0,0,1
#ifdef _DEBUG
 FILEFLAGS 0x1L
#else
 FILEFLAGS 0x0L
#endif
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "040904b0"
        BEGIN
            VALUE "FileVersion", "1, 0, 0, 1\0"
        END
    END
END

STRINGTABLE DISCARDABLE { ID, "five" }
#endif
)";
    Result result = compile(source);
    EXPECT_EQ(result.status, 0) << result.output;
    // Puts the three bytes EF BB BF in front of the first #define, which must still be read as a
    // directive.
    result = compile(std::string("\xEF\xBB\xBF") + source);
    EXPECT_EQ(result.status, 0) << "with a byte-order mark: " << result.output;
}

}  // namespace
