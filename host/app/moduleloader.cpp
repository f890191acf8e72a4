/*
 * Loads plug-in libraries, checks their exports and interface version, and enters their classes in
 * the registry. LoadFolder passes each library it finds to Load, which keeps the accepted ones in
 * a list. UnloadAll, which the destructor also runs, empties that list.
 */
#include "moduleloader.h"

#include <algorithm>
#include <cstdio>

#include "pluginexports.h"
#include "windows.h"
#include "winerror.h"

namespace {
std::string Hex(ULONG value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// A missing export comes back as null, which Load tests before it calls any of them.
template <typename Function>
Function Export(HMODULE module, const char* name) {
    // Through the generic function type, which any function pointer converts to and from.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
}

ModuleLoader::ModuleLoader(ClassRegistry& r) : registry(r) {}

ModuleLoader::~ModuleLoader() { UnloadAll(); }

// On success the result belongs to the loader and lasts until UnloadAll, and error is left as it
// was. On failure the result is null and error holds the reason.
const LoadedModule* ModuleLoader::Load(const std::filesystem::path& file, std::string& error) {
    HMODULE handle = LoadLibrary(file.c_str());
    if (!handle) {
        DWORD code = GetLastError();
        error = code == ERROR_DLL_INIT_FAILED ? "the module refused to load (DllMain returned FALSE)"
                                              : "cannot load the module (error " + std::to_string(code) + ")";
        return nullptr;
    }
    // A second load of the same module gives the same handle; its classes are registered already.
    auto sameHandle = [handle](const auto& m) { return m->handle == handle; };
    if (std::any_of(modules.begin(), modules.end(), sameHandle)) {
        // This gives back only the reference the second load took; the first keeps the library in
        // memory.
        FreeLibrary(handle);
        error = "the module is loaded already";
        return nullptr;
    }
    auto module = std::make_unique<LoadedModule>();
    module->file = file;
    module->handle = handle;
    // Used only before the first class is registered, so freeing the library leaves no entry
    // behind in the registry.
    auto refuse = [&](std::string reason) -> const LoadedModule* {
        FreeLibrary(handle);
        error = std::move(reason);
        return nullptr;
    };

    auto version = Export<LibVersionFunction>(handle, "LibVersion");
    auto description = Export<LibDescriptionFunction>(handle, "LibDescription");
    auto count = Export<LibNumberClassesFunction>(handle, "LibNumberClasses");
    auto classDesc = Export<LibClassDescFunction>(handle, "LibClassDesc");
    if (!version || !description || !count || !classDesc)
        return refuse("not a plug-in module: it lacks LibVersion, LibDescription, LibNumberClasses or "
                      "LibClassDesc");
    module->version = version();
    // The version must match exactly, and is checked before the module is asked for its classes.
    if (module->version != PluginApiVersion)
        return refuse("plug-in interface version " + Hex(module->version) + ", the host needs " +
                      Hex(PluginApiVersion));
    for (int i = 0, n = count(); i < n; ++i) {
        PluginClassDescriptor* descriptor = classDesc(i);
        if (!descriptor) {
            // A gap is only a warning, and the others keep their own index: of three classes with
            // the second missing, 0 and 2 are listed.
            module->warnings.push_back("class " + std::to_string(i) + ": no descriptor");
            continue;
        }
        // The class is listed even if the registry then refuses it.
        module->classes.push_back({i, descriptor});
        if (!registry.Add(descriptor, handle))
            module->warnings.push_back("class " + std::to_string(i) +
                                       ": super-class and class id already taken; not registered");
    }
    const TCHAR* text = description();
    module->description = text ? text : "";
    modules.push_back(std::move(module));
    return modules.back().get();
}

// Gives only the failures; an empty result can also mean that the folder held no modules. One bad
// module does not stop the rest.
std::vector<ModuleFailure> ModuleLoader::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return {{folder, "no such folder"}};
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".so")
            files.push_back(entry.path());
    // Directory order is unspecified. Sorting fixes which module loads first, and so which one
    // gets a class id that two of them claim.
    std::sort(files.begin(), files.end());

    std::vector<ModuleFailure> failures;
    for (const auto& file : files) {
        std::string error;
        if (!Load(file, error))
            failures.push_back({file, error});
    }
    return failures;
}

void ModuleLoader::UnloadAll() {
    while (!modules.empty()) {
        // The descriptors come from the library, so they leave the registry while it is still
        // loaded. The last module loaded goes first.
        registry.RemoveModule(modules.back()->handle);
        FreeLibrary(modules.back()->handle);
        modules.pop_back();
    }
}
