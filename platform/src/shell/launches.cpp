// WinExec and ShellExecute: recorded and answered with the scripted result, never run, so that no
// outside input can start a program.
#include <deque>
#include <mutex>

#include "headless.h"

namespace headless {
namespace {

std::mutex launchMutex;
UINT launchResult = 33;

std::deque<LaunchRecord>& launches()
{
    static auto* list = new std::deque<LaunchRecord>;
    return *list;
}

UINT record(const LaunchRecord& launch)
{
    std::lock_guard<std::mutex> lock(launchMutex);
    if (launches().size() == MaxLaunchRecords)
        launches().pop_front();
    launches().push_back(launch);
    return launchResult;
}

std::string text(LPCSTR value)
{
    return value ? value : "";
}

}  // namespace

std::vector<LaunchRecord> Launches()
{
    std::lock_guard<std::mutex> lock(launchMutex);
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
    return headless::record(launch);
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
    return reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(headless::record(launch)));
}
