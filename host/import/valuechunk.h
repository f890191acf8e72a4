// Chunks of plain values for the host's own scene objects (cameras, lights).
#pragma once

#include <cstdint>

#include "ioapi.h"

IOResult WriteValueChunk(ISave* s, uint16_t id, const void* data, uint32_t bytes);
// The open chunk read whole into data; false unless it holds exactly that many bytes.
bool ReadValueChunk(ILoad* l, void* data, uint32_t bytes);
