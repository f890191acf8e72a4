/*
 * Lets a modifier ask for a parameter's name or dimension by sending a message, and saves and
 * loads the modifier's name. The query record lives on the caller's stack, and its pointer is kept
 * in a shared list while the message is out. The message carries only a small token, which the
 * receiver turns back into the pointer with RefMessagePayload.
 */
#include "modifier.h"

#include <vector>

namespace {
constexpr uint16_t kModifierName = 0x4000;

// Records of the queries being answered; a part token is its slot number plus one.
std::vector<void*>& PayloadSlots() {
    static std::vector<void*> slots;
    return slots;
}
}  // namespace

void* RefMessagePayload(PartID part) {
    std::vector<void*>& slots = PayloadSlots();
    return part >= 1 && part <= slots.size() ? slots[part - 1] : nullptr;
}

RefResult SendParamQuery(ReferenceMaker* maker, RefMessage message, void* record) {
    std::vector<void*>& slots = PayloadSlots();
    // A query sent while another is being answered takes the next slot, so tokens 1 and 2 can be
    // valid together. A token is good only until its own call returns.
    slots.push_back(record);
    PartID part = static_cast<PartID>(slots.size());
    RefResult r = maker->NotifyRefChanged(ForeverInterval, nullptr, part, message);
    slots.pop_back();
    return r;
}

CStr Modifier::GetParameterName(int index) {
    // The initial values are the answer when nobody fills in the record: an empty name here,
    // defaultDim in GetParameterDim.
    GetParamName query{CStr(""), index};
    SendParamQuery(this, REFMSG_GET_PARAM_NAME, &query);
    return query.name;
}

ParamDimension* Modifier::GetParameterDim(int index) {
    GetParamDim query{defaultDim, index};
    SendParamQuery(this, REFMSG_GET_PARAM_DIM, &query);
    return query.dim;
}

IOResult Modifier::Save(ISave* isave) {
    isave->BeginChunk(kModifierName);
    isave->WriteCString(name.data());
    isave->EndChunk();
    return IO_OK;
}

IOResult Modifier::Load(ILoad* iload) {
    IOResult r;
    while ((r = iload->OpenChunk()) == IO_OK) {
        if (iload->CurChunkID() == kModifierName) {
            char* text = nullptr;
            if (iload->ReadCString(&text) != IO_OK) return IO_ERROR;
            name = text;
        }
        if (iload->CloseChunk() != IO_OK) return IO_ERROR;
    }
    return r == IO_END ? IO_OK : IO_ERROR;
}
