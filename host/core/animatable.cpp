#include "animatable.h"

Animatable::Animatable() : alive(std::make_shared<bool>(true)) {}

Animatable::~Animatable() { *alive = false; }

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
