// The wall's script commands, offered by its class descriptor (scriptcommand.h): make a wall
// object from a list of points with widths and heights as a scene node, add an opening box to one
// of its sections, print its mesh summary and delete it. Each drives the wall through its own
// script commands.
//
//     wall NAME X,Y,Z[,WIDTH,HEIGHT]... [closed]
//     wall-opening NAME SECTION ALONG0 ALONG1 BOTTOM TOP
//     wall-op NAME OPERATION [ARGS]
//     wall-summary NAME
//     wall-delete NAME
//
// A point's width and height (by default those of the point before it, at first 5 and 96) are
// those of the section that starts there. The operations (wall_op_script.cpp) run on the wall's
// node alone selected, as the command panel edits it. The wall's node is named NAME, so the scene commands
// (mesh, save, load, undo, redo) reach it; making and deleting it are undoable steps.
#include <iterator>
#include <new>
#include <sstream>

#include "hold.h"
#include "interface.h"
#include "wall_class_desc.h"
#include "wall_object.h"

namespace {

typedef std::vector<std::string> Words;

INode* WallNode(const std::string& name) {
    return GetCOREInterface()->GetINodeByName(name.c_str());
}

ScriptCommandTarget* Target(const std::string& name) {
    INode* node = WallNode(name);
    return node ? dynamic_cast<ScriptCommandTarget*>(node->GetNodeObject()) : nullptr;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

std::string Send(ScriptCommandTarget& wall, const Words& words, std::string& out) {
    std::string text;
    std::string error = wall.RunScriptCommand(words, text);
    out += text;
    return error;
}

std::string RunWall(const Words& words, std::string& out) {
    if (words.size() < 4) return "usage: wall NAME X,Y,Z[,WIDTH,HEIGHT]... [closed]";
    const std::string& name = words[1];
    if (WallNode(name)) return "a node named " + name + " exists already";
    auto* wall = new (std::nothrow) WallObject;
    if (wall == nullptr) return "no memory for the wall";
    const bool closed = words.back() == "closed";
    const std::size_t count = words.size() - 2 - (closed ? 1 : 0);
    std::vector<std::string> widths, heights;
    std::string width = "5", height = "96";
    std::string error;
    for (std::size_t i = 0; i < count && error.empty(); ++i) {
        const std::vector<std::string> p = Split(words[2 + i], ',');
        if (p.size() != 3 && p.size() != 5) {
            error = "a point is X,Y,Z or X,Y,Z,WIDTH,HEIGHT: " + words[2 + i];
            break;
        }
        if (p.size() == 5) {
            width = p[3];
            height = p[4];
        }
        widths.push_back(width);
        heights.push_back(height);
        error = Send(*wall, {"point", p[0], p[1], p[2]}, out);
    }
    const std::size_t sections = closed ? count : count - 1;
    for (std::size_t i = 0; i < sections && error.empty(); ++i) {
        error =
            Send(*wall, {"section", std::to_string(i), std::to_string((i + 1) % count), widths[i], heights[i]}, out);
    }
    if (!error.empty()) {
        wall->DeleteThis();
        return error;
    }
    IObjParam* ip = GetCOREInterface();
    theHold.Begin();
    INode* node = ip->CreateObjectNode(wall);
    node->SetNodeName(name.c_str());
    wall->insertManager->BindNode(node, false);
    ip->SelectNode(node);
    theHold.Accept("Create");
    ip->RedrawViewports(ip->CurrentTime());
    return "";
}

std::string RunOpening(const Words& words, std::string& out) {
    if (words.size() != 7) return "usage: wall-opening NAME SECTION ALONG0 ALONG1 BOTTOM TOP";
    ScriptCommandTarget* wall = Target(words[1]);
    if (wall == nullptr) return "no wall named " + words[1];
    return Send(*wall, {"opening", words[2], words[3], words[4], words[5], words[6]}, out);
}

std::string RunOperation(const Words& words, std::string& out) {
    if (words.size() < 3) return "usage: wall-op NAME OPERATION [ARGS]";
    ScriptCommandTarget* wall = Target(words[1]);
    if (wall == nullptr) return "no wall named " + words[1];
    GetCOREInterface()->SelectNode(WallNode(words[1]));
    Words op{"op"};
    op.insert(op.end(), words.begin() + 2, words.end());
    return Send(*wall, op, out);
}

std::string RunSummary(const Words& words, std::string& out) {
    if (words.size() != 2) return "usage: wall-summary NAME";
    ScriptCommandTarget* wall = Target(words[1]);
    if (wall == nullptr) return "no wall named " + words[1];
    return Send(*wall, {"summary"}, out);
}

std::string RunDelete(const Words& words, std::string&) {
    if (words.size() != 2) return "usage: wall-delete NAME";
    if (Target(words[1]) == nullptr) return "no wall named " + words[1];
    IObjParam* ip = GetCOREInterface();
    theHold.Begin();
    ip->DeleteSceneNode(WallNode(words[1]));
    theHold.Accept("Delete");
    return "";
}

struct WallCommand {
    ScriptCommandSpec spec;
    std::string (*run)(const Words& words, std::string& out);
};

const WallCommand commands[] = {
    {{"wall", "NAME X,Y,Z[,WIDTH,HEIGHT]... [closed]", "make a wall through the points"}, RunWall},
    {{"wall-opening", "NAME SECTION ALONG0 ALONG1 BOTTOM TOP", "cut an opening box into a wall's section"}, RunOpening},
    {{"wall-op", "NAME OPERATION [ARGS]", "edit a wall's points, segments or profiles"}, RunOperation},
    {{"wall-summary", "NAME", "print the wall's mesh summary"}, RunSummary},
    {{"wall-delete", "NAME", "delete the wall"}, RunDelete},
};

}  // namespace

int WallClassDescriptor::ScriptCommandCount() {
    return static_cast<int>(std::size(commands));
}

ScriptCommandSpec WallClassDescriptor::GetScriptCommand(int index) {
    return commands[index].spec;
}

std::string WallClassDescriptor::RunScriptCommand(const std::vector<std::string>& words, std::string& out) {
    for (const WallCommand& command : commands)
        if (!words.empty() && words[0] == command.spec.name) return command.run(words, out);
    return "the wall offers no command \"" + (words.empty() ? std::string() : words[0]) + "\"";
}
