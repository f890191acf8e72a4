/*
 * Keeps one process-wide multimap from module handle to resource tables and answers every lookup
 * by name or id from it. rc::Registration objects add their table on construction and take it out
 * on destruction. Most searches go through findEntry, which copies the list of tables under the
 * mutex and scans the copy after the lock is released, so the first match in registration order
 * wins. Results point into the registered tables themselves and hold only as long as that data
 * does.
 */
#include "resource_registry.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "kernel/module_table.h"
#include "text_copy.h"

namespace headless {
namespace {

std::mutex registryMutex;
// Callers hold registryMutex while they use the map.
std::multimap<HINSTANCE, const rc::Module*>& registry()
{
    // Allocated once and not deleted, so the map is still there when static Registration objects
    // are destroyed at exit.
    static auto* tables = new std::multimap<HINSTANCE, const rc::Module*>;
    return *tables;
}

// The two member pointers choose which array of a table is scanned and which count bounds it. A
// count of 0 skips the table without touching its array.
template <class Entry, class Match>
const Entry* findEntry(HINSTANCE instance, const Entry* rc::Module::*entries,
                       unsigned rc::Module::*count, Match match)
{
    for (const rc::Module* module : resourceTables(instance))
        for (unsigned i = 0; i < module->*count; ++i)
            if (match((module->*entries)[i]))
                return &(module->*entries)[i];
    return nullptr;
}

}  // namespace

std::vector<const rc::Module*> resourceTables(HINSTANCE instance)
{
    instance = effectiveInstance(instance);
    std::lock_guard<std::mutex> lock(registryMutex);
    std::vector<const rc::Module*> tables;
    auto range = registry().equal_range(instance);
    for (auto it = range.first; it != range.second; ++it)
        tables.push_back(it->second);
    return tables;
}

std::vector<const rc::Module*> resourceTablesOfAnyModule()
{
    std::lock_guard<std::mutex> lock(registryMutex);
    std::vector<const rc::Module*> tables;
    for (const auto& entry : registry())
        tables.push_back(entry.second);
    return tables;
}

bool nameMatches(const rc::Name& name, LPCSTR query)
{
    if (!query)
        return false;
    // This test must come before query[0] is read: an integer resource is a small number in a
    // pointer and can't be dereferenced.
    if (IS_INTRESOURCE(query))
        return !name.text && name.id == LOWORD(query);
    if (query[0] == '#') {
        // "#12" matches id 12. "#" fails because no digit was read, and "#12x" because text is
        // left over.
        char* end = nullptr;
        unsigned long id = std::strtoul(query + 1, &end, 10);
        return end != query + 1 && *end == 0 && !name.text && name.id == id;
    }
    return name.text && equalsNoCase(name.text, query);
}

const rc::String* findString(HINSTANCE instance, UINT id)
{
    return findEntry(instance, &rc::Module::strings, &rc::Module::stringCount,
                     [id](const rc::String& s) { return s.id == id; });
}

const rc::Dialog* findDialog(HINSTANCE instance, LPCSTR name)
{
    return findEntry(instance, &rc::Module::dialogs, &rc::Module::dialogCount,
                     [name](const rc::Dialog& d) { return nameMatches(d.name, name); });
}

const rc::Menu* findMenu(HINSTANCE instance, LPCSTR name)
{
    return findEntry(instance, &rc::Module::menus, &rc::Module::menuCount,
                     [name](const rc::Menu& m) { return nameMatches(m.name, name); });
}

const rc::Binary* findBinary(HINSTANCE instance, LPCSTR name, unsigned type)
{
    return findEntry(
        instance, &rc::Module::binaries, &rc::Module::binaryCount,
        [name, type](const rc::Binary& b) { return b.type == type && nameMatches(b.name, name); });
}

const rc::Version* findVersion(HINSTANCE instance)
{
    return findEntry(instance, &rc::Module::versions, &rc::Module::versionCount,
                     [](const rc::Version&) { return true; });
}

namespace rc {

Registration::Registration(const Module& module) : module_(module)
{
    HINSTANCE instance = instanceOf(&module);
    std::lock_guard<std::mutex> lock(registryMutex);
    registry().emplace(instance, &module);
}

Registration::~Registration()
{
    std::lock_guard<std::mutex> lock(registryMutex);
    // Searches by the table's address, so the handle isn't needed again. The loop must stop after
    // the erase, which invalidates the iterator.
    for (auto it = registry().begin(); it != registry().end(); ++it)
        if (it->second == &module_) {
            registry().erase(it);
            break;
        }
}

}  // namespace rc
}  // namespace headless
