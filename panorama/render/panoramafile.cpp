/*
 * Builds a chunk container in memory from a start-view record and one picture, then saves it,
 * giving up at the first step that fails.
 */
#include "panoramafile.h"

#include "ChunkContainer.h"
#include "ImageType.h"
#include "InitRecord.h"
#include "logsys.h"

bool WritePanoramaFile(const BITMAPINFOHEADER* header, const void* pixels, const char* fileName, int format,
                       int quality, int fieldOfView) {
    if (quality < 0 || quality > 100 || header == nullptr || pixels == nullptr || fileName == nullptr) return false;
    ChunkContainer container;
    InitRecord record;
    record.startFieldOfView = int16_t(fieldOfView);
    uint8_t bytes[InitRecordSize];
    PackInitRecord(record, bytes);
    if (container.PutChunk("INIT", bytes, InitRecordSize, 0) == 0) return false;
    const uint32_t code = format == PanoramaJpeg ? CompressionJpeg : 0;
    if (container.WritePanoramaImage(header, pixels, code, quality, 0) == 0) return false;
    // The save counts as done only when the reported size equals the container's total.
    if (container.SaveToFile(fileName) != container.TotalSize()) {
        GetSystemLog()->LogEntry(SYSLOG_ERROR, FALSE, "Panorama", "Cannot write the panorama file %s", fileName);
        return false;
    }
    return true;
}

int16_t WholeDegrees(double fieldOfView) {
    // Going through 32 bits keeps the conversion defined for values beyond 16 bits; 89.9 gives 89.
    return int16_t(int32_t(fieldOfView));
}
