/*
 * Stores app data chunks keyed by class, superclass and sub id, and owns their buffers. Buffers
 * are released with std::free, so callers must pass memory from malloc.
 */
#include "appdata.h"

#include <cstdlib>

AppDataStore::~AppDataStore() { Clear(); }

void AppDataStore::Add(Class_ID cid, SClass_ID sid, uint32_t sbid, uint32_t len, void* data) {
    // An existing key keeps its chunk and swaps the buffer, so keys stay unique.
    if (AppDataChunk* old = Get(cid, sid, sbid)) {
        std::free(old->data);
        old->length = len;
        old->data = data;
        return;
    }
    if (!chunks) chunks = std::make_unique<std::vector<AppDataChunk>>();
    chunks->push_back(AppDataChunk{cid, sid, sbid, len, data});
}

// The pointer leads into the vector, so a later Add or Remove can invalidate it.
AppDataChunk* AppDataStore::Get(Class_ID cid, SClass_ID sid, uint32_t sbid) {
    if (!chunks) return nullptr;
    for (auto& c : *chunks)
        if (c.classID == cid && c.superClassID == sid && c.subID == sbid) return &c;
    return nullptr;
}

int AppDataStore::Remove(Class_ID cid, SClass_ID sid, uint32_t sbid) {
    if (!chunks) return 0;
    for (auto it = chunks->begin(); it != chunks->end(); ++it)
        if (it->classID == cid && it->superClassID == sid && it->subID == sbid) {
            std::free(it->data);
            chunks->erase(it);
            return 1;
        }
    return 0;
}

void AppDataStore::Clear() {
    if (!chunks) return;
    for (auto& c : *chunks) std::free(c.data);
    chunks.reset();
}
