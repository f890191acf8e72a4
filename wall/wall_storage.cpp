// The wall's chunks in the scene file. The parameter block is the wall's reference 0 and the host
// stores it; openings, meshes, bodies, selections and arc data are rebuilt after loading.
//
// Loading is outside input: the wall reads into a temporary set of lists, checks every index and
// count against what was read, and takes the lists only when the whole wall is sound.
#include <cmath>
#include <cstring>

#include "find_node_of_object.h"
#include "inode.h"
#include "interface.h"
#include "superclass.h"
#include "wall_object.h"
#include "wall_storage.h"

namespace {

// These numbers are written into scene files, so after a change here the chunks of existing files
// would no longer be recognised. The nesting follows the lists: 5100 holds a 5200 for each
// section, that holds 6000 for the fields and 6100 for the profile, and 6100 holds 8000, 8100 and
// 8200.
enum WallChunk : uint16_t {
    DefaultsChunk = 5000,
    SectionListChunk = 5100,
    SectionChunk = 5200,
    PointListChunk = 5300,
    PointChunk = 5400,
    JointListChunk = 5500,
    JointChunk = 5600,
    NodeLinkChunk = 5800,
    SectionFieldsChunk = 6000,
    ProfileChunk = 6100,
    JointFieldsChunk = 7000,
    ProfileValuesChunk = 8000,
    ProfilePlaneChunk = 8100,
    ProfileOutlineChunk = 8200,
};

// The same limits as those of the Width and Height spinners on the Edit Segment page, both ends
// included, so a size set there passes when it is read back.
constexpr float MinimumSize = 0.01f;
constexpr float MaximumSize = 100000.0f;

// Keeps the first failure of a run of writes.
class ChunkWriter {
public:
    explicit ChunkWriter(ISave* isave) : isave(isave) {}
    template <typename T>
    void Put(const T& value) {
        // The raw bytes of the value go out, so T must be a plain type of fixed size, hence the
        // int32_t casts at the calls. A write reported as good but short, such as 2 of 4 bytes,
        // becomes IO_ERROR.
        uint32_t written = 0;
        const IOResult r = isave->Write(&value, sizeof value, &written);
        Note(r == IO_OK && written != sizeof value ? IO_ERROR : r);
    }
    void Note(IOResult r) {
        // Writing goes on after a failure, so Begin and End stay paired, and the caller finds the
        // first error in result at the end.
        if (result == IO_OK) result = r;
    }
    void Begin(uint16_t id) { isave->BeginChunk(id); }
    void End() { isave->EndChunk(); }
    ISave* isave;
    IOResult result = IO_OK;
};

// A short read is an error even when Read reports success. The value may be partly overwritten by
// then, so it counts only when the result is IO_OK.
template <typename T>
IOResult Get(ILoad* iload, T& value) {
    uint32_t read = 0;
    const IOResult r = iload->Read(&value, sizeof value, &read);
    return r == IO_OK && read != sizeof value ? IO_ERROR : r;
}

bool FinitePoint(const Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool InSizeRange(float v) {
    return std::isfinite(v) && v >= MinimumSize && v <= MaximumSize;
}

IOResult GetPoint(ILoad* iload, Point3& p) {
    float xyz[3];
    if (IOResult r = Get(iload, xyz); r != IO_OK) return r;
    p = Point3(xyz[0], xyz[1], xyz[2]);
    return FinitePoint(p) ? IO_OK : IO_ERROR;
}

void PutPoint(ChunkWriter& w, const Point3& p) {
    // Three separate floats keep the file independent of the layout of Point3; GetPoint reads the
    // same 12 bytes.
    const float xyz[3] = {p.x, p.y, p.z};
    w.Put(xyz);
}

// The file's flag word is kept only where the rows bear it out.
IOResult LoadPlane(ILoad* iload, Matrix3& plane) {
    // Row i starts at rows[3 * i]: row 2 is rows[6] to rows[8], and row 3, the translation, is
    // rows[9] to rows[11].
    float rows[12];
    uint32_t flags = 0;
    if (IOResult r = Get(iload, rows); r != IO_OK) return r;
    if (IOResult r = Get(iload, flags); r != IO_OK) return r;
    Point3 p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = Point3(rows[3 * i], rows[3 * i + 1], rows[3 * i + 2]);
        if (!FinitePoint(p[i])) return IO_ERROR;
    }
    plane = Matrix3(p[0], p[1], p[2], p[3]);
    // The AND can drop a flag the matrix has, but a flag found only in the file is not taken over.
    plane.SetFlags(plane.GetFlags() & flags);
    return IO_OK;
}

// A profile never fitted (no knots, no marked knots) is sound too: the load refits every section.
bool ProfileSound(const WallProfile& p) {
    const int n = p.KnotCount();
    auto knot = [n](int k) { return k >= -1 && k < n; };
    if (n == 0)
        return p.endBottomKnot == -1 && p.gableKnot == -1 && p.stepKnots[0] == -1 && p.stepKnots[1] == -1 &&
               p.stepKnots[2] == -1;
    // The end of the bottom needs at least one knot before it and two after it: with 4 knots only
    // index 1 passes, with 6 knots 1 to 3 pass. The other marked knots may be -1 or any index
    // below n.
    return n >= 4 && p.endBottomKnot >= 1 && p.endBottomKnot <= n - 3 && knot(p.gableKnot) && knot(p.stepKnots[0]) &&
           knot(p.stepKnots[1]) && knot(p.stepKnots[2]);
}

// The reads must keep the order in which SaveSection writes. After a failure the later reads are
// left out, and LoadSection returns before it looks at the fields.
IOResult LoadSectionFields(ILoad* iload, WallSection& s) {
    int32_t justification = 0, start = 0, end = 0;
    IOResult r = Get(iload, s.width);
    if (r == IO_OK) r = Get(iload, s.height);
    if (r == IO_OK) r = Get(iload, justification);
    if (r == IO_OK) r = Get(iload, start);
    if (r == IO_OK) r = Get(iload, end);
    if (r == IO_OK) r = Get(iload, s.curved);
    // The arc point is in the file only for a curved section, so curved has to be read first.
    if (r == IO_OK && s.curved) r = GetPoint(iload, s.arcPoint);
    s.justification = justification;
    s.startPoint = start;
    s.endPoint = end;
    return r;
}

// Point, flipped and count take 4, 1 and 4 bytes, the 9 taken off the chunk's length below. A
// 17-byte chunk has room for (17 - 9) / 4 = 2 ids, so a count of 3 is refused.
IOResult LoadJointFields(ILoad* iload, WallJoint& j) {
    int32_t point = 0, count = 0;
    IOResult r = Get(iload, point);
    if (r == IO_OK) r = Get(iload, j.flipped);
    if (r == IO_OK) r = Get(iload, count);
    j.point = point;
    // The count is checked against the bytes left before anything is reserved for it.
    if (r == IO_OK && (count < 0 || uint32_t(count) > (iload->CurChunkLength() - 9) / 4)) r = IO_ERROR;
    // The ids are taken as they come; Sound checks them once the number of sections is known.
    for (int32_t i = 0; r == IO_OK && i < count; ++i) {
        int32_t id = 0;
        r = Get(iload, id);
        j.sectionIds.push_back(id);
    }
    if (r == IO_OK) j.flipped = j.flipped ? 1 : 0;
    return r;
}

}  // namespace

IOResult WallProfile::SaveProfile(ISave* isave) {
    WallProfile& profile = *this;
    ChunkWriter w(isave);
    w.Begin(ProfileValuesChunk);
    // LoadProfile takes these five back by position: 0 is endBottomKnot, 1 is gableKnot and 2 to 4
    // are stepKnots.
    const int32_t knots[5] = {profile.endBottomKnot, profile.gableKnot, profile.stepKnots[0], profile.stepKnots[1],
                              profile.stepKnots[2]};
    w.Put(knots);
    w.Put(profile.bottomOffset);
    w.End();
    w.Begin(ProfilePlaneChunk);
    float rows[12];
    for (int i = 0; i < 4; ++i) {
        const Point3 row = profile.planeMatrix.GetRow(i);
        rows[3 * i] = row.x;
        rows[3 * i + 1] = row.y;
        rows[3 * i + 2] = row.z;
    }
    w.Put(rows);
    w.Put(profile.planeMatrix.GetFlags());
    w.End();
    w.Begin(ProfileOutlineChunk);
    w.Note(profile.outline.Save(w.isave));
    w.End();
    return w.result;
}

IOResult WallProfile::LoadProfile(ILoad* iload) {
    WallProfile& profile = *this;
    IOResult result = IO_OK;
    // The chunks may come in any order, and an unknown one is closed unread. A missing one leaves
    // the profile's present values, which are judged after the loop with the rest.
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        switch (iload->CurChunkID()) {
        case ProfileValuesChunk: {
            int32_t knots[5];
            result = Get(iload, knots);
            if (result == IO_OK) result = Get(iload, profile.bottomOffset);
            if (result == IO_OK && !std::isfinite(profile.bottomOffset)) result = IO_ERROR;
            profile.endBottomKnot = knots[0];
            profile.gableKnot = knots[1];
            for (int i = 0; i < 3; ++i) profile.stepKnots[i] = knots[2 + i];
            break;
        }
        case ProfilePlaneChunk:
            result = LoadPlane(iload, profile.planeMatrix);
            break;
        case ProfileOutlineChunk:
            result = profile.outline.Load(iload);
            break;
        default:
            break;
        }
        // The chunk is closed even when its reading failed, so opening and closing stay paired.
        // The result of closing counts only when the reading went well.
        if (IOResult closed = iload->CloseChunk(); result == IO_OK) result = closed;
    }
    // The outline is written after the marked knots, so the knot count is not known while those
    // are read. The selection is sized and the knots are checked here, when both are in.
    profile.knotSel.SetSize(profile.KnotCount(), true);
    if (result == IO_OK && !ProfileSound(profile)) result = IO_ERROR;
    return result;
}

IOResult WallSection::SaveSection(ISave* isave) {
    WallSection& s = *this;
    ChunkWriter w(isave);
    w.Begin(SectionFieldsChunk);
    w.Put(s.width);
    w.Put(s.height);
    w.Put(int32_t(s.justification));
    w.Put(int32_t(s.startPoint));
    w.Put(int32_t(s.endPoint));
    w.Put(s.curved);
    if (s.curved) PutPoint(w, s.arcPoint);
    w.End();
    w.Begin(ProfileChunk);
    w.Note(s.profile.SaveProfile(isave));
    w.End();
    return w.result;
}

// Reads the fields and the profile, then checks them together. ProfileSound is asked again because
// a section with no profile chunk never reaches the check in LoadProfile.
IOResult WallSection::LoadSection(ILoad* iload) {
    WallSection& s = *this;
    IOResult result = IO_OK;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == SectionFieldsChunk) result = LoadSectionFields(iload, s);
        if (iload->CurChunkID() == ProfileChunk) result = s.profile.LoadProfile(iload);
        if (IOResult closed = iload->CloseChunk(); result == IO_OK) result = closed;
    }
    if (result != IO_OK) return result;
    // The point indices are the wall's to check; the rest of a section holds together alone.
    const bool sound = s.justification >= 0 && s.justification <= 2 && InSizeRange(s.width) && InSizeRange(s.height) &&
                       s.curved <= 1 && ProfileSound(s.profile);
    return sound ? IO_OK : IO_ERROR;
}

IOResult WallJoint::SaveJoint(ISave* isave) const {
    ChunkWriter w(isave);
    w.Begin(JointFieldsChunk);
    w.Put(int32_t(point));
    w.Put(flipped);
    // The count goes before the ids, because LoadJointFields tests it against the chunk's length
    // before reading them.
    w.Put(int32_t(sectionIds.size()));
    for (int id : sectionIds) w.Put(int32_t(id));
    w.End();
    return w.result;
}

IOResult WallJoint::LoadJoint(ILoad* iload) {
    IOResult result = IO_OK;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == JointFieldsChunk) result = LoadJointFields(iload, *this);
        if (IOResult closed = iload->CloseChunk(); result == IO_OK) result = closed;
    }
    return result;
}

namespace {

// Every child chunk of the open chunk with the given id, read by the function.
template <typename Read>
IOResult ForEachChild(ILoad* iload, uint16_t id, Read read) {
    // The function runs with the child chunk open and must leave the closing to this loop.
    // Children with another id are passed over, and the first failure ends the loop.
    IOResult result = IO_OK;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == id) result = read();
        if (IOResult closed = iload->CloseChunk(); result == IO_OK) result = closed;
    }
    return result;
}

// The defaults start as a copy of the current ones, so a file without that chunk leaves them
// unchanged. A nodeId of -1 means that no node was named.
struct LoadedWall {
    std::vector<Point3> points;
    std::vector<std::unique_ptr<WallSection>> sections;
    std::vector<WallJoint> joints;
    WallCreationDefaults defaults = wallCreationDefaults;
    int nodeId = -1;
};

// Runs after all chunks are read, because sections refer to points and joints to both. A section
// needs two different point indices, though the points themselves may lie at the same place. With
// no points, only a wall without sections and joints passes.
bool Sound(const LoadedWall& wall) {
    const int points = int(wall.points.size()), sections = int(wall.sections.size());
    for (const auto& s : wall.sections) {
        if (s->startPoint < 0 || s->startPoint >= points || s->endPoint < 0 || s->endPoint >= points ||
            s->startPoint == s->endPoint)
            return false;
    }
    for (const WallJoint& j : wall.joints) {
        if (j.point < 0 || j.point >= points) return false;
        for (int id : j.sectionIds)
            if (id < 0 || id >= sections) return false;
    }
    return true;
}

IOResult LoadDefaults(ILoad* iload, WallCreationDefaults& defaults) {
    float width = 0.0f, height = 0.0f;
    int32_t justification = 0;
    IOResult r = Get(iload, width);
    if (r == IO_OK) r = Get(iload, height);
    if (r == IO_OK) r = Get(iload, justification);
    if (r != IO_OK) return r;
    // A default out of range is passed over and does not fail the load, unlike a section's own
    // size: a width of 0.005 here leaves the default width as it was.
    if (InSizeRange(width)) defaults.width = width;
    if (InSizeRange(height)) defaults.height = height;
    if (justification >= 0 && justification <= 2) defaults.justification = justification;
    return IO_OK;
}

// Reads the chunk that Load has open and will close. An unknown id counts as success, so it is
// skipped.
IOResult LoadWallChunk(ILoad* iload, LoadedWall& wall) {
    switch (iload->CurChunkID()) {
    case DefaultsChunk:
        return LoadDefaults(iload, wall.defaults);
    case NodeLinkChunk: {
        int32_t id = -1;
        IOResult r = Get(iload, id);
        wall.nodeId = id;
        return r;
    }
    case PointListChunk:
        wall.points.clear();
        return ForEachChild(iload, PointChunk, [&] {
            Point3 p;
            IOResult r = GetPoint(iload, p);
            // A failed read still adds its point, but the error ends the load before the wall
            // takes any list.
            wall.points.push_back(p);
            return r;
        });
    case SectionListChunk:
        wall.sections.clear();
        return ForEachChild(iload, SectionChunk, [&] {
            auto s = std::make_unique<WallSection>();
            IOResult r = s->LoadSection(iload);
            wall.sections.push_back(std::move(s));
            return r;
        });
    case JointListChunk:
        return ForEachChild(iload, JointChunk, [&] {
            WallJoint j;
            IOResult r = j.LoadJoint(iload);
            wall.joints.push_back(j);
            return r;
        });
    default:
        return IO_OK;
    }
}

}  // namespace

void WallPostLoadCallback::proc(ILoad*) {
    auto* target = static_cast<ReferenceTarget*>(node);
    INode* found = target && target->SuperClassID() == BaseNodeSuperClass ? static_cast<INode*>(target) : nullptr;
    // The link from the file is used only if it leads to a node whose object is this wall.
    // Otherwise, as when no node was stored, the node is searched for.
    if (found == nullptr || found->GetObjectRef() != wall) found = FindNodeOfObject(wall);
    // The insert manager gets its node before the dependents are told to place the openings.
    wall->insertManager->BindNode(found, true);
    wall->NotifyDependents(ForeverInterval, 0, WallMsgPlaceOpenings);
}

IOResult WallObject::Save(ISave* isave) {
    Interface* ip = GetCOREInterface();
    // The grid is hidden for the writing; afterwards the level is put back and the redraw callback
    // registered. Without an interface there is no grid to hide and no callback to register.
    const int remembered = level;
    if (ip) HideConstructionGrid(ip);
    ChunkWriter w(isave);
    w.Begin(DefaultsChunk);
    w.Put(wallCreationDefaults.width);
    w.Put(wallCreationDefaults.height);
    w.Put(int32_t(wallCreationDefaults.justification));
    w.End();
    w.Begin(NodeLinkChunk);
    // A pointer means nothing in a file, so the node is stored by its reference number; Load
    // treats a negative number as no node.
    w.Put(int32_t(isave->ReferenceIdOf(insertManager->WallNode())));
    w.End();
    w.Begin(PointListChunk);
    // Sections and joints name points by their place in this list, and joints name sections the
    // same way, so both lists must be written in order and without gaps.
    for (const Point3& p : points) {
        w.Begin(PointChunk);
        PutPoint(w, p);
        w.End();
    }
    w.End();
    w.Begin(SectionListChunk);
    for (const auto& s : sections) {
        w.Begin(SectionChunk);
        w.Note(s->SaveSection(isave));
        w.End();
    }
    w.End();
    w.Begin(JointListChunk);
    for (const WallJoint& j : joints) {
        w.Begin(JointChunk);
        w.Note(j.SaveJoint(isave));
        w.End();
    }
    w.End();
    level = remembered;
    if (ip) ip->RegisterRedrawCallback(this);
    return w.result;
}

IOResult WallObject::Load(ILoad* iload) {
    LoadedWall loaded;
    IOResult result = IO_OK;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        result = LoadWallChunk(iload, loaded);
        if (IOResult closed = iload->CloseChunk(); result == IO_OK) result = closed;
    }
    // Up to the check below, neither the wall nor the shared creation defaults have changed, so a
    // failed load leaves both as they were.
    if (result != IO_OK) return result;
    if (!Sound(loaded)) return IO_ERROR;
    // These defaults are shared, not the wall's own, so loading a wall also sets what the creation
    // defaults hold from then on.
    wallCreationDefaults = loaded.defaults;
    points = std::move(loaded.points);
    sections = std::move(loaded.sections);
    joints = std::move(loaded.joints);
    // The selections are sized to the new lists and start empty. The profile selection has one bit
    // for each section, as the segment selection does.
    vertexSel.SetSize(int(points.size()));
    vertexSel.ClearAll();
    segmentSel.SetSize(int(sections.size()));
    segmentSel.ClearAll();
    profileSel.SetSize(int(sections.size()));
    profileSel.ClearAll();
    auto* callback = new WallPostLoadCallback(this);
    // The host fills in the node through this address later in the load, so the callback is made
    // on the heap and has to stay in place until then.
    if (loaded.nodeId >= 0) iload->PatchReferenceLater(loaded.nodeId, &callback->node);
    iload->RegisterPostLoadCallback(callback);
    if (Interface* ip = GetCOREInterface()) ip->SetActiveGrid(nullptr);
    // The rebuild comes last, when the new lists and the selections that match them are in place.
    WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    return IO_OK;
}
