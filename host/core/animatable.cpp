/*
 * Tells two kinds of observer that an object is gone: holders of the shared token and the
 * stack-based watches. App data calls pass straight to the object's store.
 */
#include "animatable.h"

#include "alivewatch.h"

Animatable::Animatable() = default;

Animatable::~Animatable() {
    if (alive) *alive = false;
    AliveWatch::Destroyed(this);
}

std::shared_ptr<bool> Animatable::AliveToken() const {
    // The token is made on first request, so an object nobody tracks costs no allocation.
    if (!alive) alive = std::make_shared<bool>(true);
    return alive;
}

void Animatable::AddAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sbid, uint32_t len, void* data) {
    appData.Add(cid, sid, sbid, len, data);
}

AppDataChunk* Animatable::GetAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sbid) {
    return appData.Get(cid, sid, sbid);
}

int Animatable::RemoveAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sbid) {
    return appData.Remove(cid, sid, sbid);
}

void Animatable::ClearAllAppData() { appData.Clear(); }
