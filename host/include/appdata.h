// AppData: blocks of bytes that any module hangs on any animatable, keyed by the module's class
// (class id and super-class) and a sub id of its own; saved and loaded with the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "classid.h"
#include "hostapi.h"
#include "superclass.h"

struct HOST_API AppDataChunk {
    Class_ID classID;
    SClass_ID superClassID = 0;
    uint32_t subID = 0;
    uint32_t length = 0;
    void* data = nullptr;  // malloc'd; owned by the store
};

class HOST_API AppDataStore {
public:
    AppDataStore() = default;
    ~AppDataStore();
    AppDataStore(const AppDataStore&) = delete;
    AppDataStore& operator=(const AppDataStore&) = delete;

    // Replaces an entry with the same key; takes the block (malloc'd) in every case.
    void Add(Class_ID cid, SClass_ID sid, uint32_t sbid, uint32_t len, void* data);
    AppDataChunk* Get(Class_ID cid, SClass_ID sid, uint32_t sbid);
    int Remove(Class_ID cid, SClass_ID sid, uint32_t sbid);
    void Clear();
    int Count() const { return chunks ? static_cast<int>(chunks->size()) : 0; }
    const AppDataChunk& At(int i) const { return (*chunks)[i]; }

private:
    // Made with the first chunk: most animatables carry none, and then cost one pointer.
    std::unique_ptr<std::vector<AppDataChunk>> chunks;
};
