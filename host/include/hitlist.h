// Sub-object hit records: what a sub-object hit test found, by distance in pixels and the object's
// own index of the part it hit.
#pragma once

#include <vector>

#include "hostapi.h"
#include "wintypes.h"

class INode;

struct HOST_API HitRecord {
    INode* node = nullptr;
    DWORD distance = 0;
    DWORD hitInfo = 0;
};

class HOST_API SubObjHitList {
public:
    void AddHit(DWORD distance, DWORD hitInfo, INode* node = nullptr) { hits.push_back({node, distance, hitInfo}); }
    int Count() const { return static_cast<int>(hits.size()); }
    const HitRecord* First() const { return hits.empty() ? nullptr : &hits.front(); }
    void Clear() { hits.clear(); }

    std::vector<HitRecord> hits;
};
