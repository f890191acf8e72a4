// The interaction commands of plugin-host run: the user's mouse in a viewport and the host's keys.
//   mouse current|ID EVENT ... [view=N]
//                       hands the events to the current command mode; with a control id the
//                       control is pressed first (the rollup button that enters a mode). EVENT:
//                       X,Y a click (after a move to it), move=X,Y, drag=X,Y (the left button
//                       held), dbl=X,Y a double click, right a right click, flags=N the flags
//                       (shift 1, ctrl 2, alt 4) of the events after it
//   key backspace|delete
//                       Backspace goes to the backspace router, Delete to the Delete-key users
//                       (without one it deletes the selected nodes)
//   pick NODE [view=N]  clicks the node in the current pick mode: at its pivot on the screen, or
//                       else at the middle of its box or a point inside a corner of it, the
//                       first place where the host's own pick finds that node and nothing else
#include <string>

#include "box3.h"
#include "inode.h"
#include "interfacecontrols.h"

#include "commandtable.h"
#include "mousewords.h"
#include "panelcontrols.h"
#include "sceneaccess.h"
#include "shellsession.h"

std::string ParseMouseWords(const Words& words, size_t first, std::vector<standin::MouseInput>& events, int& view) {
    int flags = 0;
    IPoint2 last;
    for (size_t w = first; w < words.size(); ++w) {
        const std::string& word = words[w];
        standin::MouseInput input;
        input.flags = flags;
        std::string point = word;
        if (word == "right") {
            input.action = standin::MouseAction::RightClick;
            input.m = last;
            events.push_back(input);
            continue;
        }
        if (word.rfind("view=", 0) == 0) {
            const std::string v = word.substr(5);
            if (v.size() != 1 || v[0] < '0' || v[0] >= '0' + NumViewports) return "view must be 0 to 3";
            view = v[0] - '0';
            continue;
        }
        if (word.rfind("flags=", 0) == 0) {
            char* end = nullptr;
            const long f = std::strtol(word.c_str() + 6, &end, 10);
            if (word.size() == 6 || *end || f < 0 || f > 7) return "flags must be 0 to 7";
            flags = static_cast<int>(f);
            continue;
        }
        const struct {
            const char* prefix;
            standin::MouseAction action;
        } kinds[] = {{"move=", standin::MouseAction::Move},
                     {"drag=", standin::MouseAction::Drag},
                     {"dbl=", standin::MouseAction::DoubleClick}};
        for (const auto& kind : kinds) {
            if (word.rfind(kind.prefix, 0) == 0) {
                input.action = kind.action;
                point = word.substr(std::string(kind.prefix).size());
            }
        }
        if (!ParseScreen(point, input.m)) return "\"" + word + "\" is not a screen point X,Y";
        last = input.m;
        events.push_back(input);
    }
    return "";
}

namespace {

std::string RunMouse(ShellSession& session, const Words& words) {
    if (words.size() < 3) return "usage: mouse current|ID EVENT ... [view=N]";
    IObjParam* ip = SceneOf(session);
    std::vector<standin::MouseInput> events;
    int view = -1;
    std::string error = ParseMouseWords(words, 2, events, view);
    if (!error.empty()) return error;
    if (words[1] != "current") {
        HWND control = FindPanelControl(ip, words[1], error);
        if (!control) return error;
        PressPanelControl(control);
    }
    ViewExp* vpt = view < 0 ? ip->GetActiveViewport() : ip->GetViewport(view);
    int result = 0;
    for (const standin::MouseInput& input : events) {
        result = standin::SendMouse(ip, vpt, input);
        if (result == standin::NoMouseProcedure) break;
    }
    ip->ReleaseViewport(vpt);
    return result == standin::NoMouseProcedure ? "no command mode takes the mouse" : "";
}

std::string RunKey(ShellSession& session, const Words& words) {
    if (words.size() != 2 || (words[1] != "backspace" && words[1] != "delete")) return "usage: key backspace|delete";
    IObjParam* ip = SceneOf(session);
    if (words[1] == "backspace")
        return standin::PressKey(ip, standin::HostKey::Backspace) ? "" : "nothing takes backspace now";
    return standin::PressKey(ip, standin::HostKey::Delete) ? "" : "nothing to delete";
}

// Where on the screen a click finds the node itself rather than something in front of it.
bool PickPoint(IObjParam* ip, ViewExp* vpt, INode* node, PickNodeCallback* filter, IPoint2& at) {
    const TimeValue t = ip->GetTime();
    std::vector<Point3> places{node->GetNodeTM(t).GetTrans()};
    Box3 box;
    node->GetNodeObject()->GetWorldBoundBox(t, node, vpt, box);
    if (!box.IsEmpty()) {
        const Point3 centre = box.Center();
        places.push_back(centre);
        for (int corner = 0; corner < 8; ++corner) places.push_back(centre + (box[corner] - centre) * 0.8f);
    }
    for (const Point3& place : places) {
        if (!vpt->ProjectToScreen(place, at)) continue;
        if (ip->PickNodeAt(vpt->GetHWnd(), at, filter) == node) return true;
    }
    return false;
}

std::string RunPick(ShellSession& session, const Words& words) {
    if (words.size() < 2 || words.size() > 3) return "usage: pick NODE [view=N]";
    IObjParam* ip = SceneOf(session);
    std::vector<standin::MouseInput> none;
    int view = -1;
    std::string error = ParseMouseWords(words, 2, none, view);
    if (!error.empty()) return error;
    if (!none.empty()) return "usage: pick NODE [view=N]";
    HostPickModeCallback* pick = standin::GetPickMode(ip);
    if (!pick) return "no pick mode is on";
    INode* node = FindNode(ip, words[1], error);
    if (!node) return error;
    if (!node->GetNodeObject()) return words[1] + " has no object to pick";
    ViewExp* vpt = view < 0 ? ip->GetActiveViewport() : ip->GetViewport(view);
    IPoint2 at;
    if (!PickPoint(ip, vpt, node, pick->GetFilter(), at)) {
        ip->ReleaseViewport(vpt);
        return words[1] + " cannot be picked in this view";
    }
    const int done = standin::PickClick(ip, vpt, at);
    ip->ReleaseViewport(vpt);
    if (done < 0) return "the pick mode does not take " + words[1];
    session.Out() << "picked " << words[1] << (done ? " (pick mode ended)" : "") << "\n";
    return "";
}

const ShellCommand mouseCommand("mouse", "current|ID EVENT ... [view=N]",
                                "hand mouse events in a viewport to the current command mode", RunMouse);
const ShellCommand pickCommand("pick", "NODE [view=N]", "click a node in the current pick mode", RunPick);
const ShellCommand keyCommand("key", "backspace|delete", "press Backspace or Delete", RunKey);

}  // namespace
