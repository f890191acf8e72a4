/*
 * Keeps the modules loaded for the length of a session and orders its end. The accessors for
 * registry, loader and failures all go through LoadModules, which does its work on the first call
 * only. At the end the waiting redraw comes first, while the scene still exists, then the hooks,
 * and only then are the members destroyed.
 */
#include "shellsession.h"

#include <ostream>

#include "hostclasses.h"
#include "interface.h"

ShellSession::ShellSession(std::ostream& o, std::ostream& e, std::filesystem::path folder)
    : out(o), err(e), moduleFolder(std::move(folder)) {}

ShellSession::~ShellSession() {
    RedrawIfWaiting();
    for (auto hook = unloadHooks.rbegin(); hook != unloadHooks.rend(); ++hook)
        hook->second();
}

void ShellSession::BeforeUnload(const void* key, std::function<void()> hook) {
    for (const auto& registered : unloadHooks)
        if (registered.first == key)
            return;
    unloadHooks.emplace_back(key, std::move(hook));
}

void ShellSession::RedrawIfWaiting() {
    if (!redrawWaiting) return;
    redrawWaiting = false;
    Interface* ip = GetCOREInterface();
    ip->RedrawViewports(ip->CurrentTime());
}

ClassRegistry& ShellSession::Registry() {
    LoadModules();
    return registry;
}

ModuleLoader& ShellSession::Loader() {
    LoadModules();
    return *loader;
}

const std::vector<ModuleFailure>& ShellSession::Failures() {
    LoadModules();
    return failures;
}

void ShellSession::LoadModules() {
    if (loader)
        return;
    // Set before the folder is read, since a non-null loader is what marks the work as done.
    loader = std::make_unique<ModuleLoader>(registry);
    AddHostClasses(registry);
    failures = loader->LoadFolder(moduleFolder);
    for (const ModuleFailure& failure : failures)
        err << failure.file.filename().string() << ": refused: " << failure.message << "\n";
}

std::filesystem::path DefaultModuleFolder() {
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // With build/bin/plugin-host this gives build/modules; an unreadable link gives the relative
    // path "modules".
    return program.parent_path().parent_path() / "modules";
}
