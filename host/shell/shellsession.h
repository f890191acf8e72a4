// What the shell's commands share while a script runs: the output streams, the build's module
// folder, and the host with the modules of that folder, loaded on first use, beside the host's own
// creatable classes (the box primitive).
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "classregistry.h"
#include "moduleloader.h"

class ShellSession {
public:
    ShellSession(std::ostream& out, std::ostream& err, std::filesystem::path moduleFolder);
    ~ShellSession();

    std::ostream& Out() { return out; }
    std::ostream& Err() { return err; }
    const std::filesystem::path& ModuleFolder() const { return moduleFolder; }

    // The host's registry and loader with the module folder loaded; the modules it refused are
    // reported on Err once, when it loads, and kept in Failures.
    ClassRegistry& Registry();
    ModuleLoader& Loader();
    const std::vector<ModuleFailure>& Failures();

    // Runs the hook when the session ends, before its modules are unloaded, so that what the
    // commands keep of the modules' objects is deleted while their code is still there. A key
    // registers its hook once; hooks run newest first.
    void BeforeUnload(const void* key, std::function<void()> hook);

    // The viewports' redraw after a command that only added to the scene waits for the next
    // command that does more, the end of the script or of the session, so that a run of
    // creations redraws once.
    void RedrawLater() { redrawWaiting = true; }
    void RedrawIfWaiting();

private:
    void LoadModules();

    std::ostream& out;
    std::ostream& err;
    std::filesystem::path moduleFolder;
    ClassRegistry registry;
    std::unique_ptr<ModuleLoader> loader;
    std::vector<ModuleFailure> failures;
    std::vector<std::pair<const void*, std::function<void()>>> unloadHooks;
    bool redrawWaiting = false;
};

// build/modules beside build/bin, where the program lives.
std::filesystem::path DefaultModuleFolder();
