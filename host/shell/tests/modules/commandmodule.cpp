// A module whose one class offers script commands to the shell: "echo" prints its words (or fails
// when asked to), "undo" is a name the shell's own table has already.
#include <string>
#include <vector>

#include "pluginexports.h"
#include "scriptcommand.h"
#include "windows.h"

namespace {

class CommandOffer : public PluginClassDescriptor, public ScriptCommandSource {
public:
    int IsPublicClass() override { return 0; }
    // The class is there only for its commands, so there is no object to create.
    void* CreateInstanceForHost(BOOL) override { return nullptr; }
    const TCHAR* GetClassNameText() override { return "Command Offer"; }
    SClass_ID GetSuperClassCode() override { return UtilitySuperClass; }
    Class_ID GetClassIdentifier() override { return Class_ID(0x5EC0A11, 0x5EC0A12); }
    const TCHAR* GetCategoryText() override { return "Tests"; }
    // Must agree with GetScriptCommand, which answers 0 with echo and any other index with undo.
    int ScriptCommandCount() override { return 2; }
    ScriptCommandSpec GetScriptCommand(int index) override {
        if (index == 0) return {"echo", "[WORDS]", "print the words"};
        return {"undo", "", "never reached"};
    }
    // The return value is the error, empty on success, and printed text goes to out. words[0] is
    // the command's name, so the list must not be empty. A command other than echo gives an error
    // that names it, which would show up if the shell ever passed undo on.
    std::string RunScriptCommand(const std::vector<std::string>& words, std::string& out) override {
        if (words[0] != "echo") return "the module ran " + words[0];
        if (words.size() > 1 && words[1] == "fail") return "asked to fail";
        // Puts a space before every word but the first: "a b" and "c" give "a b c". A bare echo
        // prints just the line break.
        for (size_t i = 1; i < words.size(); ++i) out += (i > 1 ? " " : "") + words[i];
        out += "\n";
        return "";
    }
};

// LibClassDesc hands out the address of this object, so it has to live as long as the module is
// loaded.
CommandOffer offer;

}  // namespace

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
PLUGIN_EXPORT const TCHAR* LibDescription() {
    return "command offer";
}
PLUGIN_EXPORT int LibNumberClasses() {
    return 1;
}
PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i) {
    return i == 0 ? &offer : nullptr;
}
PLUGIN_EXPORT ULONG LibVersion() {
    return PluginApiVersion;
}
