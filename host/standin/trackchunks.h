// Tracks in the scene file: the spline parameters of a TCB track's keys sit in a chunk of their
// own, written only for a TCB track, so that scenes without one keep their bytes and older scenes
// load as linear tracks. The chunk holds tension, continuity, bias, ease to and ease from (five
// 32-bit floats) for each key, in the keys' order.
#pragma once

#include <cstdint>
#include <vector>

#include "control.h"
#include "hostapi.h"
#include "ioapi.h"

HOST_API IOResult WriteTCBChunk(ISave* s, uint16_t id, const std::vector<TCBParams>& params);
// The open chunk's parameters; false for a length that is not whole keys or a value that is not
// a number.
HOST_API bool ReadTCBChunk(ILoad* l, std::vector<TCBParams>& params);

template <class T>
std::vector<TCBParams> TCBParamsOf(const Track<T>& track) {
    std::vector<TCBParams> params;
    for (const auto& k : track.Keys()) params.push_back(k.tcb);
    return params;
}

// Writes the track's chunk when it is a TCB track.
template <class T>
IOResult WriteTCBTrack(ISave* s, uint16_t id, const Track<T>& track) {
    return track.IsTCB() ? WriteTCBChunk(s, id, TCBParamsOf(track)) : IO_OK;
}

// Makes the track a TCB controller of that class with the parameters read; false unless there
// is one set per key.
template <class T>
bool AssignTCBTrack(Track<T>& track, Class_ID tcbClass, const std::vector<TCBParams>& params) {
    if (!track.AssignTCB(params)) return false;
    track.SetClassID(tcbClass);
    return true;
}
