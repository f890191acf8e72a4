// A triangle of a Mesh: three vertex indices, a smoothing-group mask (one bit per group) and a
// flag word. The low 16 bits of the flags hold the edge visibility (edge a-b, b-c, c-a) and the
// hidden bit; the high 16 bits hold the material id.
#pragma once

#include <cstdint>

#include "hostapi.h"

typedef uint16_t MtlID;

constexpr uint32_t FaceEdgeA = 1;
constexpr uint32_t FaceEdgeB = 2;
constexpr uint32_t FaceEdgeC = 4;
constexpr uint32_t FaceEdgeAll = FaceEdgeA | FaceEdgeB | FaceEdgeC;
constexpr uint32_t FaceHidden = 8;
constexpr int FaceMatIdShift = 16;
constexpr uint32_t FaceMatIdMask = 0xFFFF;

class HOST_API Face {
public:
    uint32_t v[3] = {0, 0, 0};
    uint32_t smGroup = 0;
    uint32_t flags = 0;

    void setVerts(uint32_t a, uint32_t b, uint32_t c) { v[0] = a; v[1] = b; v[2] = c; }
    void setVerts(const uint32_t* vrt) { setVerts(vrt[0], vrt[1], vrt[2]); }
    uint32_t getVert(int i) const { return v[i]; }

    // Each argument that is not 0 makes its edge visible.
    void setEdgeVisFlags(uint32_t va, uint32_t vb, uint32_t vc) {
        flags = (flags & ~FaceEdgeAll) | (va ? FaceEdgeA : 0) | (vb ? FaceEdgeB : 0) | (vc ? FaceEdgeC : 0);
    }
    void setEdgeVis(int edge, bool visible) {
        uint32_t bit = FaceEdgeA << edge;
        flags = visible ? flags | bit : flags & ~bit;
    }
    bool getEdgeVis(int edge) const { return (flags & (FaceEdgeA << edge)) != 0; }

    void setSmGroup(uint32_t mask) { smGroup = mask; }
    uint32_t getSmGroup() const { return smGroup; }

    // Keeps the low 16 bits of the id, as the flag word has room for no more.
    void setMatID(MtlID id) {
        flags = (flags & ~(FaceMatIdMask << FaceMatIdShift)) | (uint32_t(id) << FaceMatIdShift);
    }
    MtlID getMatID() const { return MtlID(flags >> FaceMatIdShift); }

    void Hide() { flags |= FaceHidden; }
    void Show() { flags &= ~FaceHidden; }
    void SetHide(bool hide) { hide ? Hide() : Show(); }
    bool Hidden() const { return (flags & FaceHidden) != 0; }

    bool operator==(const Face&) const = default;
};
