// A node's content: its material passes, then its object through the object writers or, for
// everything the host turns into a triangle mesh, as Coordinate3, Normal, TextureCoordinate2,
// ShapeHints and IndexedFaceSet.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "duduexport.h"
#include "simpleobject.h"

namespace {

bool IsMulti(Mtl* m) {
    return m && m->ClassID() == MultiMtlClassID;
}

// A sub-material that is a standard material with a bitmap texture of a file.
bool TexturedSub(DUDUExport& exporter, Mtl* m) {
    std::string url;
    return m && m->ClassID() == StdMatClassID && exporter.TextureReference(m, url);
}

// The distinct normals of one mesh, quantised to 1/10000, each with its index in the list.
class NormalTable {
public:
    static constexpr int kBuckets = 1001;

    int Add(const Point3& n) {
        const Point3 q = Quantise(n);
        std::vector<Entry>& chain = buckets[Bucket(q)];
        for (const Entry& e : chain)
            if (e.q == q) return e.index;
        chain.insert(chain.begin(), Entry{q, -1});
        return -1;
    }
    // Gives every entry its index, bucket by bucket, and calls out with each in that order.
    template <typename F>
    void Number(F out) {
        int next = 0;
        for (std::vector<Entry>& chain : buckets)
            for (Entry& e : chain) {
                e.index = next++;
                out(e.q * 0.0001f);
            }
    }
    int IndexOf(const Point3& n) const {
        const Point3 q = Quantise(n);
        for (const Entry& e : buckets[Bucket(q)])
            if (e.q == q) return e.index;
        return -1;
    }

private:
    struct Entry {
        Point3 q;
        int index;
    };
    // Truncated toward zero; a negative zero becomes zero, so that equal normals share a bucket.
    static Point3 Quantise(const Point3& n) {
        // 0.70711 becomes 7071 and is later written as 0.7071. Adding 0.0f turns -0 into +0: the
        // two compare equal but differ in their bits, which Bucket hashes. Values that are not
        // finite become 0, so NaN, which never equals itself, cannot enter the table.
        auto one = [](float v) { return std::isfinite(v) ? std::trunc(v * 10000.0f) + 0.0f : 0.0f; };
        return Point3(one(n.x), one(n.y), one(n.z));
    }
    static uint32_t Bits(float v) {
        uint32_t b;
        // Copying the bytes reads the float's bit pattern without breaking the aliasing rules.
        std::memcpy(&b, &v, sizeof b);
        return b;
    }
    static unsigned Bucket(const Point3& q) { return (Bits(q.z) + (Bits(q.x) >> 8) + (Bits(q.y) >> 16)) % kBuckets; }
    std::vector<Entry> buckets[kBuckets];
};

// Writes items one per line at `level`, separated by ",\n" and closed by `close`.
template <typename F>
void WriteList(DUDUExport& e, int level, size_t count, F item, const char* close) {
    for (size_t i = 0; i < count; ++i) {
        e.Line(level, "%s", item(i));
        // The separator follows the item, so the last one is closed directly, as in "0, 1, 2,
        // -1]". An empty list still gets its closing text.
        std::fputs(i + 1 < count ? ",\n" : close, e.outFile);
    }
    if (count == 0) std::fputs(close, e.outFile);
}

}  // namespace

// Writes one pass for the whole object, or one per sub-material as soon as any of them has a
// texture, since a Texture2 applies to a whole shape and cannot be chosen by face. With three
// sub-materials, one of them textured, there are three passes, each with its own material and only
// its own faces.
void DUDUExport::WriteNodeContent(INode* node, INode*, Object* object, int level) {
    const int canMesh = object->CanConvertToType(triObjectClassID);
    Mtl* m = node->GetNodeMaterial();
    int passes = 1;
    bool perSub = false;
    if (IsMulti(m))
        for (int i = 0; i < m->NumSubMtls() && !perSub; ++i) perSub = TexturedSub(*this, m->GetSubMtl(i));
    if (perSub) passes = m->NumSubMtls();
    for (int pass = 0; pass < passes; ++pass) {
        const int subIndex = perSub ? pass : -1;
        int perFace = 0, twoSided = 0;
        if (object->IsRenderable()) perFace = WriteMaterial(node, twoSided, level + 1, subIndex);
        // A true answer means that an object writer has dealt with the object, so neither a mesh
        // nor a further pass follows.
        if (WriteObject(node, object, level)) return;
        if (!canMesh) continue;
        // WriteMorphNode evaluates and converts the node itself at each step, so no mesh is made
        // here.
        if (morphForms && GeometryIsAnimated(object)) {
            WriteMorphNode(node, perFace, twoSided, subIndex, level + 1);
            continue;
        }
        // The mesh is read at the time everything else is read.
        Object* converted = object->ConvertToType(startTime, triObjectClassID);
        if (!converted) continue;
        WriteMesh(node, static_cast<TriObject*>(converted)->mesh, perFace, twoSided, subIndex, level + 1, 0);
        // Conversion may return the object itself, which belongs to the host; only a new object is
        // ours to delete, and only after its mesh has been written.
        if (converted != object) converted->DeleteThis();
    }
}

// filter is the sub-material whose faces are wanted, or -1 for all of them. share says how faces
// and texture coordinates are written: 0 in full, negative in full under a DEF name, positive as a
// USE of those names. Points and normals are written in full either way.
void DUDUExport::WriteMesh(INode* node, Mesh& mesh, int perFace, int twoSided, int filter, int level, int share) {
    if (mesh.getNumFaces() == 0) return;
    Mtl* m = node->GetNodeMaterial();
    const int subCount = IsMulti(m) ? m->NumSubMtls() : 0;
    // Material ids past the sub-materials repeat them, as the host renders them.
    auto materialOf = [&](const Face& f) { return subCount > 0 ? f.getMatID() % subCount : int(f.getMatID()); };

    // Faces that are shown, of the pass's material, and whose corners are vertices of the mesh.
    const uint32_t vertexCount = static_cast<uint32_t>(mesh.getNumVerts());
    // Each index list below walks this vector, which keeps coordinate, texture, material and
    // normal indices in step face by face.
    std::vector<int> faces;
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        const Face& face = mesh.faces[f];
        if (face.Hidden() || (filter != -1 && materialOf(face) != filter)) continue;
        if (face.v[0] >= vertexCount || face.v[1] >= vertexCount || face.v[2] >= vertexCount) continue;
        faces.push_back(f);
    }

    std::string url;
    // Texture coordinates need a texture, one texture face per mesh face, and valid indices in
    // every face listed. If one index is out of range, the mesh goes out without them.
    bool textured = TextureReference(filter != -1 && subCount > 0 ? m->GetSubMtl(filter) : m, url) &&
                    mesh.getNumTVerts() > 0 && mesh.getNumTVFaces() == mesh.getNumFaces();
    for (size_t i = 0; i < faces.size() && textured; ++i)
        for (uint32_t t : mesh.tvFace[faces[i]].t) textured = textured && t < uint32_t(mesh.getNumTVerts());

    if (perFace) Line(level, "MaterialBinding { value PER_FACE_INDEXED }\n");
    Line(level, "Coordinate3 { point [\n");
    // Every vertex is written, even those only hidden or filtered faces use, so that the faces can
    // keep the mesh's own vertex numbers.
    WriteList(
        *this, level + 1, mesh.verts.size(), [&](size_t i) { return numbers.Position(mesh.verts[i]); }, "]\n");
    Line(level, "}\n");

    std::unique_ptr<NormalTable> normals;
    if (genNormals) {
        // Builds the mesh's normals, which getNormal reads below.
        mesh.checkNormals(1);
        bool oneGroup = true;
        for (const Face& f : mesh.faces) oneGroup = oneGroup && f.smGroup == mesh.faces[0].smGroup;
        // Normals are written only if the faces differ in smoothing group or have none. Reading
        // face 0 is fine, as an empty mesh returned at the top.
        if (!oneGroup || mesh.faces[0].smGroup == 0) {
            normals = std::make_unique<NormalTable>();
            for (int f : faces)
                for (int c = 0; c < 3; ++c) normals->Add(mesh.getNormal(f, c));
            Line(level, "Normal { vector [\n");
            // Number sets each index as it writes the line, so a normal's place in the file is its
            // index.
            normals->Number([&](const Point3& n) { Line(level + 1, "%s,\n", numbers.Direction(n)); });
            Line(level, "] }\n");
            Line(level, "NormalBinding { value PER_VERTEX_INDEXED }\n");
        }
    }

    if (textured) {
        if (share > 0) {
            Line(level, "USE %s_TEXCO\n", NodeName(node));
        } else {
            if (share < 0)
                Line(level, "DEF %s_TEXCO TextureCoordinate2 { point [\n", NodeName(node));
            else
                Line(level, "TextureCoordinate2 { point [\n");
            WriteList(
                *this, level + 1, mesh.tVerts.size(),
                [&](size_t i) { return numbers.Pair(mesh.tVerts[i].x, mesh.tVerts[i].y); }, "]\n");
            Line(level, "}\n");
        }
    }
    // VRML readers may cull back faces of a shape declared solid; this type makes no such claim.
    if (twoSided) {
        Line(level, "ShapeHints {\n");
        Line(level + 1, "shapeType UNKNOWN_SHAPE_TYPE\n");
        Line(level, "}\n");
    }
    if (share > 0) {
        Line(level, "USE %s_FACES\n", NodeName(node));
        return;
    }
    if (share < 0)
        Line(level, "DEF %s_FACES IndexedFaceSet { coordIndex [\n", NodeName(node));
    else
        Line(level, "IndexedFaceSet { coordIndex [\n");
    // One buffer serves every item, which works because WriteList prints each before asking for
    // the next.
    char item[64];
    auto triple = [&](const uint32_t* v) {
        std::snprintf(item, sizeof item, "%u, %u, %u, -1", v[0], v[1], v[2]);
        return item;
    };
    WriteList(
        *this, level + 1, faces.size(), [&](size_t i) { return triple(mesh.faces[faces[i]].v); }, "]\n");
    if (textured) {
        Line(level, "textureCoordIndex [\n");
        WriteList(
            *this, level + 1, faces.size(), [&](size_t i) { return triple(mesh.tvFace[faces[i]].t); }, "]\n");
    }
    if (perFace) {
        Line(level, "materialIndex [\n");
        WriteList(
            *this, level + 1, faces.size(),
            [&](size_t i) {
                std::snprintf(item, sizeof item, "%d", materialOf(mesh.faces[faces[i]]));
                return item;
            },
            "]\n");
    }
    if (normals) {
        Line(level, "normalIndex [\n");
        for (int f : faces) {
            WriteIndent(level + 1);
            // Each of these corners was added above from the same faces, so the lookup finds an
            // index for each.
            for (int c = 0; c < 3; ++c) std::fprintf(outFile, "%d, ", normals->IndexOf(mesh.getNormal(f, c)));
            std::fputs("-1,\n", outFile);
        }
        Line(level, "]\n");
    }
    Line(level, "}\n");
}
