// The compiler's refusals: each fault stops it with the file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// status is what pclose returned, not a plain exit code, or -1 if the pipe failed to open; the
// tests only compare it with 0.
struct Result {
    int status;
    std::string output;
};

// The process id keeps parallel test processes out of each other's folder, and removing it at the
// end gives the next call a fresh one.
Result compile(const std::string& source)
{
    fs::path folder = fs::temp_directory_path() / ("rc_test_" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::path rc = folder / "bad.rc";
    // The temporary stream closes at the end of this statement, so the source is on disk before
    // the compiler starts.
    std::ofstream(rc) << source;
    // popen reads only standard output, so error output is joined to it.
    std::string command = std::string(RESOURCE_COMPILER) + " " + rc.string() + " -o " +
                          (folder / "out.cpp").string() + " 2>&1";
    Result result{0, ""};
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 256> chunk;
    // Reads to the end before pclose. Lines over 255 characters arrive in pieces and are joined by
    // the append.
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
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"x\", 1, 0, 0\nEND\n", "bad.rc:3:", "expected ','"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  FANCYBUTTON \"x\", 1, 0, 0, 1, 1\nEND\n", "bad.rc:3:", "unknown control"},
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

TEST(ResourceCompiler, AcceptsAMinimalFile)
{
    // Shows that the compiler can succeed at all; otherwise one that failed on everything could
    // pass the status checks above.
    Result result = compile("#define ID 5\nSTRINGTABLE { ID, \"five\" }\n");
    EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace
