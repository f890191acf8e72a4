/*
 * Converts the 16-byte record to and from its fields, and resolves it into the view the viewer
 * starts with. PackInitRecord and UnpackInitRecord must agree on field order, as the offsets are
 * the format. ReadInitView builds on the unpacked record and replaces unusable extents with full
 * ones.
 */
#include "InitRecord.h"

#include "ByteOrder.h"

void PackInitRecord(const InitRecord& record, uint8_t* bytes)
{
    // The array order is the stored order: entry i lands at byte 2 * i, so startPan, entry 4, is
    // at byte 8.
    const int16_t values[8] = {record.panMinimum, record.panMaximum, record.tiltMinimum,
                               record.tiltMaximum, record.startPan, record.startTilt,
                               record.startRoll, record.startFieldOfView};
    for (int i = 0; i < 8; ++i)
        WriteI16(bytes + 2 * i, values[i]);
}

InitRecord UnpackInitRecord(const uint8_t* bytes)
{
    InitRecord record;
    record.panMinimum = ReadI16(bytes);
    record.panMaximum = ReadI16(bytes + 2);
    record.tiltMinimum = ReadI16(bytes + 4);
    record.tiltMaximum = ReadI16(bytes + 6);
    record.startPan = ReadI16(bytes + 8);
    record.startTilt = ReadI16(bytes + 10);
    record.startRoll = ReadI16(bytes + 12);
    record.startFieldOfView = ReadI16(bytes + 14);
    return record;
}

bool ReadInitView(const uint8_t* bytes, size_t size, InitView* view)
{
    if (bytes == nullptr || size < InitRecordSize)
        return false;
    InitRecord record = UnpackInitRecord(bytes);
    // Built aside and copied out at the end, so a record that is too short leaves the caller's
    // view untouched.
    InitView result{};
    result.panMinimum = record.panMinimum;
    result.panMaximum = record.panMaximum;
    result.tiltMinimum = record.tiltMinimum;
    result.tiltMaximum = record.tiltMaximum;
    // With both tilts 0 the first two fields are read as total width and height, centred on zero:
    // 360 and 180 give -180..180 and -90..90. Halving drops the remainder, so 45 gives -22..22.
    if (record.tiltMinimum == 0 && record.tiltMaximum == 0) {
        result.panMinimum = -(record.panMinimum / 2);
        result.panMaximum = record.panMinimum / 2;
        result.tiltMinimum = -(record.panMaximum / 2);
        result.tiltMaximum = record.panMaximum / 2;
    }
    int16_t panSpan = int16_t(result.panMaximum - result.panMinimum);
    int16_t tiltSpan = int16_t(result.tiltMaximum - result.tiltMinimum);
    if (panSpan < 1 || panSpan > 360) {
        result.panMinimum = -180;
        result.panMaximum = 180;
        panSpan = 360;
    }
    if (tiltSpan < 1 || tiltSpan > 180) {
        result.tiltMinimum = -90;
        result.tiltMaximum = 90;
        tiltSpan = 180;
    }
    // Tested after the widening, so a record with unusable spans counts as a full panorama too.
    result.fullPanorama = panSpan == 360 && tiltSpan == 180;
    result.startPan = record.startPan;
    result.startTilt = record.startTilt;
    result.startRoll = record.startRoll;
    // Zero means unset and becomes 90 before the clamp, which would otherwise make it 10. A stored
    // 5 becomes 10 and 200 becomes 170.
    int fieldOfView = record.startFieldOfView == 0 ? 90 : record.startFieldOfView;
    result.fieldOfView = fieldOfView < 10 ? 10 : fieldOfView > 170 ? 170 : fieldOfView;
    // The flags are the little-endian word at bytes 20 and 21, hence the need for 22 bytes.
    result.qualityFlags = size >= 22 ? uint16_t(bytes[20] | bytes[21] << 8) : 0;
    *view = result;
    return true;
}
