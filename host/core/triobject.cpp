/*
 * Saves and loads a mesh object as four chunks, one array in each, and supplies its copy and
 * bounding box. A chunk holds a 4-byte element count followed by the raw elements, so the memory
 * layout of the element types is also the file format. Loading fills a separate mesh that replaces
 * the object's own once the checks have passed, so a failed load leaves the object as it was.
 */
#include <cmath>

#include "simpleobject.h"

namespace {
constexpr uint16_t kVerts = 0x0100;
constexpr uint16_t kFaces = 0x0110;
constexpr uint16_t kTVerts = 0x0120;
constexpr uint16_t kTVFaces = 0x0130;

template <typename T>
void WriteArray(ISave* s, uint16_t id, const std::vector<T>& items) {
    uint32_t n = 0;
    s->BeginChunk(id);
    uint32_t count = static_cast<uint32_t>(items.size());
    s->Write(&count, 4, &n);
    if (count) s->Write(items.data(), static_cast<uint32_t>(sizeof(T) * count), &n);
    s->EndChunk();
}

template <typename T>
IOResult ReadArray(ILoad* l, std::vector<T>& items) {
    uint32_t n = 0, count = 0;
    if (l->Read(&count, 4, &n) != IO_OK) return IO_ERROR;
    // Compares the count with what the chunk's length can hold before the vector is sized by it.
    // With 12-byte elements, a 40-byte chunk admits (40 - 4) / 12 = 3.
    if (count > (l->CurChunkLength() - 4) / sizeof(T)) return IO_ERROR;
    items.resize(count);
    if (count && l->Read(items.data(), static_cast<uint32_t>(sizeof(T) * count), &n) != IO_OK) return IO_ERROR;
    return IO_OK;
}
}  // namespace

TriObject* CreateNewTriObject() { return new TriObject(); }

void TriObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) {
    // Rebuilt on each call, so that the box follows vertices changed since the last one.
    mesh.buildBoundingBox();
    box = mesh.getBoundingBox();
}

RefTargetHandle TriObject::Clone(RemapDir&) {
    TriObject* copy = CreateNewTriObject();
    copy->mesh = mesh;
    return copy;
}

IOResult TriObject::Save(ISave* s) {
    WriteArray(s, kVerts, mesh.verts);
    WriteArray(s, kFaces, mesh.faces);
    WriteArray(s, kTVerts, mesh.tVerts);
    WriteArray(s, kTVFaces, mesh.tvFace);
    return IO_OK;
}

IOResult TriObject::Load(ILoad* l) {
    Mesh loaded;
    IOResult r;
    while ((r = l->OpenChunk()) == IO_OK) {
        IOResult read = IO_OK;
        switch (l->CurChunkID()) {
            case kVerts: read = ReadArray(l, loaded.verts); break;
            case kFaces: read = ReadArray(l, loaded.faces); break;
            case kTVerts: read = ReadArray(l, loaded.tVerts); break;
            case kTVFaces: read = ReadArray(l, loaded.tvFace); break;
            // Chunks with other ids are passed over and do not fail the load.
            default: break;
        }
        // Closed before the error is returned, so that each opened chunk is also closed.
        l->CloseChunk();
        if (read != IO_OK) return read;
    }
    if (r != IO_END) return IO_ERROR;
    for (Point3& p : loaded.verts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return IO_ERROR;
    // A face or texture face that names a missing vertex is bad input, not something to draw.
    if (loaded.CountBadIndices() != 0) return IO_ERROR;
    mesh = loaded;
    return IO_OK;
}
