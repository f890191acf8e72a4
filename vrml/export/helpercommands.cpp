// The helpers' commands for the host's script, offered by the trigger's class descriptor:
//
//     helper-add NODE MEMBER [DISTANCE]   a member of the level-of-detail helper in NODE (at
//                                         DISTANCE, 0 by default), or an animated entry of the
//                                         trigger in NODE
//     helper-show NODE                    what the helper in NODE holds
//
// Each sends its words to the helper (helperscript.h); their values come with the host's create
// and set commands (NAME=VALUE, sent as "set NAME VALUE").
#include <iterator>

#include "classids.h"
#include "interface.h"
#include "triggerobject.h"

namespace {

using Words = std::vector<std::string>;

// The helper object of the named node, of one of the classes given.
std::string Helper(const std::string& name, std::initializer_list<Class_ID> classes, ScriptCommandTarget*& helper) {
    INode* node = GetCOREInterface()->GetINodeByName(name.c_str());
    if (!node) return "no node named \"" + name + "\"";
    Object* object = node->GetObjectRef();
    for (Class_ID id : classes)
        if (object && object->SuperClassID() == HelperSuperClass && object->ClassID() == id)
            helper = dynamic_cast<ScriptCommandTarget*>(object);
    return helper ? "" : "node \"" + name + "\" holds no such helper";
}

std::string RunAdd(const Words& words, std::string& out) {
    if (words.size() != 3 && words.size() != 4) return "usage: helper-add NODE MEMBER [DISTANCE]";
    ScriptCommandTarget* helper = nullptr;
    std::string error = Helper(words[1], {LodClassID, TriggerClassID}, helper);
    if (!error.empty()) return error;
    if (words.size() == 4 && dynamic_cast<TriggerObject*>(helper)) return "a trigger's entries have no distance";
    Words add{"add", words[2]};
    if (words.size() == 4) add.push_back(words[3]);
    return helper->RunScriptCommand(add, out);
}

std::string RunShow(const Words& words, std::string& out) {
    if (words.size() != 2) return "usage: helper-show NODE";
    ScriptCommandTarget* helper = nullptr;
    std::string error = Helper(words[1], {LodClassID, InlineClassID, TriggerClassID}, helper);
    if (!error.empty()) return error;
    out += words[1] + ": ";
    return helper->RunScriptCommand({"show"}, out);
}

const struct {
    ScriptCommandSpec spec;
    std::string (*run)(const Words& words, std::string& out);
} kCommands[] = {
    {{"helper-add", "NODE MEMBER [DISTANCE]", "add a member to an LOD helper or an animated entry to a trigger"},
     RunAdd},
    {{"helper-show", "NODE", "print what an LOD, inline or trigger helper holds"}, RunShow},
};

}  // namespace

int TriggerClassDesc::ScriptCommandCount() {
    return static_cast<int>(std::size(kCommands));
}

ScriptCommandSpec TriggerClassDesc::GetScriptCommand(int index) {
    return kCommands[index].spec;
}

std::string TriggerClassDesc::RunScriptCommand(const Words& words, std::string& out) {
    for (const auto& command : kCommands)
        if (!words.empty() && words[0] == command.spec.name) return command.run(words, out);
    return "the helpers offer no command \"" + (words.empty() ? std::string() : words[0]) + "\"";
}
