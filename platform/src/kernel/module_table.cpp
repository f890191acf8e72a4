// Module handles over dlopen. Every LoadLibrary is one dlopen and every FreeLibrary one dlclose,
// so the dynamic loader's count and ours agree; ours decides when DllMain sees the detach. The
// loader lock is held across DllMain, as on the real platform, so DllMain may load modules itself.
#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "headless.h"
#include "module_table.h"
#include "text_copy.h"

namespace headless {
namespace {

// One entry for each loaded object, whatever name it was loaded by. loads counts the LoadLibrary
// calls that no FreeLibrary has matched yet.
struct LoadedModule {
    void* handle;
    HINSTANCE instance;
    std::string path;
    int loads;
};

std::recursive_mutex& loaderLock()
{
    // Never freed, so the lock still exists while static destructors run at exit; the same goes
    // for the module list.
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

std::vector<LoadedModule>& modules()
{
    static auto* list = new std::vector<LoadedModule>;
    return *list;
}

// Each thread sees the message of its own last failure; a later success does not clear it.
thread_local std::string lastLoaderMessage;

// The result points into the vector, so it is stale once a module is added or removed. Call with
// the loader lock held.
LoadedModule* findModule(HINSTANCE instance)
{
    for (auto& module : modules())
        if (module.instance == instance)
            return &module;
    return nullptr;
}

std::string realPath(const std::string& path)
{
    char resolved[PATH_MAX];
    // A path that does not resolve, such as one to a missing file, comes back as given.
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string programPath()
{
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, length) : std::string();
}

std::string baseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Looks only at the last path component, so a dot in a folder name does not count.
bool hasExtension(const std::string& name)
{
    return baseName(name).find('.') != std::string::npos;
}

bool endsWithNoCase(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && equalsNoCase(text.substr(text.size() - end.size()), end);
}

// The file names to try for a module name, in order.
std::vector<std::string> fileNames(const std::string& mapped)
{
    // "foo" gives foo and foo.so, "foo.dll" gives foo.dll and foo.so, and "foo.bin" stays alone.
    std::vector<std::string> names{mapped};
    if (!hasExtension(mapped))
        names.push_back(mapped + ".so");
    else if (endsWithNoCase(mapped, ".dll"))
        names.push_back(mapped.substr(0, mapped.size() - 4) + ".so");
    return names;
}

std::string resolveModule(const char* name)
{
    std::string mapped = MapPath(name);
    std::vector<std::string> folders;
    // A bare name is looked for beside the program and then in the current folder; a name with a
    // folder is tried just where it says.
    if (mapped.find('/') == std::string::npos)
        folders = {folderOf(programPath()), "."};
    else
        folders = {""};
    for (const auto& folder : folders)
        for (const auto& file : fileNames(mapped)) {
            std::string path = MapPath((folder.empty() ? file : folder + "/" + file).c_str());
            if (access(path.c_str(), F_OK) == 0)
                return realPath(path);
        }
    // With no file found, the last candidate goes to dlopen, so "foo.dll" becomes "foo.so" and,
    // having no slash, is looked up on the system's library path.
    return fileNames(mapped).back();
}

HINSTANCE instanceOfHandle(void* handle)
{
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return nullptr;
    // l_ld is the address of the object's dynamic section, which lies inside the object, so it
    // leads to the load address.
    return instanceOf(map->l_ld);
}

// A symbol of the object itself, not of the objects it depends on.
void* ownSymbol(void* handle, HINSTANCE instance, const char* name)
{
    void* symbol = dlsym(handle, name);
    // dlsym also searches dependencies. Without the comparison, a library that has no DllMain
    // would run the one of a library it links to.
    return symbol && instanceOf(symbol) == instance ? symbol : nullptr;
}

// Goes in with one criterion set and comes out with instance and path of the match. The visitor
// tries instance first, then wantedPath, then wantedName.
struct ObjectSearch {
    HINSTANCE instance = nullptr;
    std::string path;
    std::string wantedPath;
    std::string wantedName;
};

// Called by dl_iterate_phdr for each loaded object; returning 1 ends the walk, 0 goes on.
int visitObject(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<ObjectSearch*>(data);
    const void* start = nullptr;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_LOAD) {
            start = reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
            break;
        }
    if (!start)
        return 0;
    HINSTANCE instance = instanceOf(start);
    std::string path = info->dlpi_name && *info->dlpi_name ? std::string(info->dlpi_name) : "";
    // The loader lists the main program with an empty name, so its path is read from the system.
    // Other nameless objects are passed over.
    if (path.empty() && instance == mainInstance())
        path = programPath();
    if (path.empty())
        return 0;
    bool found = false;
    if (search->instance)
        found = instance == search->instance;
    else if (!search->wantedPath.empty())
        found = realPath(path) == search->wantedPath;
    else {
        std::string base = baseName(path);
        // A wanted name without an extension is compared up to the first dot, so "foo" matches
        // "foo.so.1"; "foo.so" has to match the whole name.
        found = equalsNoCase(base, search->wantedName) ||
                (!hasExtension(search->wantedName) &&
                 equalsNoCase(base.substr(0, base.find('.')), search->wantedName));
    }
    if (!found)
        return 0;
    search->instance = instance;
    search->path = realPath(path);
    return 1;
}

ObjectSearch searchObjects(ObjectSearch search)
{
    HINSTANCE wanted = search.instance;
    dl_iterate_phdr(visitObject, &search);
    // The instance was an input here, so after a failed search it would look like a match if left
    // in place.
    if (search.path.empty() && wanted)
        search.instance = nullptr;
    return search;
}

using EntryFunction = BOOL (*)(HINSTANCE, DWORD, LPVOID);

}  // namespace

HINSTANCE instanceOf(const void* address)
{
    Dl_info info;
    if (!address || dladdr(address, &info) == 0)
        return nullptr;
    return static_cast<HINSTANCE>(info.dli_fbase);
}

HINSTANCE mainInstance()
{
    // AT_PHDR is the address of the main program's own headers, so the object holding it is the
    // main program.
    static HINSTANCE instance = instanceOf(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
    return instance;
}

HINSTANCE effectiveInstance(HINSTANCE instance)
{
    return instance ? instance : mainInstance();
}

std::string loadedFileName(HINSTANCE instance)
{
    instance = effectiveInstance(instance);
    {
        // The list answers for what LoadLibrary loaded; the main program and linked libraries are
        // found by walking the loader's objects.
        std::lock_guard<std::recursive_mutex> lock(loaderLock());
        if (LoadedModule* module = findModule(instance))
            return module->path;
    }
    ObjectSearch search;
    search.instance = instance;
    return searchObjects(search).path;
}

HINSTANCE findLoadedFile(const std::string& path)
{
    ObjectSearch search;
    search.wantedPath = realPath(path);
    return searchObjects(search).instance;
}

std::string LastLoaderMessage()
{
    return lastLoaderMessage;
}

}  // namespace headless

using namespace headless;

HMODULE LoadLibrary(LPCSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(loaderLock());
    std::string path = resolveModule(fileName);
    // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, and not at a later
    // call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* message = dlerror();
        lastLoaderMessage = message ? message : path;
        // A file that exists but will not load is a bad image; otherwise the module counts as not
        // found.
        SetLastError(access(path.c_str(), F_OK) == 0 ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    HINSTANCE instance = instanceOfHandle(handle);
    // dlopen gives the same object for a repeated load, so only the count grows and DllMain is not
    // called again.
    if (LoadedModule* module = findModule(instance)) {
        ++module->loads;
        return instance;
    }
    // Listed before DllMain runs, so a nested LoadLibrary of the same module finds the entry and
    // does not attach it twice.
    modules().push_back({handle, instance, realPath(path), 1});
    auto entry = reinterpret_cast<EntryFunction>(ownSymbol(handle, instance, "DllMain"));
    if (entry && !entry(instance, DLL_PROCESS_ATTACH, nullptr)) {
        // Looked up again because DllMain may itself have loaded or freed modules, which moves the
        // entries.
        if (LoadedModule* module = findModule(instance))
            modules().erase(modules().begin() + (module - modules().data()));
        dlclose(handle);
        lastLoaderMessage = path + ": DllMain refused the attach";
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return instance;
}

BOOL FreeLibrary(HMODULE module)
{
    std::lock_guard<std::recursive_mutex> lock(loaderLock());
    LoadedModule* loaded = findModule(module);
    if (!loaded) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Copied now, because the entry may be erased before dlclose needs the handle.
    void* handle = loaded->handle;
    if (--loaded->loads == 0) {
        // The detach has to run before dlclose, which may unmap the code.
        auto entry = reinterpret_cast<EntryFunction>(ownSymbol(handle, module, "DllMain"));
        if (entry)
            entry(module, DLL_PROCESS_DETACH, nullptr);
        // DllMain may have changed the list, so the earlier pointer cannot be used for the erase.
        if ((loaded = findModule(module)))
            modules().erase(modules().begin() + (loaded - modules().data()));
    }
    dlclose(handle);
    return TRUE;
}

HMODULE GetModuleHandle(LPCSTR moduleName)
{
    if (!moduleName)
        return mainInstance();
    std::string mapped = MapPath(moduleName);
    ObjectSearch search;
    // A name with a folder is compared by real path, a bare one by file name. Neither way raises
    // the load count, so the result needs no FreeLibrary.
    if (mapped.find('/') != std::string::npos) {
        for (const auto& file : fileNames(mapped)) {
            search.wantedPath = realPath(file);
            if (HINSTANCE found = searchObjects(search).instance)
                return found;
        }
    } else {
        // Modules loaded through LoadLibrary win over other objects of the same name.
        std::lock_guard<std::recursive_mutex> lock(loaderLock());
        for (const auto& module : modules())
            for (const auto& file : fileNames(mapped))
                if (equalsNoCase(baseName(module.path), file))
                    return module.instance;
        search.wantedName = mapped;
        if (HINSTANCE found = searchObjects(search).instance)
            return found;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size)
{
    std::string path = loadedFileName(module);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    int copied = copyTruncated(path, fileName, static_cast<int>(size));
    // The terminator needs room too: a path of 10 characters fits a size of 11, while a size of 10
    // returns 10 with the error set.
    if (path.size() >= size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return static_cast<DWORD>(copied);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    // IS_INTRESOURCE marks a number passed in place of a name; lookup by ordinal is answered as
    // not found.
    if (!module || !procName || IS_INTRESOURCE(procName)) {
        SetLastError(module ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* handle = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(loaderLock());
        // RTLD_NOLOAD yields a handle only for an object already loaded. It still adds a
        // reference, which the dlclose below gives back.
        if (LoadedModule* loaded = findModule(module))
            handle = dlopen(loaded->path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    }
    // The main program is opened with a null name, not by its path.
    if (!handle && module == mainInstance())
        handle = dlopen(nullptr, RTLD_NOW);
    if (!handle) {
        std::string path = loadedFileName(module);
        if (!path.empty())
            handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    }
    if (!handle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The handle of the main program also searches the libraries loaded with it, so ownSymbol
    // keeps their functions from being reported as the program's.
    void* symbol = ownSymbol(handle, module, procName);
    dlclose(handle);
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}
