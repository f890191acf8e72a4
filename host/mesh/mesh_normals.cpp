// Face and corner normals, and smoothing groups by angle.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "mesh.h"
#include "meshadj.h"

namespace {

Point3 AreaNormal(const Mesh& mesh, const Face& f) {
    for (uint32_t v : f.v) {
        if (v >= mesh.verts.size()) return Point3();
    }
    const Point3& a = mesh.verts[f.v[0]];
    return CrossProd(mesh.verts[f.v[1]] - a, mesh.verts[f.v[2]] - a);
}

// While smoothing, a face taken holds in its group word the face it was joined to, itself at the
// root of its group: the word is rewritten once the groups are known.
uint32_t Root(std::vector<Face>& faces, uint32_t i) {
    while (faces[i].smGroup != i) i = faces[i].smGroup = faces[faces[i].smGroup].smGroup;
    return i;
}

}  // namespace

Point3 Mesh::getFaceNormal(int face) const {
    const Point3 n = AreaNormal(*this, faces[face]);
    const float length = n.Length();
    return length > 0.0f ? n / length : Point3();
}

float Mesh::AngleBetweenFaces(int f0, int f1) const {
    const float cosine = DotProd(getFaceNormal(f0), getFaceNormal(f1));
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

namespace {

// Meshes up to this many faces, and three times as many vertices, work in lists their thread
// keeps from one mesh to the next, so that many small meshes do not allocate them each time.
constexpr std::size_t kKeptFaces = 1024;

bool KeepsLists(const Mesh& mesh) {
    return mesh.faces.size() <= kKeptFaces && mesh.verts.size() <= 3 * kKeptFaces;
}

// The working lists of corner normals: each face's normal, and each vertex's corners in one
// list, vertex after vertex, with the face and weighted normal of each.
struct NormalLists {
    std::vector<Point3> faceNormals, weighted;
    std::vector<uint32_t> start, faceOf;
};

}  // namespace

void Mesh::buildNormals() {
    const std::size_t count = faces.size();
    const std::size_t vertices = verts.size();
    cornerNormals.assign(count * 3, Point3());
    static thread_local NormalLists kept;
    NormalLists own;
    NormalLists& lists = KeepsLists(*this) ? kept : own;
    std::vector<Point3>& faceNormals = lists.faceNormals;
    faceNormals.resize(count);
    for (std::size_t f = 0; f < count; ++f) faceNormals[f] = getFaceNormal(int(f));
    auto listed = [&](std::size_t f, int k) { return faces[f].v[k] < vertices && faceNormals[f] != Point3(); };
    // Each vertex's corners counted two places on, so that filling moves each start into place;
    // filled in face order, each vertex lists its corners in that order.
    std::vector<uint32_t>& start = lists.start;
    start.assign(vertices + 2, 0);
    for (std::size_t f = 0; f < count; ++f)
        for (int k = 0; k < 3; ++k)
            if (listed(f, k)) ++start[faces[f].v[k] + 2];
    for (std::size_t v = 2; v < start.size(); ++v) start[v] += start[v - 1];
    std::vector<uint32_t>& faceOf = lists.faceOf;
    std::vector<Point3>& weighted = lists.weighted;
    faceOf.resize(start.back());
    weighted.resize(start.back());
    // Each face's normal weighted by its angle at each corner, so that how a surface is cut into
    // triangles does not tilt the result.
    for (std::size_t f = 0; f < count; ++f)
        for (int k = 0; k < 3; ++k) {
            if (!listed(f, k)) continue;
            const uint32_t v = faces[f].v[k];
            const Point3 a = Normalize(verts[faces[f].v[(k + 1) % 3]] - verts[v]);
            const Point3 b = Normalize(verts[faces[f].v[(k + 2) % 3]] - verts[v]);
            const uint32_t slot = start[v + 1]++;
            faceOf[slot] = uint32_t(f);
            weighted[slot] = faceNormals[f] * std::acos(std::clamp(DotProd(a, b), -1.0f, 1.0f));
        }
    for (std::size_t f = 0; f < count; ++f) {
        const Face& face = faces[f];
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = face.v[k];
            Point3 sum = faceNormals[f];
            if (face.smGroup != 0 && v < vertices) {
                sum = Point3();
                for (uint32_t i = start[v]; i < start[v + 1]; ++i)
                    if (faces[faceOf[i]].smGroup & face.smGroup) sum += weighted[i];
                if (sum == Point3()) sum = faceNormals[f];
            }
            const float length = sum.Length();
            cornerNormals[f * 3 + k] = length > 0.0f ? sum / length : Point3();
        }
    }
}

void Mesh::checkNormals(int rebuild) {
    if (rebuild || cornerNormals.size() != faces.size() * 3) buildNormals();
}

Point3 Mesh::getNormal(int face, int corner) const {
    const std::size_t i = std::size_t(face) * 3 + corner;
    return i < cornerNormals.size() ? cornerNormals[i] : getFaceNormal(face);
}

void Mesh::InvalidateGeomCache() {
    cornerNormals.clear();
    buildBoundingBox();
}

namespace {

// Decides acos(cosine) <= angle, as AngleBetweenFaces measures, without an acos per edge: the
// smallest cosine that passes is found once by bisection over the floats, and only cosines near
// it, where the rounding of acos could decide, take the acos.
class AngleTest {
public:
    explicit AngleTest(float angle) : angle(angle) {
        never = !(std::acos(1.0f) <= angle);
        if (never) return;
        int32_t lo = Key(-1.0f), hi = Key(1.0f);
        if (Passes(lo)) {
            hi = lo;
        } else {
            while (hi - lo > 1) {
                const int32_t mid = lo + (hi - lo) / 2;
                (Passes(mid) ? hi : lo) = mid;
            }
        }
        least = Value(hi);
    }

    bool Within(float cosine) const {
        if (never) return false;
        const float c = std::clamp(cosine, -1.0f, 1.0f);
        if (c >= least + kNear) return true;
        if (c <= least - kNear) return false;
        return std::acos(c) <= angle;
    }

private:
    // Far beyond the error of acos, which is a few units in the last place of its result.
    static constexpr float kNear = 1e-5f;

    // Floats in order as integers: the negative ones mirrored below zero.
    static int32_t Key(float f) {
        int32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits < 0 ? INT32_MIN - bits : bits;
    }
    static float Value(int32_t key) {
        const int32_t bits = key < 0 ? INT32_MIN - key : key;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    bool Passes(int32_t key) const { return std::acos(Value(key)) <= angle; }

    float angle;
    bool never = false;
    float least = 1.0f;
};

// Pairs of face (or corner) numbers as variable-length numbers, seven bits a byte: each number as
// its signed step from the one before it in the list, a byte or two where neighbours lie near each
// other, as they do in a mesh built row by row. Held in chunks of at most one size, so that a long list
// never holds twice its room; each chunk takes at once the room the list may need, up to that size.
class FacePairs {
public:
    // Empties the list for at most mostPairs pairs, keeping the room its chunks hold.
    void Reset(std::size_t mostPairs) {
        room = std::min(kChunk, kMostBytes * mostPairs);
        last = 0;
        for (std::size_t i = 0; i < used; ++i) chunks[i].clear();
        used = 0;
    }
    void Add(uint32_t a, uint32_t b) {
        if (used == 0 || chunks[used - 1].size() + kMostBytes > room) {
            if (used == chunks.size()) chunks.emplace_back();
            chunks[used++].reserve(room);
        }
        std::vector<uint8_t>& bytes = chunks[used - 1];
        Put(bytes, Step(last, a));
        Put(bytes, Step(a, b));
        last = a;
    }
    // Reads the pairs in the order they were added.
    class Reader {
    public:
        explicit Reader(const FacePairs& pairs) : pairs(&pairs) {}
        bool Next(uint32_t& a, uint32_t& b) {
            while (chunk < pairs->used && at == pairs->chunks[chunk].size()) {
                ++chunk;
                at = 0;
            }
            if (chunk == pairs->used) return false;
            const std::vector<uint8_t>& bytes = pairs->chunks[chunk];
            a = last = Apply(last, Get(bytes, at));
            b = Apply(a, Get(bytes, at));
            return true;
        }

    private:
        const FacePairs* pairs;
        std::size_t chunk = 0;
        std::size_t at = 0;
        uint32_t last = 0;
    };
    template <class Visit>
    void ForEach(Visit visit) const {
        Reader reader(*this);
        uint32_t a, b;
        while (reader.Next(a, b)) visit(a, b);
    }

private:
    // Two numbers of at most five bytes each.
    static constexpr std::size_t kMostBytes = 10;
    static constexpr std::size_t kChunk = std::size_t(1) << 16;

    // The step from one face to the next, its sign in the lowest bit.
    static uint64_t Step(uint32_t from, uint32_t to) {
        return to >= from ? uint64_t(to - from) << 1 : (uint64_t(from - to) << 1) - 1;
    }
    static uint32_t Apply(uint32_t from, uint64_t step) {
        return step & 1 ? from - uint32_t((step + 1) >> 1) : from + uint32_t(step >> 1);
    }
    static void Put(std::vector<uint8_t>& bytes, uint64_t value) {
        for (; value >= 0x80; value >>= 7) bytes.push_back(uint8_t(value | 0x80));
        bytes.push_back(uint8_t(value));
    }
    static uint64_t Get(const std::vector<uint8_t>& bytes, std::size_t& i) {
        uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t b = bytes[i++];
            value |= uint64_t(b & 0x7F) << shift;
            if (b < 0x80) return value;
        }
    }

    std::size_t room = 0;
    uint32_t last = 0;
    std::size_t used = 0;  // chunks in use; those after them keep their room for another list
    std::vector<std::vector<uint8_t>> chunks;
};

// The working lists of smoothing. A thread keeps its own from one mesh to the next while meshes
// are small, so that many small meshes do not allocate them each time; a large mesh has lists of
// its own and frees each as soon as it is done with it.
struct SmoothLists {
    explicit SmoothLists(bool kept) : kept(kept) {}
    template <class List>
    void Done(List& list) {
        if (!kept) list = List();
    }

    const bool kept;
    std::vector<uint32_t> edgeStart, bucket, vertexStart, facesAt, fill, listAt;
    std::vector<uint64_t> runs;
    std::vector<uint8_t> neighbours, bitOf;
    FacePairs apart;
    std::vector<FacePairs> windows;  // the shared edges of each window of vertices
};

// Visits the edges that two faces share as AdjEdgeList lists them: in the order faces first use
// them, with the first two faces of each. The corners are bucketed by their edge's lower vertex a
// window of vertices at a time, each window holding about a quarter of them, and each window's
// edges listed in the order of their first corners; the lists are merged as they are visited.
template <class Visit>
void ForEachSharedEdge(const Mesh& mesh, SmoothLists& scratch, Visit visit) {
    const uint32_t vertices = uint32_t(mesh.verts.size());
    const std::size_t corners = mesh.faces.size() * 3;
    auto ends = [&](std::size_t corner, uint32_t& a, uint32_t& b) {
        const Face& f = mesh.faces[corner / 3];
        a = f.v[corner % 3];
        b = f.v[(corner % 3 + 1) % 3];
        if (a >= vertices || b >= vertices || a == b) return false;
        if (a > b) std::swap(a, b);
        return true;
    };
    auto highOf = [&](uint32_t corner) {
        uint32_t a, b;
        ends(corner, a, b);
        return b;
    };
    // Each vertex's corners counted two places on, so that filling moves each bucket's start
    // into place: before its window fills, start[v + 1] is where vertex v's bucket begins.
    std::vector<uint32_t>& start = scratch.edgeStart;
    start.assign(std::size_t(vertices) + 2, 0);
    uint32_t low, high;
    for (std::size_t c = 0; c < corners; ++c)
        if (ends(c, low, high)) ++start[low + 2];
    for (std::size_t v = 2; v < start.size(); ++v) start[v] += start[v - 1];
    const std::size_t room = std::max<std::size_t>(start.back() / 4, std::size_t(1) << 16);
    std::vector<FacePairs>& lists = scratch.windows;  // first corner, and three times the second face
    std::size_t listed = 0;
    {
        std::vector<uint32_t>& bucket = scratch.bucket;
        for (uint32_t first = 0; first < vertices;) {
            const uint32_t base = start[first + 1];
            uint32_t last = first + 1;
            while (last < vertices && start[last + 1] - base < room) ++last;
            // Room for this window's corners alone, not grown from the last window's.
            if (bucket.capacity() < start[last + 1] - base) std::vector<uint32_t>().swap(bucket);
            bucket.resize(start[last + 1] - base);
            for (std::size_t f = 0; f < mesh.faces.size(); ++f)
                for (int k = 0; k < 3; ++k) {
                    // The lower end alone decides the window; the whole edge is looked at in it.
                    const Face& face = mesh.faces[f];
                    const uint32_t a = face.v[k], b = face.v[k == 2 ? 0 : k + 1];
                    const uint32_t lower = a < b ? a : b;
                    if (lower >= first && lower < last && ends(3 * f + k, low, high))
                        bucket[start[low + 1]++ - base] = uint32_t(3 * f + k);
                }
            // Each vertex's corners, in their order, sorted by higher vertex into a run for each
            // edge: the edge's first corner takes three times the first other face at the edge,
            // if any, and every other corner UNDEFINED.
            std::vector<uint64_t>& runs = scratch.runs;
            for (uint32_t v = first; v < last; ++v) {
                uint32_t* at = bucket.data() + (start[v] - base);
                const uint32_t n = start[v + 1] - start[v];
                runs.resize(n);
                for (uint32_t i = 0; i < n; ++i) runs[i] = uint64_t(highOf(at[i])) << 32 | i;
                std::sort(runs.begin(), runs.end());
                for (uint32_t r = 0, end; r < n; r = end) {
                    end = r + 1;
                    while (end < n && runs[end] >> 32 == runs[r] >> 32) ++end;
                    const uint32_t f0 = at[uint32_t(runs[r])] / 3;
                    uint32_t f1 = UNDEFINED;
                    for (uint32_t j = r + 1; j < end; ++j) {
                        uint32_t& corner = at[uint32_t(runs[j])];
                        if (f1 == UNDEFINED && corner / 3 != f0) f1 = corner / 3;
                        corner = UNDEFINED;
                    }
                    at[uint32_t(runs[r])] = f1 == UNDEFINED ? UNDEFINED : 3 * f1;
                }
            }
            // Walking the window's corners, an edge is listed at its first corner: each vertex's
            // corners come in the order they fill its bucket.
            if (listed == lists.size()) lists.emplace_back();
            FacePairs& list = lists[listed++];
            list.Reset(bucket.size() / 2);
            for (std::size_t c = 0; c < corners; ++c) {
                if (!ends(c, low, high) || low < first || low >= last) continue;
                const uint32_t thrice = bucket[start[low]++ - base];
                if (thrice != UNDEFINED) list.Add(uint32_t(c), thrice);
            }
            first = last;
        }
        scratch.Done(bucket);
        scratch.Done(scratch.runs);
    }
    scratch.Done(start);
    const auto visitListed = [&](uint32_t corner, uint32_t thrice) { visit(corner / 3, thrice / 3); };
    if (listed == 1) {
        lists.front().ForEach(visitListed);
        scratch.Done(lists);
        return;
    }
    // Each list's next edge; the one of the lowest first corner is visited.
    std::vector<FacePairs::Reader> readers;
    std::vector<std::pair<uint32_t, uint32_t>> heads;
    for (std::size_t i = 0; i < listed; ++i) {
        readers.emplace_back(lists[i]);
        heads.emplace_back();
        if (!readers.back().Next(heads.back().first, heads.back().second)) {
            readers.pop_back();
            heads.pop_back();
        }
    }
    while (!heads.empty()) {
        std::size_t least = 0;
        for (std::size_t i = 1; i < heads.size(); ++i)
            if (heads[i].first < heads[least].first) least = i;
        visitListed(heads[least].first, heads[least].second);
        if (!readers[least].Next(heads[least].first, heads[least].second)) {
            readers.erase(readers.begin() + std::ptrdiff_t(least));
            heads.erase(heads.begin() + std::ptrdiff_t(least));
        }
    }
    scratch.Done(lists);
}

}  // namespace

namespace {

// Bytes of a number of seven bits a byte.
int VarBytes(uint32_t value) {
    int bytes = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++bytes;
    }
    return bytes;
}

// The neighbouring groups of the root faces from first to last (not included), each pair listed
// under its larger root only, as steps down to the smaller roots in numbers of seven bits a byte.
// Counted first, summed into the end of each list; filled from the end, so that each end becomes
// its start. Offset counts the bytes: false when they do not fit it.
template <class Offset, class ForEachTouch>
bool ListNeighbours(uint32_t first, uint32_t last, ForEachTouch forEachTouch, std::vector<Offset>& listAt,
                    std::vector<uint8_t>& bytes) {
    listAt.assign(last - first + 1, 0);
    uint64_t total = 0;
    forEachTouch([&](uint32_t a, uint32_t b) {
        const uint32_t high = std::max(a, b);
        if (high < first || high >= last) return;
        const int size = VarBytes(high - std::min(a, b));
        listAt[high - first] += Offset(size);
        total += uint64_t(size);
    });
    if (total > uint64_t(Offset(-1))) return false;
    for (std::size_t i = 1; i < listAt.size(); ++i) listAt[i] += listAt[i - 1];
    // Room for this window's lists alone, not grown from the last window's.
    if (bytes.capacity() < listAt.back()) std::vector<uint8_t>().swap(bytes);
    bytes.resize(listAt.back());
    forEachTouch([&](uint32_t a, uint32_t b) {
        const uint32_t high = std::max(a, b);
        if (high < first || high >= last) return;
        uint32_t step = high - std::min(a, b);
        uint8_t* at = bytes.data() + (listAt[high - first] -= Offset(VarBytes(step)));
        for (; step >= 0x80; step >>= 7) *at++ = uint8_t(step | 0x80);
        *at = uint8_t(step);
    });
    return true;
}

// The bits of the groups whose roots lie from first to last (not included), those of every smaller
// root chosen: roots in order, each the lowest bit that no smaller neighbouring root has (past 32
// neighbours one by the root's number), kept as the bit's number.
template <class Offset, class IsRoot>
void ChooseBits(uint32_t first, uint32_t last, const std::vector<Offset>& listAt, const std::vector<uint8_t>& bytes,
                IsRoot isRoot, std::vector<uint8_t>& bitOf) {
    for (uint32_t f = first; f < last; ++f) {
        if (!isRoot(f)) continue;
        uint32_t used = 0;
        for (Offset i = listAt[f - first]; i < listAt[f - first + 1];) {
            uint32_t step = 0;
            for (int shift = 0;; shift += 7) {
                const uint8_t b = bytes[i++];
                step |= uint32_t(b & 0x7F) << shift;
                if (b < 0x80) break;
            }
            used |= 1u << bitOf[f - step];
        }
        int bit = 0;
        while (bit < 32 && (used & (1u << bit))) ++bit;
        bitOf[f] = uint8_t(bit < 32 ? bit : f % 32);
    }
}

}  // namespace

void Mesh::AutoSmooth(float angle, int useSel, int preventIndirect) {
    const uint32_t count = uint32_t(faces.size());
    auto taking = [&](uint32_t f) { return !useSel || (int(f) < faceSel.GetSize() && faceSel[int(f)]); };
    const AngleTest within(angle);
    static thread_local SmoothLists kept(true);
    SmoothLists own(false);
    SmoothLists& scratch = KeepsLists(*this) ? kept : own;
    for (uint32_t f = 0; f < count; ++f)
        if (taking(f)) faces[f].smGroup = f;
    // Faces join across their edges in the edges' order. Only edges left between two groups can
    // make the groups neighbours, so only they are kept (and none when vertices decide). Face
    // normals are worked out as the edges come rather than kept, which would cost their room.
    // An edge between two faces uses two of the corners.
    FacePairs& apart = scratch.apart;
    apart.Reset(faces.size() * 3 / 2);
    uint32_t normalOf = UNDEFINED;
    Point3 firstNormal;
    ForEachSharedEdge(*this, scratch, [&](uint32_t f0, uint32_t f1) {
        if (f1 == UNDEFINED || !taking(f0) || !taking(f1)) return;
        if (normalOf != f0) {
            firstNormal = getFaceNormal(int(f0));
            normalOf = f0;
        }
        if (within.Within(DotProd(firstNormal, getFaceNormal(int(f1))))) {
            faces[Root(faces, f0)].smGroup = Root(faces, f1);
        } else if (!preventIndirect) {
            apart.Add(f0, f1);
        }
    });
    // Every face taken names its root from here on.
    for (uint32_t f = 0; f < count; ++f)
        if (taking(f)) faces[f].smGroup = Root(faces, f);
    // Neighbouring groups, each pair listed under its larger root face only: a group takes its
    // bit after every smaller root has its own, and a larger root has none yet.
    std::vector<uint32_t>& start = scratch.vertexStart;
    std::vector<uint32_t>& facesAt = scratch.facesAt;
    const std::size_t vertices = verts.size();
    if (preventIndirect) {
        start.assign(vertices + 1, 0);
        for (const Face& face : faces)
            for (uint32_t v : face.v)
                if (v < vertices) ++start[v + 1];
        for (std::size_t v = 0; v < vertices; ++v) start[v + 1] += start[v];
        facesAt.resize(start[vertices]);
        std::vector<uint32_t>& fill = scratch.fill;
        fill.assign(start.begin(), start.end() - 1);
        for (uint32_t f = 0; f < count; ++f)
            for (uint32_t v : faces[f].v)
                if (v < vertices) facesAt[fill[v]++] = f;
        scratch.Done(fill);
    }
    auto forEachTouch = [&](auto visit) {
        auto touch = [&](uint32_t a, uint32_t b) {
            if (!taking(a) || !taking(b)) return;
            const uint32_t ra = faces[a].smGroup, rb = faces[b].smGroup;
            if (ra != rb) visit(ra, rb);
        };
        if (preventIndirect) {
            for (std::size_t v = 0; v < vertices; ++v)
                for (uint32_t i = start[v]; i < start[v + 1]; ++i)
                    for (uint32_t j = i + 1; j < start[v + 1]; ++j) touch(facesAt[i], facesAt[j]);
        } else {
            apart.ForEach(touch);
        }
    };
    auto isRoot = [&](uint32_t f) { return taking(f) && faces[f].smGroup == f; };
    std::vector<uint8_t>& neighbours = scratch.neighbours;
    std::vector<uint8_t>& bitOf = scratch.bitOf;
    // The roots a window at a time, each half of them, so that the lists take half the room they
    // would. Pairs of groups meeting at one vertex grow with the square of the faces
    // there: past what 32 bits count, a window's lists are counted in 64.
    bitOf.assign(count, 0);
    const uint32_t room = std::max<uint32_t>(count / 2 + 1, 1u << 16);
    for (uint32_t first = 0, last; first < count; first = last) {
        last = count - first > room ? first + room : count;
        if (ListNeighbours(first, last, forEachTouch, scratch.listAt, neighbours)) {
            ChooseBits(first, last, scratch.listAt, neighbours, isRoot, bitOf);
        } else {
            std::vector<uint64_t> listAt;
            ListNeighbours(first, last, forEachTouch, listAt, neighbours);
            ChooseBits(first, last, listAt, neighbours, isRoot, bitOf);
        }
    }
    scratch.Done(apart);
    scratch.Done(facesAt);
    scratch.Done(start);
    scratch.Done(scratch.listAt);
    scratch.Done(neighbours);
    for (uint32_t f = 0; f < count; ++f)
        if (taking(f)) faces[f].smGroup = 1u << bitOf[faces[f].smGroup];
    scratch.Done(bitOf);
    cornerNormals.clear();
}
