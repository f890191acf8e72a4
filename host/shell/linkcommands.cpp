// The link commands of plugin-host run:
//   link CHILD PARENT              CHILD becomes a child of PARENT, keeping its place in the world
//   unlink CHILD                   CHILD goes back under the scene's root, keeping its place
//   move-group X,Y,Z NODE ...      moves every named node by the offset as one batch: each node's
//                                  dependents hear the batch begin before the first move and its
//                                  end after the last
// Each is one undo step.
#include <algorithm>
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

const ShellCommand linkCommand("link", "CHILD PARENT", "link a node below another", RunLink);
const ShellCommand unlinkCommand("unlink", "CHILD", "put a node back under the scene's root", RunUnlink);
const ShellCommand moveGroupCommand("move-group", "X,Y,Z NODE ...", "move nodes by an offset as one batch",
                                    RunMoveGroup);

}  // namespace
