// The stand-in host's module loader. Loading a module is LoadLibrary (which runs its DllMain
// attach; a refusal closes it again), a check of its interface version against PluginApiVersion
// (refused and closed when it differs), then its description and every class descriptor, which
// go into the class registry. Modules are unloaded, their classes removed first, when the loader
// is destroyed or UnloadAll runs. The exports are called in the real host's order: LibVersion,
// LibNumberClasses, LibClassDesc for each index, LibDescription. A null descriptor or a class
// whose super-class and id are taken already is skipped with a warning, as the real host lists
// such conflicts and goes on.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "classdesc.h"
#include "classregistry.h"
#include "wintypes.h"

struct ModuleClass {
    int index = 0;
    PluginClassDescriptor* descriptor = nullptr;
};

struct LoadedModule {
    std::filesystem::path file;
    HMODULE handle = nullptr;
    std::string description;
    ULONG version = 0;
    std::vector<ModuleClass> classes;
    // What the loader noticed but accepted (a null descriptor, a class id that is taken).
    std::vector<std::string> warnings;
};

struct ModuleFailure {
    std::filesystem::path file;
    std::string message;
};

class ModuleLoader {
public:
    explicit ModuleLoader(ClassRegistry& registry);
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;
    ~ModuleLoader();

    // The loaded module, or null with the reason in error.
    const LoadedModule* Load(const std::filesystem::path& file, std::string& error);
    // Every "<name>.so" in the folder, in name order; the modules that were refused.
    std::vector<ModuleFailure> LoadFolder(const std::filesystem::path& folder);
    void UnloadAll();

    const std::vector<std::unique_ptr<LoadedModule>>& Modules() const { return modules; }

private:
    ClassRegistry& registry;
    std::vector<std::unique_ptr<LoadedModule>> modules;
};
