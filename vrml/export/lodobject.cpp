/*
 * Keeps a helper's list of member nodes and distances in step with the host's reference system,
 * its files and the rollup page. The host reaches member i as reference i, so a slot must exist in
 * the list before its node is set, and Load, Clone and AddMember all create slots with a null node
 * first. Labels are rebuilt whenever a node or distance changes here. A current distance of -1
 * means that no range circles are drawn.
 */
#include "lodobject.h"

#include <cmath>
#include <cstdio>

#include "classids.h"
#include "helperchunks.h"
#include "helperlinks.h"
#include "lodicon.h"
#include "lodrollup.h"

namespace {

enum : uint16_t { kIconSize = 0xACA0, kMember = 0xACA1 };

// More members than any scene holds: more chunks mean a damaged file.
constexpr size_t kMaxMembers = 1 << 16;

}  // namespace

LODObject::LODObject() : IconHelper(BuildLODIcon, Point3(0, 1, 1)) {}

// The page and the pick mode hold plain pointers to the helper, so they must let go before it is
// destroyed.
LODObject::~LODObject() {
    lodrollup::Forget(this);
    DeleteAllRefsFromMe();
}

Class_ID LODObject::ClassID() {
    return LodClassID;
}

// A node named Box01 at distance 12.5 gives "Box01   12.5".
std::string LODObject::Label(INode* node, float distance) {
    char text[64];
    std::snprintf(text, sizeof text, "   %g", static_cast<double>(distance));
    return std::string(node ? node->GetNodeName() : "NO_NAME") + text;
}

RefTargetHandle LODObject::GetReference(int i) {
    return i >= 0 && i < static_cast<int>(members.size()) ? members[i].node : nullptr;
}

// An index outside the list is ignored, not appended.
void LODObject::SetReference(int i, RefTargetHandle target) {
    if (i < 0 || i >= static_cast<int>(members.size())) return;
    members[i].node = helperlinks::AsNode(target);
    members[i].label = Label(members[i].node, members[i].distance);
}

RefResult LODObject::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) {
    if (message == REFMSG_TARGET_DELETED) {
        // Erasing moves later members down, so the page's lines, which carry member indices, are
        // refilled straight after.
        std::erase_if(members, [&](const Member& m) { return m.node == target; });
        lodrollup::RefillMemberList(this);
    } else if (message == REFMSG_NODE_NAMECHANGE) {
        for (Member& m : members)
            if (m.node == target) {
                m.label = Label(m.node, m.distance);
                break;
            }
    }
    return REF_SUCCEED;
}

void LODObject::BeginEditParams(IObjParam* ip, ULONG, Animatable*) {
    currentDistance = -1.0f;
    lodrollup::BeginEdit(this, ip);
}

void LODObject::EndEditParams(IObjParam*, ULONG flags, Animatable*) {
    lodrollup::EndEdit(this, flags);
    currentDistance = -1.0f;
}

// Writes the icon size and the distances but no nodes; the order of the member chunks is the order
// of the references.
IOResult LODObject::Save(ISave* isave) {
    helperchunks::ChunkWriter out(isave);
    helperchunks::Write(out, kIconSize, iconSize);
    for (const Member& m : members) helperchunks::Write(out, kMember, m.distance);
    return out.Result();
}

// Each member chunk makes a slot whose node stays null until SetReference fills it. Chunks with
// other IDs are closed unread.
IOResult LODObject::Load(ILoad* iload) {
    IOResult result = IO_OK;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == kIconSize) {
            result = helperchunks::Read(iload, iconSize);
            iconSize = SaneSize(iconSize);
        } else if (iload->CurChunkID() == kMember) {
            float distance = 0.0f;
            // At the limit the chunk is refused, and the error ends the loop once the chunk is
            // closed.
            result = members.size() < kMaxMembers ? helperchunks::Read(iload, distance) : IO_ERROR;
            distance = SaneSize(distance);
            if (result == IO_OK) members.push_back(Member{nullptr, distance, Label(nullptr, distance)});
        }
        if (iload->CloseChunk() != IO_OK) result = IO_ERROR;
    }
    return result;
}

RefTargetHandle LODObject::Clone(RemapDir&) {
    auto* copy = new LODObject();
    copy->iconSize = iconSize;
    for (const Member& m : members) copy->members.push_back(Member{nullptr, m.distance, Label(nullptr, m.distance)});
    // Runs after all slots exist, since SetReference ignores an index past the end. The copy
    // refers to the same nodes as this helper.
    for (size_t i = 0; i < members.size(); ++i) copy->ReplaceReference(static_cast<int>(i), members[i].node);
    return copy;
}

void LODObject::SetCurrentDistance(float value) {
    // Negative, infinite and NaN values all become -1, which the drawing and bounds code takes as
    // nothing to show.
    currentDistance = std::isfinite(value) && value >= 0.0f ? value : -1.0f;
    Changed();
}

void LODObject::DrawAround(GraphicsWindow* gw, INode* node, const Matrix3& tm) {
    if (!node->Selected() || currentDistance < 0.0f) return;
    const RangeCircles points = MakeRangeCircles(currentDistance);
    gw->SetGraphicsTransform(tm);
    gw->SetDrawColour(LINE_COLOR, Point3(0, 0, 1));
    for (int ring = 0; ring < 3; ++ring)
        gw->DrawPolyline(kRangeCirclePoints, &points[ring * kRangeCirclePoints], nullptr, 1, 0);
}

void LODObject::AddBoundPoints(Box3& box, const Matrix3& tm) {
    if (currentDistance < 0.0f) return;
    for (const Point3& p : MakeRangeCircles(currentDistance)) box += p * tm;
}

void LODObject::SizeDragged() {
    lodrollup::ShowIconSize(this);
}

bool LODObject::AddMember(INode* node) {
    if (!helperlinks::MayRefer(this, node)) return false;
    members.push_back(Member{nullptr, 0.0f, Label(nullptr, 0.0f)});
    // The slot was added first so that this index is valid; if the host refuses the reference, the
    // slot is taken away again.
    if (ReplaceReference(static_cast<int>(members.size()) - 1, node) != REF_SUCCEED) {
        members.pop_back();
        return false;
    }
    Changed();
    return true;
}

void LODObject::SetMemberDistance(int i, float distance) {
    if (i < 0 || i >= static_cast<int>(members.size())) return;
    members[i].distance = SaneSize(distance);
    members[i].label = Label(members[i].node, members[i].distance);
    Changed();
}

void LODObject::DeleteMember(int i) {
    if (i < 0 || i >= static_cast<int>(members.size())) return;
    // The reference goes while index i still means this member; after the erase it would mean the
    // next one.
    DeleteReference(i);
    members.erase(members.begin() + i);
    Changed();
}
