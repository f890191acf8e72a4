// A stair owned by a test, without a scene, made from its class's built-in defaults at master
// scale 1 whatever earlier tests edited, and the first faults of a mesh check in one line for
// a failure message.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "masterscale.h"
#include "mesh.h"

template <class Stair>
struct OwnedStair {
    OwnedStair() = default;
    // With the lengths of its two legs set.
    OwnedStair(int length, float l, int length2, float l2) {
        Set(length, l);
        Set(length2, l2);
    }
    OwnedStair(const OwnedStair&) = delete;
    OwnedStair& operator=(const OwnedStair&) = delete;
    ~OwnedStair() { s->DeleteMe(); }

    void Set(int i, float v) { s->pblock->SetValue(i, 0, v); }
    void Set(int i, int v) { s->pblock->SetValue(i, 0, v); }
    Mesh& Build() {
        s->BuildMesh(0);
        return s->mesh;
    }

    Stair* s = Fresh();

private:
    static Stair* Fresh() {
        SetMasterScale(1.0);
        Stair::state.Reset();
        return new Stair;
    }
};

inline std::string Faults(const std::vector<std::string>& faults) {
    std::ostringstream out;
    for (size_t i = 0; i < faults.size() && i < 5; ++i) out << faults[i] << "; ";
    return out.str();
}
