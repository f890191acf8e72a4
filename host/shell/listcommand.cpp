// list [DIR]: loads every module in DIR (by default the build's module folder) and describes
// each module and its classes. A refused module fails the command after the others are listed.
#include <cstdio>
#include <ostream>

#include "commandtable.h"
#include "moduleloader.h"
#include "shellsession.h"

namespace {
// The digits are a minimum width padded with zeros, and a longer value is not cut: Hex(0x20, 1)
// gives "0x20" and Hex(0x20, 8) gives "0x00000020".
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// A std::string must not be built from a null pointer, so a null text from a descriptor becomes an
// empty one.
std::string Text(const char* text) { return text ? text : ""; }

void Describe(std::ostream& out, const LoadedModule& module) {
    out << module.file.filename().string() << ": \"" << module.description << "\" version "
        << Hex(module.version, 8) << ", " << module.classes.size() << " classes\n";
    for (const ModuleClass& c : module.classes) {
        PluginClassDescriptor* d = c.descriptor;
        Class_ID id = d->GetClassIdentifier();
        out << "  " << c.index << "  \"" << Text(d->GetClassNameText()) << "\"  category \""
            << Text(d->GetCategoryText()) << "\"  super-class " << Hex(d->GetSuperClassCode(), 1)
            << "  class id (" << Hex(id.PartA(), 8) << ", " << Hex(id.PartB(), 8) << ")\n";
    }
    for (const std::string& warning : module.warnings)
        out << "  warning: " << warning << "\n";
}

std::string RunList(ShellSession& session, const Words& words) {
    if (words.size() > 2)
        return "usage: list [DIR]";
    std::filesystem::path folder = session.ModuleFolder();
    if (words.size() == 2)
        folder = words[1];
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return "no such folder: " + folder.string();

    // Compares the folders themselves and not their spelling, so a relative path to the session's
    // folder still counts as that folder. With ec passed, an error gives false instead of an
    // exception.
    bool sessionFolder = std::filesystem::equivalent(folder, session.ModuleFolder(), ec);
    // The loader is built on this registry, so the registry is declared first and outlives it.
    // Both are local: listing another folder leaves the session's own loader alone.
    ClassRegistry registry;
    ModuleLoader folderLoader(registry);
    std::vector<ModuleFailure> failures;
    ModuleLoader* loader = &folderLoader;
    // The session's own folder is described from the loader the session already has, with no
    // second load here. Its refusals are not printed in this branch, only counted in the returned
    // error.
    if (sessionFolder) {
        loader = &session.Loader();
        failures = session.Failures();
    } else {
        failures = folderLoader.LoadFolder(folder);
        for (const ModuleFailure& failure : failures)
            session.Err() << failure.file.filename().string() << ": refused: " << failure.message << "\n";
    }
    for (const auto& module : loader->Modules())
        Describe(session.Out(), *module);
    return failures.empty() ? "" : std::to_string(failures.size()) + " module(s) refused";
}

const ShellCommand listCommand("list", "[DIR]", "load the modules of DIR and describe their classes",
                               RunList);
}
