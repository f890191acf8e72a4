// The AVI service on outside files: the input becomes a file, whose streams are described, read
// at their ends and middles, and whose video is decoded in each format.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "vfw.h"

namespace {

// Tries the start, middle, last sample and one past the end: length 5 gives 0, 2, 4 and 5. An
// empty stream gives 0, 0, -1 and 0, so a negative start is tried too.
void readSamples(PAVISTREAM stream) {
    std::vector<BYTE> buffer(65536);
    const LONG length = AVIStreamLength(stream);
    for (LONG start : {LONG(0), length / 2, length - 1, length}) {
        LONG bytes = 0;
        LONG samples = 0;
        AVIStreamRead(stream, start, 4096, buffer.data(), LONG(buffer.size()), &bytes, &samples);
        // A null buffer asks only for the size of the data, with nothing copied.
        AVIStreamRead(stream, start, 1, nullptr, 0, &bytes, &samples);
    }
    AVIStreamTimeToSample(stream, 1000);
    AVIStreamSampleToTime(stream, length);
}

void decodeFrames(PAVISTREAM stream) {
    BITMAPINFOHEADER wanted{};
    wanted.biSize = sizeof wanted;
    wanted.biPlanes = 1;
    wanted.biBitCount = 32;
    // Null asks for the default format. The last entry is a flag value cast to a pointer, so it
    // must not be dereferenced here.
    const LPBITMAPINFOHEADER requests[] = {nullptr, &wanted,
                                           reinterpret_cast<LPBITMAPINFOHEADER>(AVIGETFRAMEF_BESTDISPLAYFMT)};
    const LONG length = AVIStreamLength(stream);
    for (LPBITMAPINFOHEADER request : requests) {
        PGETFRAME frames = AVIStreamGetFrameOpen(stream, request);
        // A null result means that no decoder took the stream or the format, and the next request
        // is still tried.
        if (!frames) continue;
        // The middle comes after the last frame, so the decoder must also step backwards: length 9
        // asks for 0, 8, then 4.
        for (LONG position : {LONG(0), length - 1, length / 2}) AVIStreamGetFrame(frames, position);
        AVIStreamGetFrameClose(frames);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_avi_file_" + std::to_string(getpid()) + ".avi";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    AVIFileInit();
    PAVIFILE file = nullptr;
    if (AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr) == AVIERR_OK) {
        AVIFILEINFOA info{};
        AVIFileInfoA(file, &info, sizeof info);
        PAVISTREAM stream = nullptr;
        // Type 0 matches streams of every kind, so sound streams also reach decodeFrames. The
        // first index without a stream ends the loop.
        for (LONG i = 0; AVIFileGetStream(file, &stream, 0, i) == AVIERR_OK; ++i) {
            AVISTREAMINFOA streamInfo{};
            AVIStreamInfoA(stream, &streamInfo, sizeof streamInfo);
            BYTE format[64];
            // Passes the buffer's capacity in and receives the format's size back, so it is set
            // afresh for each stream.
            LONG formatSize = sizeof format;
            AVIStreamReadFormat(stream, 0, format, &formatSize);
            readSamples(stream);
            decodeFrames(stream);
            AVIStreamRelease(stream);
        }
        AVIFileRelease(file);
    }
    AVIFileExit();
    std::remove(path.c_str());
    return 0;
}
