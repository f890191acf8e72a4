// Loading a panorama file straight from the open file: the picture, its initial view and extents.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <tchar.h>

#include "ChunkContainer.h"
#include "GlobalBlock.h"
#include "ImageType.h"
#include "InitRecord.h"
#include "chunkseek.h"
#include "glideraengine.h"
#include "screendepth.h"

namespace {

// Full paths longer than this are refused like missing ones.
constexpr DWORD pathLimit = 256;

// unique_ptr skips its deleter for null, so a failed open never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

bool ReadExactly(std::FILE* file, void* buffer, size_t size) {
    return std::fread(buffer, 1, size, file) == size;
}

}  // namespace

// The old panorama goes first, so even a bad path leaves the engine with nothing loaded. Errors
// are thrown as std::string. The order matters: fields are initialised, the picture is decoded,
// and only then do the optional chunks adjust the view.
void CGlideraEngine::LoadPanoramaFile(const char* path, HWND window, int32_t notifyMessage, int16_t frameRate,
                                      uint16_t mediaObjectCount, int16_t targetDepth) {
    ShutdownPanorama();
    char fullPath[pathLimit] = {};
    // When the buffer is too small GetFullPathName returns the size it needs, so a length at or
    // above the limit means a path that did not fit. A null path counts as length 0.
    const DWORD length = path ? GetFullPathName(path, pathLimit, fullPath, nullptr) : 0;
    if (length == 0 || length >= pathLimit) throw std::string("File I/O Error: Cannot Find Specified File");
    // A folder opens for reading here but not on the platform the files come from.
    const DWORD attributes = GetFileAttributes(fullPath);
    OpenFile file(attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)
                      ? _tfopen(fullPath, "rb")
                      : nullptr);
    if (!file) throw std::string("File I/O Error: Cannot Open Specified File");
    InitialiseFields(window, notifyMessage, mediaObjectCount);
    // Every failure below ends unloaded; the file closes with its holder.
    const auto fail = [this](const std::string& text) { UnloadWith(text); };

    uint8_t header[16] = {};
    // The byte is read as signed and shown plus 5, so 1 is reported as version 6.0. A file shorter
    // than 16 bytes skips this check and is left to SeekImageData.
    if (ReadExactly(file.get(), header, sizeof header) && std::memcmp(header, "HLGV", 4) == 0 &&
        int8_t(header[12]) >= 1)
        fail("Version Error: Cannot load a version " + std::to_string(int8_t(header[12]) + 5) +
             ".0 file with version 5.0 software");
    const uint32_t size = SeekImageData(file.get());
    if (size == 0) fail("File Format Error: Unsupported File Format.  ");
    const long imageAt = std::ftell(file.get());
    uint8_t first[4] = {};
    // The four probed bytes are part of the image data, so the file is put back to imageAt before
    // the full read. Data that begins with HLVS is refused.
    if (size < 4 || !ReadExactly(file.get(), first, 4) || std::memcmp(first, "HLVS", 4) == 0 ||
        std::fseek(file.get(), imageAt, SEEK_SET) != 0)
        fail("File Format Error: Unsupported File Format.  ");

    HGLOBAL data = AllocFixedBlock(size);
    if (!data) fail("Resource Error: Insufficient System Memory.  ");
    if (!ReadExactly(file.get(), LockBlock(data), size)) {
        // A raw block has no owner and fail throws, so it must be freed before the call.
        FreeBlock(data);
        fail("File Format Error: Unsupported File Format.  ");
    }
    int16_t depth = targetDepth;
    const char* error = nullptr;
    HGLOBAL picture = DecodeImageBlock(static_cast<const uint8_t*>(LockBlock(data)), size, depth, &error);
    // The file's bytes are released before the result is checked, which covers both a decoded and
    // a refused picture.
    FreeBlock(data);
    targetDepth_ = depth;
    if (!picture) fail(std::string("File Format Error: Cannot Format Specified Image.  ") + (error ? error : ""));
    // The members take the picture before the chunks are read, so a later failure reaches
    // ShutdownPanorama with the engine already holding it.
    panoramaBlock_ = picture;
    panorama_ = static_cast<BITMAPINFOHEADER*>(LockBlock(picture));

    const uint32_t initSize = SeekChunk("INIT", file.get());
    // A missing or too short record is no error: the initialised view stays.
    if (initSize >= InitRecordSize) {
        uint8_t record[32] = {};
        // The size is rounded down to whole 16-bit words and capped at the buffer: 27 bytes read
        // 26, and 40 read 32.
        const size_t wanted = initSize < sizeof record ? initSize / 2 * 2 : sizeof record;
        if (!ReadExactly(file.get(), record, wanted)) fail("File Format Error: Unsupported File Format.  ");
        ApplyInitChunk(record, wanted, window);
    }
    // A missing chunk is skipped, but one that cannot be read in full fails the whole load. The
    // reader's own result is ignored.
    const auto readChunk = [&](const char* tag, int (CGlideraEngine::*reader)(const uint8_t*, size_t)) {
        const uint32_t chunkSize = SeekChunk(tag, file.get());
        if (chunkSize == 0) return;
        HGLOBAL block = AllocFixedBlock(chunkSize);
        if (!block) fail("Resource Error: Insufficient System Memory.  ");
        const bool read = ReadExactly(file.get(), LockBlock(block), chunkSize);
        if (read) (this->*reader)(static_cast<const uint8_t*>(LockBlock(block)), chunkSize);
        FreeBlock(block);
        if (!read) fail("File Format Error: Unsupported File Format.  ");
    };
    readChunk("FILE", &CGlideraEngine::ExtractEmbeddedFiles);
    readChunk("HSPT", &CGlideraEngine::ReadHotspotRects);
    file.reset();
    // The priority passed on is one below that of the calling thread.
    FinishLoading(window, frameRate, GetThreadPriority(GetCurrentThread()) - 1);
}

void CGlideraEngine::ApplyInitChunk(const uint8_t* bytes, size_t size, HWND window) {
    InitView init{};
    if (!ReadInitView(bytes, size, &init)) return;
    renderFlags_ = int16_t(init.qualityFlags);
    // The record's own field is kept apart from the one in init: limits_ takes init's value, while
    // view_[3] changes only when the record gives a nonzero field.
    const int16_t givenField = UnpackInitRecord(bytes).startFieldOfView;
    limits_.startPan = view_[0] = init.startPan;
    limits_.startTilt = view_[1] = init.startTilt;
    limits_.startRoll = view_[2] = init.startRoll;
    limits_.startField = init.fieldOfView;
    if (givenField != 0) view_[3] = givenField;
    // A full panorama keeps the extents and limits it was initialised with; the rest narrows them
    // for a partial one.
    if (init.fullPanorama) return;
    const int panSpan = init.panMaximum - init.panMinimum;
    const int tiltSpan = init.tiltMaximum - init.tiltMinimum;
    RECT client{};
    if (window) GetClientRect(window, &client);
    panoramaIsFull_ = false;
    // Without a window the limit waits for the first frame's size.
    if (client.bottom > 0) limits_.fieldMaximum = MaxFieldOfView(client.right, client.bottom, panSpan, tiltSpan);
    limits_.rollMinimum = limits_.rollMaximum = 0;
    // The extents are centred on zero whatever the record's range: pan from 20 to 120 spans 100
    // and becomes -50 to 50. Integer halving drops the odd degree, so a span of 101 gives the
    // same.
    extents_.panMinimum = -(panSpan / 2);
    extents_.panMaximum = panSpan / 2;
    extents_.tiltMinimum = -(tiltSpan / 2);
    extents_.tiltMaximum = tiltSpan / 2;
}

// Never returns. Unloading comes before the throw, so the catcher finds the engine already empty.
void CGlideraEngine::UnloadWith(const std::string& text) {
    ShutdownPanorama();
    throw text;
}
