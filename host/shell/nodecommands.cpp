// The node commands of plugin-host run:
//   link CHILD PARENT              CHILD becomes a child of PARENT, keeping its place in the world
//   unlink CHILD                   CHILD goes back under the scene's root, keeping its place
//   move-group X,Y,Z NODE ...      moves every named node by the offset as one batch: each node's
//                                  dependents hear the batch begin before the first move and its
//                                  end after the last
//   turn NODE x|y|z DEGREES        turns the node about its own position round a world axis
// Each is one undo step.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "commandtable.h"
#include "hold.h"
#include "inode.h"
#include "sceneaccess.h"

namespace {

// True when node lies at or below ancestor.
bool Below(INode* node, INode* ancestor) {
    for (INode* n = node; n; n = n->GetParentNode())
        if (n == ancestor) return true;
    return false;
}

std::string RunLink(ShellSession& session, const Words& words) {
    if (words.size() != 3) return "usage: link CHILD PARENT";
    IObjParam* ip = SceneOf(session);
    std::string error;
    INode* child = FindNode(ip, words[1], error);
    INode* parent = child ? FindNode(ip, words[2], error) : nullptr;
    if (!parent) return error;
    if (Below(parent, child)) return "\"" + words[2] + "\" lies below \"" + words[1] + "\": no link in a loop";
    if (child->GetParentNode() == parent) return "";
    theHold.Begin();
    parent->AttachChild(child, 1);
    theHold.Accept("Link");
    ip->RedrawViewports(ip->CurrentTime());
    return "";
}

std::string RunUnlink(ShellSession& session, const Words& words) {
    if (words.size() != 2) return "usage: unlink CHILD";
    IObjParam* ip = SceneOf(session);
    std::string error;
    INode* child = FindNode(ip, words[1], error);
    if (!child) return error;
    INode* parent = child->GetParentNode();
    if (!parent || parent->IsRootNode()) return "";
    theHold.Begin();
    child->Detach(ip->CurrentTime(), 1);
    theHold.Accept("Unlink");
    ip->RedrawViewports(ip->CurrentTime());
    return "";
}

std::string RunMoveGroup(ShellSession& session, const Words& words) {
    if (words.size() < 3) return "usage: move-group X,Y,Z NODE ...";
    IObjParam* ip = SceneOf(session);
    Point3 offset;
    if (!ParsePoint(words[1], offset)) return "\"" + words[1] + "\" is not an offset x,y,z";
    std::vector<INode*> nodes;
    std::string error;
    for (std::size_t w = 2; w < words.size(); ++w) {
        INode* node = FindNode(ip, words[w], error);
        if (!node) return error;
        if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
    }
    // A node below another of the group moves with it already.
    std::vector<INode*> moved;
    for (INode* node : nodes) {
        const bool carried = std::any_of(nodes.begin(), nodes.end(),
                                         [node](INode* other) { return other != node && Below(node, other); });
        if (!carried) moved.push_back(node);
    }
    const TimeValue t = ip->CurrentTime();
    for (INode* node : nodes) node->NotifyDependents(ForeverInterval, PART_ALL, REFMSG_BATCH_BEGIN, NOTIFY_ALL, 0);
    theHold.Begin();
    for (INode* node : moved) {
        Matrix3 tm = node->GetNodeTransform(t);
        tm.SetTrans(tm.GetTrans() + offset);
        node->SetNodeTransform(t, tm);
    }
    theHold.Accept("Move");
    for (INode* node : nodes) node->NotifyDependents(ForeverInterval, PART_ALL, REFMSG_BATCH_END, NOTIFY_ALL, 0);
    ip->RedrawViewports(t);
    return "";
}

std::string RunTurn(ShellSession& session, const Words& words) {
    if (words.size() != 4) return "usage: turn NODE x|y|z DEGREES";
    IObjParam* ip = SceneOf(session);
    std::string error;
    INode* node = FindNode(ip, words[1], error);
    if (!node) return error;
    const std::string& axis = words[2];
    if (axis != "x" && axis != "y" && axis != "z") return "the axis is x, y or z";
    char* end = nullptr;
    const double degrees = std::strtod(words[3].c_str(), &end);
    if (words[3].empty() || *end != 0 || !std::isfinite(degrees) || std::fabs(degrees) > 1e6)
        return "\"" + words[3] + "\" is not an angle in degrees";
    const float angle = static_cast<float>(degrees * std::numbers::pi / 180.0);
    const Matrix3 turn = axis == "x" ? RotateXMatrix(angle) : axis == "y" ? RotateYMatrix(angle) : RotateZMatrix(angle);
    const TimeValue t = ip->CurrentTime();
    Matrix3 tm = node->GetNodeTransform(t);
    const Point3 at = tm.GetTrans();
    tm.SetTrans(Point3(0, 0, 0));
    tm = tm * turn;
    tm.SetTrans(at);
    theHold.Begin();
    node->SetNodeTransform(t, tm);
    theHold.Accept("Rotate");
    ip->RedrawViewports(t);
    return "";
}

const ShellCommand linkCommand("link", "CHILD PARENT", "link a node below another", RunLink);
const ShellCommand unlinkCommand("unlink", "CHILD", "put a node back under the scene's root", RunUnlink);
const ShellCommand moveGroupCommand("move-group", "X,Y,Z NODE ...", "move nodes by an offset as one batch",
                                    RunMoveGroup);
const ShellCommand turnCommand("turn", "NODE x|y|z DEGREES", "turn a node round a world axis", RunTurn);

}  // namespace
