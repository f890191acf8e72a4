// The "INIT" chunk: the panorama's angular extents and its initial view, in whole degrees.
#pragma once

#include <cstddef>
#include <cstdint>

struct InitRecord {
    int16_t panMinimum = 0;
    int16_t panMaximum = 0;
    int16_t tiltMinimum = 0;
    int16_t tiltMaximum = 0;
    int16_t startPan = 0;
    int16_t startTilt = 0;
    int16_t startRoll = 0;
    int16_t startFieldOfView = 0;
};

constexpr uint32_t InitRecordSize = 16;

void PackInitRecord(const InitRecord& record, uint8_t* bytes);
InitRecord UnpackInitRecord(const uint8_t* bytes);

// A record as the viewer takes it from a chunk of `size` bytes: extents resolved, spans outside
// their range widened to the whole circle or half circle, the field of view defaulted and
// clamped, and the quality flags of records of 22 bytes or more.
struct InitView {
    int panMinimum;
    int panMaximum;
    int tiltMinimum;
    int tiltMaximum;
    int startPan;
    int startTilt;
    int startRoll;
    int fieldOfView;
    uint16_t qualityFlags;
    bool fullPanorama;
};

// False for a record shorter than 16 bytes, which is ignored.
bool ReadInitView(const uint8_t* bytes, size_t size, InitView* view);
