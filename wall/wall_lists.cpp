// The wall's list bookkeeping: points, sections and joints added and removed with every stored
// index and the selections kept in step. Joints are kept incrementally, never rebuilt from scratch.
#include <algorithm>
#include <cmath>

#include "inode.h"
#include "viewport.h"
#include "wall_mouse_tools.h"
#include "wall_object.h"

namespace {

// The bits above the index move down by one; the array shrinks by one.
void DropBit(BitArray& bits, int index) {
    // An index outside the array changes nothing, so a selection shorter than its list is
    // tolerated. Bits 1,0,1,1 with index 1 dropped become 1,1,1.
    const int size = bits.GetSize();
    if (index < 0 || index >= size) return;
    for (int i = index; i + 1 < size; ++i) bits.Set(i, bits[i + 1]);
    bits.SetSize(size - 1, true);
}

// Where section t meets the section from c to e: c first, then e; -1 when they do not meet.
int SharedPoint(const WallSection& t, int c, int e) {
    // Because c is tested before e, a section that shares both ends reports only c: for t from 4
    // to 7 with c = 7 and e = 4 the answer is 7.
    if (t.startPoint == c || t.endPoint == c) return c;
    if (t.startPoint == e || t.endPoint == e) return e;
    return -1;
}

}  // namespace

// Removal renumbers the higher indices but redirects nothing: a section end equal to the index
// keeps its number. The caller must therefore make sure that no section uses the point, as
// RemoveRedundant does with CountSectionsAt. With -1 the last point goes, and no higher index
// exists to renumber.
void WallObject::RemovePoint(int index) {
    if (points.empty()) return;
    if (index == -1) {
        points.pop_back();
        vertexSel.SetSize(int(points.size()), true);
        return;
    }
    if (index < 0 || index >= int(points.size())) return;
    points.erase(points.begin() + index);
    for (auto& s : sections) {
        for (int* end : {&s->startPoint, &s->endPoint}) {
            // Removing point 2 turns a section from 1 to 4 into one from 1 to 3. Ends at or below
            // the index keep their number, and a section with no renumbered end keeps its built
            // solid.
            if (*end <= index) continue;
            --*end;
            s->built = 0;
        }
    }
    for (WallJoint& j : joints)
        if (j.point > index) j.RenumberJoint(-1, 1);
    DropBit(vertexSel, index);
}

// Sections and joints are left alone, so the point indices they hold are meaningless until the
// points are filled in again or they are removed as well.
void WallObject::RemoveAllPoints() {
    points.clear();
    vertexSel.SetSize(0);
}

// A joint keeps its corner while two of its sections remain: at a T-junction the other two
// still meet.
void WallObject::RemoveSection(int index) {
    if (index == -1) index = int(sections.size()) - 1;
    if (index < 0 || index >= int(sections.size())) return;
    // The order matters: the index is taken out of the joints while it still names the removed
    // section, then joints with fewer than two sections go, and only then are the rest renumbered.
    // Renumbering first would make the following section look like the removed one. Removing
    // section 2 takes a joint of 1, 2 and 3 to 1 and 3, then to 1 and 2.
    for (WallJoint& j : joints) {
        auto& ids = j.sectionIds;
        if (!j.JointHasSection(index)) continue;
        ids.erase(std::remove(ids.begin(), ids.end(), index), ids.end());
        j.built = 0;
    }
    joints.erase(
        std::remove_if(joints.begin(), joints.end(), [](const WallJoint& j) { return j.sectionIds.size() < 2; }),
        joints.end());
    for (WallJoint& j : joints) j.RenumberJoint(index, 2);
    sections.erase(sections.begin() + index);
    // Both selections hold one bit per section, so they shift with the list; otherwise the flags
    // of later sections would pass to their neighbours.
    DropBit(segmentSel, index);
    DropBit(profileSel, index);
    meshValid.SetEmpty();
}

void WallObject::RemoveAllSections() {
    sections.clear();
    segmentSel.SetSize(0, true);
    profileSel.SetSize(0);
    meshValid.SetEmpty();
}

void WallObject::JoinSection(int index) {
    JoinSectionIn(joints, sections, index);
}

void WallObject::JoinSectionIn(std::vector<WallJoint>& jointList,
                               const std::vector<std::unique_ptr<WallSection>>& sectionList, int index) {
    if (index == -1) index = int(sectionList.size()) - 1;
    if (index < 0 || index >= int(sectionList.size())) return;
    const int c = sectionList[index]->startPoint, e = sectionList[index]->endPoint;
    for (int t = 0; t < int(sectionList.size()); ++t) {
        if (t == index) continue;
        const int shared = SharedPoint(*sectionList[t], c, e);
        if (shared < 0) continue;
        bool found = false;
        for (WallJoint& j : jointList) {
            if (j.point != shared) continue;
            found = true;
            if (!j.JointHasSection(t)) j.sectionIds.push_back(t);
        }
        // A joint comes into being only when a second section reaches the point, so a free end has
        // none. With section 0 from 0 to 1 and section 1 from 1 to 2, joining section 1 makes a
        // joint at point 1 with sections 0 and 1.
        if (!found) {
            WallJoint joint;
            joint.point = shared;
            joint.sectionIds = {t, index};
            jointList.push_back(joint);
        }
    }
}

// Kind 1 matches the joint's point, kind 2 a section it holds, and another kind does nothing.
// Matching joints go whole, unlike in RemoveSection, where a joint with two sections left
// survives.
void WallObject::RemoveJoints(int value, int kind) {
    if (kind != 1 && kind != 2) return;
    joints.erase(
        std::remove_if(joints.begin(), joints.end(),
                       [&](const WallJoint& j) { return kind == 1 ? j.point == value : j.JointHasSection(value); }),
        joints.end());
}

// The passes depend on each other: removing duplicate and zero-length sections can leave points
// unused, so the points come last. RemovePoint may be called there because the count has just
// shown that no section ends at the point.
void WallObject::RemoveRedundant() {
    for (int i = 0; i < int(sections.size()); ++i) {
        for (int j = i + 1; j < int(sections.size());) {
            WallSection &a = *sections[i], &b = *sections[j];
            if (a.startPoint != b.startPoint || a.endPoint != b.endPoint) {
                ++j;
                continue;
            }
            // The paths are rebuilt first because the test below reads their sample counts. A
            // section counts as an arc only if it is curved and has more than one sample; a
            // straight section and an arc between the same points both stay.
            a.RebuildPathSpline(*this);
            b.RebuildPathSpline(*this);
            const bool arcA = a.curved && a.pathSamples > 1, arcB = b.curved && b.pathSamples > 1;
            // After a removal j stays put, since the next section has moved into its place.
            if (arcA == arcB)
                RemoveSection(j);
            else
                ++j;
        }
    }
    // Going backwards keeps the indices still to be visited valid while sections are removed.
    for (int i = int(sections.size()) - 1; i >= 0; --i)
        if (sections[i]->startPoint == sections[i]->endPoint) RemoveSection(i);
    for (int p = 0; p < int(points.size());) {
        if (CountSectionsAt(p) == 0)
            RemovePoint(p);
        else
            ++p;
    }
    RefitAllSections();
}

void WallObject::BuildSectionsFromPoints(bool closed) {
    RemoveAllSections();
    const int count = int(points.size());
    for (int i = 0; i + 1 < count; ++i) {
        // JoinSection takes -1 as the last section at the time of the call, so it has to follow
        // its own AddSection directly. Four points give sections 0-1, 1-2 and 2-3; closing adds
        // 3-0.
        AddSection(i, i + 1);
        JoinSection(-1);
    }
    // Two points make one section, never a closed loop of two.
    if (closed && count >= 3) {
        AddSection(count - 1, 0);
        JoinSection(-1);
    }
}

void WallObject::TransformPoints(const Matrix3& m) {
    for (Point3& p : points) p = p * m;
    // The arc points are stored in the sections, not among the points, so they need the same
    // transform or the curves would change shape.
    for (auto& s : sections) s->TransformArcPoint(m);
    RefitAllSections();
}

// The centre is the average of the vertices, not the middle of their extent: x values 0, 0 and 6
// give 2, not 3. It is returned in the old coordinates, so the caller can offset whatever places
// the wall.
Point3 WallObject::CentrePoints() {
    if (points.empty()) return Point3(0, 0, 0);
    Point3 sum(0, 0, 0);
    for (const Point3& p : points) sum += p;
    const Point3 centre = sum / float(points.size());
    TransformPoints(TransMatrix(-centre));
    return centre;
}

// The section collapses onto its other end, which takes over the sections that met at the removed
// point. With sections 0-2 and 2-1, removing the last section and point 2 turns the first into
// 0-1. Nothing changes unless the section ends at the point.
void WallObject::RemoveLastSectionAndPoint(int section, int point) {
    if (section == -1) section = int(sections.size()) - 1;
    if (point == -1) point = int(points.size()) - 1;
    if (section < 0 || section >= int(sections.size()) || point < 0 || point >= int(points.size())) return;
    const WallSection& s = *sections[section];
    if (s.startPoint != point && s.endPoint != point) return;
    // The other end is read now because s refers to a section that is destroyed further down.
    int q = s.startPoint == point ? s.endPoint : s.startPoint;
    points.erase(points.begin() + point);
    DropBit(vertexSel, point);
    // Both calls match by the old point numbers, so they must come before the joints' points are
    // shifted.
    RemoveJoints(point, 1);
    RemoveJoints(q, 1);
    for (WallJoint& j : joints) j.RenumberJoint(section, 2);
    sections.erase(sections.begin() + section);
    DropBit(segmentSel, section);
    DropBit(profileSel, section);
    if (q > point) --q;
    for (WallJoint& j : joints)
        if (j.point > point) j.RenumberJoint(-1, 1);
    for (int i = 0; i < int(sections.size()); ++i) {
        WallSection& t = *sections[i];
        bool changed = false;
        for (int* end : {&t.startPoint, &t.endPoint}) {
            if (*end == point)
                *end = q, changed = true;
            else if (*end > point)
                --*end, changed = true;
        }
        if (!changed) continue;
        t.built = 0;
        JoinSection(i);
    }
    meshValid.SetEmpty();
}

int WallObject::CountSectionsAt(int point) const {
    return int(std::count_if(sections.begin(), sections.end(),
                             [&](const auto& s) { return s->startPoint == point || s->endPoint == point; }));
}

// Direction does not matter: a section from b to a blocks a new one from a to b, and a point
// cannot be connected to itself.
bool WallObject::CanConnect(int a, int b) const {
    if (a == b) return false;
    return std::none_of(sections.begin(), sections.end(), [&](const auto& s) {
        return (s->startPoint == a && s->endPoint == b) || (s->startPoint == b && s->endPoint == a);
    });
}

// The result is the first point in list order closer than the default width, not the nearest one.
// Skip leaves out one point, usually the one being compared; -1 leaves out none.
int WallObject::FindPointNear(const Point3& p, int skip) const {
    for (int i = 0; i < int(points.size()); ++i)
        if (i != skip && Length(points[i] - p) < wallCreationDefaults.width) return i;
    return -1;
}

// There is one slot for the saved level, so pushes do not nest: a second one before PopLevel would
// lose the original level.
void WallObject::PushLevel(int newLevel) {
    savedLevel = level;
    level = newLevel;
}

void WallObject::PopLevel() {
    level = savedLevel;
}

int WallObject::FindScreenPoint(ViewExp* view, const Point3& p, const Matrix3* space) const {
    IPoint2 at;
    if (!view || points.empty() || !ProjectToScreen(view, p, at, space)) return -1;
    // The default width would be a pick radius of hundreds of pixels for a thick wall.
    const int radius = std::clamp(int(wallCreationDefaults.width), 2, 8);
    // The first point within the radius wins, even if a later one is closer. ProjectToScreen
    // shifts both positions by the same pixel, so the distance is unaffected.
    for (int i = 0; i < int(points.size()); ++i) {
        IPoint2 q;
        if (!ProjectToScreen(view, points[i], q, space)) continue;
        const double dx = q.x - at.x, dy = q.y - at.y;
        if (int(std::sqrt(dx * dx + dy * dy)) < radius) return i;
    }
    return -1;
}

// The merges take their offsets from the counts before anything is appended: joints first,
// then sections, then points.
void WallObject::AppendJoints(const std::vector<WallJoint>& list) {
    // In a wall with 4 points and 3 sections, an incoming joint at point 1 between sections 0 and
    // 1 becomes one at point 5 between 3 and 4.
    const int pointOffset = int(points.size()), sectionOffset = int(sections.size());
    for (const WallJoint& j : list) {
        WallJoint copy(j);
        copy.RenumberJoint(pointOffset, 1);
        copy.RenumberJoint(sectionOffset, 0);
        joints.push_back(std::move(copy));
    }
}

void WallObject::AppendSections(const std::vector<std::unique_ptr<WallSection>>& list) {
    const int pointOffset = int(points.size());
    for (const auto& s : list) {
        // Sections are copied, not moved, so the source list keeps its own.
        auto copy = std::make_unique<WallSection>(*s);
        copy->startPoint += pointOffset;
        copy->endPoint += pointOffset;
        sections.push_back(std::move(copy));
    }
    segmentSel.SetSize(int(sections.size()), true);
    profileSel.SetSize(int(sections.size()), true);
    meshValid.SetEmpty();
}

void WallObject::AppendPoints(const std::vector<Point3>& list) {
    points.insert(points.end(), list.begin(), list.end());
    vertexSel.SetSize(int(points.size()), true);
}

// The other wall is copied into a temporary one, transformed there and then appended, so the
// source is not altered and this wall's own points are not transformed.
void WallObject::AttachWall(WallObject& other, INode* otherNode) {
    WallObject moved;
    moved.AppendJoints(other.joints);
    moved.AppendSections(other.sections);
    moved.AppendPoints(other.points);
    Interface* ip = GetCOREInterface();
    const TimeValue t = ip->GetTime();
    INode* own = ip->GetSelectedNode(0);
    Matrix3 m = otherNode ? otherNode->GetObjectTransform(t) : Matrix3();
    // Points multiply from the left, so the other wall's object space goes to the world first and
    // then into this wall's space.
    if (own) m = m * Inverse(own->GetObjectTransform(t));
    moved.TransformPoints(m);
    AppendJoints(moved.joints);
    AppendSections(moved.sections);
    AppendPoints(moved.points);
}
