// Detaching the selected sections: into this wall (Same Shape) or into a new wall object with a
// node of its own, moved or copied.
#include <map>

#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "talvuwall.h"
#include "wall_object.h"
#include "wall_restore.h"

namespace {

constexpr int SectionDetachLabel = 40196;
constexpr int WallName = 11;
constexpr int DetachSelectCopies = 0x10;

// Each pairing of target and operation has its own bit, with the selection flag above them: moving
// into a new object with the copies selected gives 8 | 0x10, or 24.
int DetachMode(bool sameShape, bool copy, bool selectCopies) {
    const int mode = sameShape && copy ? 1 : sameShape ? 2 : copy ? 4 : 8;
    return mode | (selectCopies ? DetachSelectCopies : 0);
}

}  // namespace

// The copies are made from this wall's lists before the target takes them, so that a target
// that is this wall never walks a list it is appending to.
void WallObject::DetachSelectedSections(WallObject& target, int mode) {
    const int count = static_cast<int>(sections.size());
    std::vector<int> selected;
    // Collected up front because clearing the target's selection below also clears this wall's
    // when the two are the same. A section beyond the end of segmentSel counts as not selected.
    for (int i = 0; i < count; ++i)
        if (i < segmentSel.GetSize() && segmentSel[i]) selected.push_back(i);
    std::vector<WallJoint> newJoints;
    std::vector<std::unique_ptr<WallSection>> newSections;
    std::vector<Point3> newPoints;
    // With every section selected the point and section indices still hold, so the lists and their
    // joints are copied unchanged.
    if (static_cast<int>(selected.size()) == count) {
        newJoints = joints;
        for (const auto& s : sections) newSections.push_back(std::make_unique<WallSection>(*s));
        newPoints = points;
    } else {
        std::map<int, int> mapped;
        for (int i : selected) {
            auto copy = std::make_unique<WallSection>(*sections[i]);
            for (int* end : {&copy->startPoint, &copy->endPoint}) {
                // Maps an old point index to its place in newPoints, so a shared point is copied
                // once: sections 4-5 and 5-6 become 0-1 and 1-2 with three points. The size is
                // read before the push and is thus the new point's index.
                auto [it, added] = mapped.try_emplace(*end, static_cast<int>(newPoints.size()));
                if (added) newPoints.push_back(points[*end]);
                *end = it->second;
            }
            copy->built = 0;
            newSections.push_back(std::move(copy));
            JoinSectionIn(newJoints, newSections, -1);
        }
    }
    const int first = static_cast<int>(target.sections.size());
    target.AppendJoints(newJoints);
    target.AppendSections(newSections);
    target.AppendPoints(newPoints);
    target.RefitAllSections();
    target.segmentSel.ClearAll();
    if (mode & DetachSelectCopies)
        for (int i = first; i < static_cast<int>(target.sections.size()); ++i) target.segmentSel.Set(i);
    const int kind = mode & ~DetachSelectCopies;
    // Copying leaves the originals in place; kinds 2 and 8 go on to remove them.
    if (kind == 1 || kind == 4) return;
    // From the highest index down: each removal moves the sections above it.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) RemoveSection(*it);
    RemoveRedundant();
}

bool WallObject::DetachSegments(bool sameShape, bool copy, bool reorient, bool selectCopies, const std::string& name) {
    if (!SingleNodeGuard(3954)) return false;
    // Refused before the new object is made or the snapshot taken, so there is nothing to undo.
    if (!segmentSel.NumberSet()) return false;
    Interface* ip = GetCOREInterface();
    WallObject* target = sameShape ? this : new WallObject;
    const std::string nodeName = sameShape      ? std::string()
                                 : name.empty() ? std::string(ip->MakeUniqueNodeName(LoadResText(WallName)))
                                                : name;
    HoldSnapshot();
    DetachSelectedSections(*target, DetachMode(sameShape, copy, selectCopies));
    if (!sameShape) {
        const TimeValue t = ip->GetTime();
        INode* node = ip->CreateObjectNode(target);
        node->SetNodeName(nodeName.c_str());
        Tab<INode*> edited;
        ip->GetEditedNodes(edited);
        // The copied points keep their object-space coordinates, so the new node needs the edited
        // node's object transform to leave the sections where they were. With reorient, or unless
        // exactly one node is edited, it keeps the transform it was created with.
        if (!reorient && edited.Count() == 1) node->SetNodeTransform(t, edited[0]->GetObjectTransform(t));
        target->insertManager->BindNode(node, false);
        target->WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
        ip->FlagNodeForeground(t, 1);
    }
    AcceptOperation(SectionDetachLabel);
    FinishOperation(false, 8);
    return true;
}
