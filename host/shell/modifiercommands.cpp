// The modifier and space-warp commands of plugin-host run:
//   modify NODE CLASS [NAME=VALUE ...]    apply a modifier (by class name) on top of the node's
//                                         stack, parameters set by their names (one undo step)
//   modset NODE N NAME=VALUE ...          set parameters of modifier N of the node's stack,
//                                         counted from the bottom from 0 (one undo step)
//   spacewarp CLASS [size=L,W,H] [NAME=VALUE ...]
//                                         a space warp (by class name) in a new node, its gizmo
//                                         box length, width and height, and the parameters of
//                                         the modifier it wraps
//   bind NODE WARPNODE                    bind a node to the space warp in another node
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "hold.h"
#include "modstack.h"
#include "sceneaccess.h"
#include "shellsession.h"
#include "simpleosmtowsm.h"

namespace {

// The class of that name and super-class; the modifier and its space warp share their names.
PluginClassDescriptor* FindClassOf(ShellSession& session, SClass_ID superClass, const std::string& name,
                                   std::string& error) {
    // The name must match exactly, case included, and the first match in the registry's order
    // wins. The error is written only when nothing matches.
    for (const RegisteredClass* rc : session.Registry().OfSuperClass(superClass))
        if (rc->className == name) return rc->descriptor;
    // Every super-class other than the object-space modifier's is called a space warp here, so a
    // call with a third kind would need its own word.
    error = "no module offers a " + std::string(superClass == ObjectSpaceModifierSuperClass ? "modifier" : "space warp") +
            " named \"" + name + "\"";
    return nullptr;
}

// Makes an instance and hands it over only if it really is a T. An object of another kind is
// deleted here, so a null result leaves the caller nothing to free.
template <typename T>
T* CreateOf(PluginClassDescriptor* cd) {
    auto* anim = static_cast<Animatable*>(cd->CreateInstanceForHost(FALSE));
    auto* made = dynamic_cast<T*>(anim);
    if (!made && anim) anim->DeleteThis();
    return made;
}

// The modifier gets its parameters while it is still outside the scene, so a bad NAME=VALUE word
// ends the command before an undo step is opened. Until AddModifierToNode succeeds the modifier
// belongs to this function, and each failing path after its creation deletes it.
std::string RunModify(ShellSession& session, const Words& words) {
    if (words.size() < 3) return "usage: modify NODE CLASS [NAME=VALUE ...]";
    IObjParam* ip = SceneOf(session);
    std::string error;
    INode* node = FindNode(ip, words[1], error);
    if (!node) return error;
    PluginClassDescriptor* cd = FindClassOf(session, ObjectSpaceModifierSuperClass, words[2], error);
    if (!cd) return error;
    Modifier* mod = CreateOf<Modifier>(cd);
    if (!mod) return "class \"" + words[2] + "\" makes no modifier";
    TimeValue t = ip->CurrentTime();
    error = SetParameters(mod, t, words, 3);
    if (!error.empty()) {
        mod->DeleteThis();
        return error;
    }
    theHold.Begin();
    // The undo step is cancelled before the modifier is deleted, so the hold is closed by the time
    // the object goes.
    if (!AddModifierToNode(node, mod, t)) {
        theHold.Cancel();
        mod->DeleteThis();
        return "node \"" + words[1] + "\" " + (HoldsSpaceWarp(node) ? "holds a space warp" : "has no object to modify");
    }
    theHold.Accept("Add Modifier");
    ip->RedrawViewports(t);
    return "";
}

std::string RunModSet(ShellSession& session, const Words& words) {
    if (words.size() < 4) return "usage: modset NODE N NAME=VALUE ...";
    IObjParam* ip = SceneOf(session);
    std::string error;
    INode* node = FindNode(ip, words[1], error);
    if (!node) return error;
    // Null when the node's object is not a modifier stack; the test below turns that into the same
    // error as a bad number.
    auto* stack = dynamic_cast<DerivedObject*>(node->GetObjectRef());
    char* end = nullptr;
    long n = std::strtol(words[2].c_str(), &end, 10);
    // The order matters: the stack is tested before it is asked for its count, and the range
    // before GetModifier is called. The whole word must be a number, so "1x" is refused, and with
    // three modifiers only 0 to 2 pass.
    if (words[2].empty() || *end || !stack || n < 0 || n >= stack->NumModifiers() || !stack->GetModifier(n))
        return "node \"" + words[1] + "\" has no modifier " + words[2];
    // Unlike in RunModify, the modifier is already in the scene, so the step opens before the
    // first parameter is set. If a later word is bad, Cancel takes back the values set by the
    // words before it.
    theHold.Begin();
    error = SetParameters(stack->GetModifier(static_cast<int>(n)), ip->CurrentTime(), words, 3);
    if (!error.empty()) {
        theHold.Cancel();
        return error;
    }
    theHold.Accept("Parameter Change");
    ip->RedrawViewports(ip->CurrentTime());
    return "";
}

// Reads three comma-separated lengths: "10,20,30" fills size with 10, 20 and 30, while "10,20" and
// "1,2,3,4" fail. On failure the entries before the bad part may already be written, so size is
// usable only after true.
bool ParseSize(const std::string& text, float size[3]) {
    std::stringstream in(text);
    std::string part;
    for (int i = 0; i < 3; ++i) {
        if (!std::getline(in, part, ',') || part.empty()) return false;
        char* end = nullptr;
        double v = std::strtod(part.c_str(), &end);
        // Refuses trailing characters, "nan", "inf" and numbers too large for a double, as well as
        // negative lengths. Zero passes, and the upper limit keeps the value well within a float.
        if (*end || !std::isfinite(v) || v < 0 || v > 1e9) return false;
        size[i] = static_cast<float>(v);
    }
    return !std::getline(in, part, ',');
}

std::string RunSpaceWarp(ShellSession& session, const Words& words) {
    if (words.size() < 2) return "usage: spacewarp CLASS [size=L,W,H] [NAME=VALUE ...]";
    IObjParam* ip = SceneOf(session);
    std::string error;
    PluginClassDescriptor* cd = FindClassOf(session, SpaceWarpObjectSuperClass, words[1], error);
    if (!cd) return error;
    // Only space warps that wrap a modifier in this way are accepted; another class of the same
    // super-class is deleted in CreateOf and reported.
    auto* warp = CreateOf<SimpleOSMToWSMObject>(cd);
    if (!warp) return "class \"" + words[1] + "\" makes no modifier-based space warp";
    TimeValue t = ip->CurrentTime();
    size_t first = 2;
    // The size is recognised only directly after the class name; anywhere later it goes to
    // SetParameters like any other NAME=VALUE word.
    if (words.size() > 2 && words[2].rfind("size=", 0) == 0) {
        float size[3];
        if (!ParseSize(words[2].substr(5), size) || !warp->pblock) {
            warp->DeleteThis();
            return "size must be three lengths L,W,H";
        }
        // Length, width and height are parameters 0, 1 and 2 of the warp's own block, so
        // size=10,20,30 sets parameter 2 to 30. The word is then skipped by starting SetParameters
        // at word 3.
        for (int i = 0; i < 3; ++i) warp->pblock->SetValue(i, t, size[i]);
        first = 3;
    }
    error = SetParameters(warp, t, words, first);
    if (!error.empty()) {
        warp->DeleteThis();
        return error;
    }
    theHold.Begin();
    // From here the warp is held by its new node and is no longer deleted here. The node's name is
    // printed so that the script's writer knows what to pass to bind as WARPNODE.
    INode* node = ip->CreateObjectNode(warp);
    theHold.Accept("Create");
    ip->RedrawViewports(t);
    session.Out() << node->GetNodeName() << "\n";
    return "";
}

std::string RunBind(ShellSession& session, const Words& words) {
    if (words.size() != 3) return "usage: bind NODE WARPNODE";
    IObjParam* ip = SceneOf(session);
    std::string error;
    INode* node = FindNode(ip, words[1], error);
    // The second lookup runs only if the first succeeded, so the error is about the first name
    // that failed, and one null test covers both.
    INode* warpNode = node ? FindNode(ip, words[2], error) : nullptr;
    if (!warpNode) return error;
    // Asked before the undo step opens, because it can give a reason. BindToSpaceWarp may still
    // fail afterwards, and then the step is cancelled and the message has no reason.
    if (const char* refusal = SpaceWarpBindingRefusal(node, warpNode))
        return "cannot bind \"" + words[1] + "\" to \"" + words[2] + "\": " + refusal;
    theHold.Begin();
    if (!BindToSpaceWarp(node, warpNode)) {
        theHold.Cancel();
        return "cannot bind \"" + words[1] + "\" to \"" + words[2] + "\"";
    }
    theHold.Accept("Bind to Space Warp");
    ip->RedrawViewports(ip->CurrentTime());
    return "";
}

// The usage texts here repeat those the Run functions return, without the word usage and the
// command's name, so a change to a command's words belongs in both places.
const ShellCommand modifyCommand("modify", "NODE CLASS [NAME=VALUE ...]", "apply a modifier to a node", RunModify);
const ShellCommand modSetCommand("modset", "NODE N NAME=VALUE ...", "set parameters of a node's modifier N",
                                 RunModSet);
const ShellCommand spaceWarpCommand("spacewarp", "CLASS [size=L,W,H] [NAME=VALUE ...]",
                                    "create a space warp by class name", RunSpaceWarp);
const ShellCommand bindCommand("bind", "NODE WARPNODE", "bind a node to a space warp", RunBind);

}  // namespace
