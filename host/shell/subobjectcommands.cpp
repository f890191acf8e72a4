// The sub-object commands of plugin-host run, on the object being edited (edit NODE first):
//   subobject NODE LEVEL  moves the edited object of the node to a sub-object level (0 the object)
//   select X,Y [X2,Y2] [add|remove|toggle] [view=N] (select NODE is the scene's)
//                         a click at X,Y (or a drag of a region to X2,Y2) with the level's select
//                         mode: alone, added (Ctrl), removed (Alt) or toggled (both)
//   transform move|rotate|scale|uscale|squash DX,DY,DZ [flags=N] [view=N]
//                         a drag of the selection with the level's mode by exact values: a world
//                         offset, turns in degrees about x, y and z, or scale factors; the keys of
//                         the flags (shift 1, ctrl 2, alt 4) held during it
#include <cstdlib>
#include <string>

#include "subobjectcommands.h"

#include "commandtable.h"
#include "interfacecontrols.h"
#include "modboxes.h"
#include "mousedriver.h"
#include "mousewords.h"
#include "sceneaccess.h"
#include "selectionprocessor.h"
#include "shellsession.h"

namespace {

std::string EditedNodeObject(IObjParam* ip, const std::string& name, BaseObject*& obj) {
    std::string error;
    INode* node = FindNode(ip, name, error);
    if (!node) return error;
    obj = standin::GetEditedObject(ip);
    if (!obj || node->GetNodeObject() != obj) return "\"" + name + "\" is not being edited (edit it first)";
    return "";
}

// Makes the mode current and gives its viewport: the named one, else the active one.
ViewExp* ModeView(IObjParam* ip, CommandMode* mode, int view) {
    if (ip->GetCommandMode() != mode) ip->SetCommandMode(mode);
    return view < 0 ? ip->GetActiveViewport() : ip->GetViewport(view);
}

// The words from `first` that name a viewport (view=N), taken out of the list.
std::string TakeView(Words& words, size_t first, int& view) {
    for (size_t w = first; w < words.size(); ++w) {
        if (words[w].rfind("view=", 0) != 0) continue;
        std::vector<standin::MouseInput> none;
        const std::string error = ParseMouseWords(Words{words[w]}, 0, none, view);
        if (!error.empty()) return error;
        words.erase(words.begin() + static_cast<long>(w));
        return "";
    }
    return "";
}

// The keys (flags=N, as mouse has them) to hold, taken out of the list; 0 without the word.
std::string TakeFlags(Words& words, size_t first, int& flags) {
    flags = 0;
    for (size_t w = first; w < words.size(); ++w) {
        if (words[w].rfind("flags=", 0) != 0) continue;
        std::vector<standin::MouseInput> events;
        int view = -1;
        const std::string error = ParseMouseWords(Words{words[w], "0,0"}, 0, events, view);
        if (!error.empty()) return error;
        flags = events.front().flags;
        words.erase(words.begin() + static_cast<long>(w));
        return "";
    }
    return "";
}

std::string RunSubobject(ShellSession& session, const Words& words) {
    if (words.size() != 3) return "usage: subobject NODE LEVEL";
    IObjParam* ip = SceneOf(session);
    BaseObject* obj = nullptr;
    std::string error = EditedNodeObject(ip, words[1], obj);
    if (!error.empty()) return error;
    char* end = nullptr;
    const long level = std::strtol(words[2].c_str(), &end, 10);
    if (words[2].empty() || *end || level < 0 || level > 99) return "\"" + words[2] + "\" is not a level";
    ip->ExitToStandardMode();
    ip->SetSubObjectLevel(static_cast<int>(level));
    return "";
}

}  // namespace

std::string RunSubObjectSelect(ShellSession& session, const Words& given) {
    Words words = given;
    int view = -1;
    std::string error = TakeView(words, 1, view);
    if (!error.empty()) return error;
    const char* usage = "usage: select X,Y [X2,Y2] [add|remove|toggle] [view=N]";
    if (words.size() < 2 || words.size() > 4) return usage;
    IPoint2 from, to;
    if (!ParseScreen(words[1], from)) return "\"" + words[1] + "\" is not a screen point X,Y";
    to = from;
    size_t next = 2;
    if (next < words.size() && ParseScreen(words[next], to)) ++next;
    int flags = 0;
    if (next < words.size()) {
        const std::string& keys = words[next++];
        if (keys == "add")
            flags = MOUSE_CTRL;
        else if (keys == "remove")
            flags = MOUSE_ALT;
        else if (keys == "toggle")
            flags = MOUSE_CTRL | MOUSE_ALT;
        else
            return usage;
    }
    if (next != words.size()) return usage;
    IObjParam* ip = SceneOf(session);
    CommandMode* mode = ip->GetTransformModes().select;
    if (!mode) return "the current sub-object level offers no selection";
    ViewExp* vpt = ModeView(ip, mode, view);
    const standin::MouseInput inputs[] = {{standin::MouseAction::Click, from, flags},
                                          {standin::MouseAction::Drag, to, flags},
                                          {standin::MouseAction::Click, to, flags}};
    for (const standin::MouseInput& input : inputs) standin::SendMouse(ip, vpt, input);
    ip->ReleaseViewport(vpt);
    return "";
}

namespace {

std::string RunTransform(ShellSession& session, const Words& given) {
    Words words = given;
    int view = -1;
    int flags = 0;
    std::string error = TakeView(words, 1, view);
    if (error.empty()) error = TakeFlags(words, 1, flags);
    if (!error.empty()) return error;
    const char* usage = "usage: transform move|rotate|scale|uscale|squash DX,DY,DZ [flags=N] [view=N]";
    if (words.size() != 3) return usage;
    IObjParam* ip = SceneOf(session);
    const XFormModes modes = ip->GetTransformModes();
    const struct {
        const char* name;
        CommandMode* mode;
    } kinds[] = {{"move", modes.move},
                 {"rotate", modes.rotate},
                 {"scale", modes.scale},
                 {"uscale", modes.uscale},
                 {"squash", modes.squash}};
    CommandMode* mode = nullptr;
    bool known = false;
    for (const auto& kind : kinds) {
        if (words[1] != kind.name) continue;
        known = true;
        mode = kind.mode;
    }
    if (!known) return usage;
    if (!mode) return "the current sub-object level offers no " + words[1];
    Point3 value;
    if (!ParsePoint(words[2], value)) return "\"" + words[2] + "\" is not DX,DY,DZ";
    int points = 0;
    auto* processor = dynamic_cast<GenModSelectionProcessor*>(mode->MouseProc(&points));
    if (!processor || !processor->Box()) return "the " + words[1] + " mode has no transform";
    ViewExp* vpt = ModeView(ip, mode, view);
    bool moved = false;
    {
        const standin::HeldKeys keys(flags);
        moved = processor->Box()->DragBy(vpt, value);
    }
    ip->ReleaseViewport(vpt);
    if (!moved) return "nothing is selected to " + words[1];
    ip->RedrawViewports(ip->CurrentTime());
    return "";
}

const ShellCommand subobjectCommand("subobject", "NODE LEVEL", "move the edited object to a sub-object level",
                                    RunSubobject);
const ShellCommand transformCommand("transform", "move|rotate|scale|uscale|squash DX,DY,DZ [flags=N] [view=N]",
                                    "drag the selected sub-objects by exact values", RunTransform);

}  // namespace
