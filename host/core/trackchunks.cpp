/*
 * Stores tension, continuity, bias and ease values as one chunk of packed floats, five per entry,
 * and reads them back. No count is written: the reader derives it from the chunk's length, so both
 * functions must keep the same order of the five floats.
 */
#include "trackchunks.h"

#include <cmath>

IOResult WriteTCBChunk(ISave* s, uint16_t id, const std::vector<TCBParams>& params) {
    s->BeginChunk(id);
    IOResult r = IO_OK;
    for (const TCBParams& p : params) {
        const float v[5] = {p.tension, p.continuity, p.bias, p.easeTo, p.easeFrom};
        // A failure is remembered instead of returned at once, so that EndChunk still closes the
        // chunk.
        uint32_t n = 0;
        if (s->Write(v, sizeof v, &n) != IO_OK || n != sizeof v) r = IO_ERROR;
    }
    s->EndChunk();
    return r;
}

bool ReadTCBChunk(ILoad* l, std::vector<TCBParams>& params) {
    constexpr uint32_t kBytes = 5 * sizeof(float);
    const uint32_t length = l->CurChunkLength();
    // An entry takes 20 bytes: a length of 40 gives two entries, while 42 is refused.
    if (length % kBytes != 0) return false;
    params.assign(length / kBytes, TCBParams());
    for (TCBParams& p : params) {
        float v[5];
        uint32_t n = 0;
        if (l->Read(v, sizeof v, &n) != IO_OK || n != sizeof v) return false;
        for (float f : v)
            if (!std::isfinite(f)) return false;
        p = TCBParams{v[0], v[1], v[2], v[3], v[4]};
    }
    return true;
}
