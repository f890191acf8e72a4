// The block layout of a stair of flights: parameter id = index, every parameter animatable, each
// int or float as the class says. Version 0 had one int parameter, which the host converts to the
// current version on load.
#pragma once

#include <vector>

#include "iparamb.h"

struct FlightBlock {
    FlightBlock(int count, uint32_t version, bool (*isInt)(int)) : descs(count) {
        for (int i = 0; i < count; ++i)
            descs[i] = {isInt(i) ? TYPE_INT : TYPE_FLOAT, nullptr, 1, static_cast<uint32_t>(i)};
        current = {descs.data(), count, version};
    }
    // The version table points into the block itself.
    FlightBlock(const FlightBlock&) = delete;
    FlightBlock& operator=(const FlightBlock&) = delete;

    std::vector<ParamBlockDescID> descs;
    ParamBlockDescID version0[1] = {{TYPE_INT, nullptr, 1, 0}};
    ParamVersionDesc versions[1] = {{version0, 1, 0}};
    ParamVersionDesc current{};
};
