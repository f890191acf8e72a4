// WinExec and ShellExecute: recorded and answered, never run, so that no outside input can start a
// program. A file that is not there fails as the real launchers fail; one that is gets the scripted
// result.
#include <deque>
#include <mutex>

#include "headless.h"

namespace headless {
namespace {

// Guards both the record list and the scripted result.
std::mutex launchMutex;
// Above the failure limits of both calls, 31 and 32, so a file that is found launches successfully
// by default.
UINT launchResult = 33;

std::deque<LaunchRecord>& launches()
{
    static auto* list = new std::deque<LaunchRecord>;
    return *list;
}

// The highest value that counts as failure differs by caller: a scripted 32 is a success for
// WinExec, which passes 31, and a failure for ShellExecute, which passes 32.
UINT record(LaunchRecord launch, bool found, UINT lastFailure)
{
    std::lock_guard<std::mutex> lock(launchMutex);
    launch.result = found ? launchResult : ERROR_FILE_NOT_FOUND;
    launch.failed = launch.result <= lastFailure;
    // The oldest record makes room, so the list never grows beyond MaxLaunchRecords.
    if (launches().size() == MaxLaunchRecords)
        launches().pop_front();
    launches().push_back(launch);
    return launch.result;
}

std::string text(LPCSTR value)
{
    // Building a std::string from a null pointer is undefined, so null becomes empty text.
    return value ? value : "";
}

bool isRelative(const std::string& name)
{
    // A name with a drive, even "C:notes.txt", counts as not relative and is not joined to the
    // directory.
    const bool drive = name.size() >= 2 && name[1] == ':';
    return !drive && (name.empty() || (name[0] != '\\' && name[0] != '/'));
}

// The program of a command line: the quoted part, else everything up to the first blank; a name
// without an extension means ".exe".
std::string programOf(const std::string& commandLine)
{
    std::string program;
    if (!commandLine.empty() && commandLine[0] == '"') {
        const size_t end = commandLine.find('"', 1);
        // For "setup.exe" in quotes the closing quote is at index 10, so 9 characters are taken
        // from index 1. Without a closing quote the rest of the line is the program.
        program = commandLine.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    } else {
        program = commandLine.substr(0, commandLine.find_first_of(" \t"));
    }
    const size_t name = program.find_last_of("\\/");
    // The dot is looked for only after the last separator, so that "v1.2\setup" still becomes
    // "v1.2\setup.exe".
    if (program.find('.', name == std::string::npos ? 0 : name + 1) == std::string::npos)
        program += ".exe";
    return program;
}

bool exists(const std::string& path, bool folderToo)
{
    const DWORD attributes = GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (folderToo || !(attributes & FILE_ATTRIBUTE_DIRECTORY));
}

}  // namespace

std::vector<LaunchRecord> Launches()
{
    std::lock_guard<std::mutex> lock(launchMutex);
    // A copy, which the caller can read without the lock while further launches are recorded.
    return std::vector<LaunchRecord>(launches().begin(), launches().end());
}

void ClearLaunches()
{
    std::lock_guard<std::mutex> lock(launchMutex);
    launches().clear();
}

void SetLaunchResult(UINT result)
{
    std::lock_guard<std::mutex> lock(launchMutex);
    launchResult = result;
}

}  // namespace headless

UINT WinExec(LPCSTR commandLine, UINT showCommand)
{
    headless::LaunchRecord launch;
    launch.file = headless::text(commandLine);
    launch.showCommand = int(showCommand);
    const std::string program = headless::programOf(launch.file);
    // Empty text is tested separately because programOf() turns it into ".exe". The record keeps
    // the whole command line, not just the program.
    return headless::record(launch, !launch.file.empty() && headless::exists(program, false), 31);
}

HINSTANCE ShellExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                       INT showCommand)
{
    headless::LaunchRecord launch;
    launch.shellExecute = true;
    launch.owner = owner;
    launch.verb = headless::text(verb);
    launch.file = headless::text(file);
    launch.parameters = headless::text(parameters);
    launch.directory = headless::text(directory);
    launch.showCommand = showCommand;
    std::string path = launch.file;
    // Only the path that is looked up is joined to the directory; the record keeps the file and
    // directory as given.
    if (headless::isRelative(path) && !launch.directory.empty())
        path = launch.directory + "\\" + path;
    // A folder counts as found here, unlike in WinExec, since ShellExecute can open folders.
    const bool found = !launch.file.empty() && headless::exists(path, true);
    return reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(headless::record(launch, found, 32)));
}
