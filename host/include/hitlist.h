// Sub-object hit records: what a sub-object hit test found, by distance in pixels and the object's
// own index of the part it hit.
//
// Stand-in choices: the list keeps its records in the order they were logged, each linked to the
// next (Next, null at the end); it owns their hit data and is not copied.
#pragma once

#include <deque>

#include "hostapi.h"
#include "wintypes.h"

class INode;
class ModContext;

// Extra data a hit test may hang on a record; the record deletes it.
class HOST_API HitData {
public:
    virtual ~HitData() = default;
};

struct HOST_API HitRecord {
    INode* node = nullptr;
    ModContext* modContext = nullptr;
    DWORD distance = 0;
    DWORD hitInfo = 0;
    HitData* hitData = nullptr;
    HitRecord* next = nullptr;

    HitRecord* Next() const { return next; }
};

class HOST_API SubObjHitList {
public:
    SubObjHitList() = default;
    SubObjHitList(const SubObjHitList&) = delete;
    SubObjHitList& operator=(const SubObjHitList&) = delete;
    ~SubObjHitList() { Clear(); }

    void AddHit(DWORD distance, DWORD hitInfo, INode* node = nullptr, ModContext* mc = nullptr,
                HitData* data = nullptr) {
        hits.push_back({node, mc, distance, hitInfo, data, nullptr});
        if (hits.size() > 1) hits[hits.size() - 2].next = &hits.back();
    }
    int Count() const { return static_cast<int>(hits.size()); }
    HitRecord* First() { return hits.empty() ? nullptr : &hits.front(); }
    const HitRecord* First() const { return hits.empty() ? nullptr : &hits.front(); }
    // The first record of the smallest distance; null when there is none.
    const HitRecord* Closest() const {
        const HitRecord* best = First();
        for (const HitRecord* h = best; h; h = h->Next()) {
            if (h->distance < best->distance) best = h;
        }
        return best;
    }
    void Clear() {
        for (HitRecord& h : hits) delete h.hitData;
        hits.clear();
    }

    // A deque, so that the records stay where they are as the list grows.
    std::deque<HitRecord> hits;
};
