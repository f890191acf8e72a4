// plugin-host's script runner on any text, with every module of the build loaded: a script runs
// or stops at the line of its error, never harming the process. Each script runs in a session of
// its own, in a fresh temporary folder that every drive letter and the temporary path lead to; a
// script that could name a file outside it (a word with a slash or "..") is not run, so that its
// writes stay in that folder. The harness holds every module loaded for the whole run, as the
// fuzzer keeps the coverage counters of the code it has seen and a module's must not go away
// with a session.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "headless.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "scriptrunner.h"
#include "shellsession.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// Outside the folder: an absolute or relative path through a slash, or a climb.
bool ReachesOut(const std::string& text) {
    return text.find('/') != std::string::npos || text.find("..") != std::string::npos;
}

// The run's own folder, made once and removed when the program ends; the program works in it and
// nowhere else.
struct OwnFolder {
    OwnFolder() : path(fs::temp_directory_path() / ("fuzz-script-run-" + std::to_string(getpid()))) {
        fs::create_directories(path);
    }
    ~OwnFolder() {
        std::error_code ignored;
        fs::current_path("/", ignored);
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

const fs::path& Folder() {
    static const OwnFolder folder;
    return folder.path;
}

void HoldModules() {
    static const bool held = [] {
        for (const auto& entry : fs::directory_iterator(MODULE_DIR))
            if (entry.path().extension() == ".so") LoadLibrary(entry.path().c_str());
        return true;
    }();
    (void)held;
}

void Confine(const fs::path& folder) {
    fs::current_path(folder);
    for (char drive = 'A'; drive <= 'Z'; ++drive) headless::SetDriveRoot(drive, folder.string());
    setenv("TMPDIR", folder.c_str(), 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (ReachesOut(text)) return 0;
    HoldModules();
    const fs::path& folder = Folder();
    // The fuzzer's own folders may be relative: it gets its working folder back afterwards.
    const fs::path working = fs::current_path();
    Confine(folder);
    {
        std::ostringstream out, err;
        ShellSession session(out, err, MODULE_DIR);
        std::istringstream script(text);
        RunScript(session, script, "fuzz.script");
    }
    standin::ResetScene(GetCOREInterface());
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    fs::current_path(working);
    return 0;
}
