// Files and streams of the AVI service: contents read once at the open, shared by the file's
// handle and its streams' handles.
#include "avifile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "handle_table.h"
#include "headless.h"

namespace headless {
namespace {

// The contents are const once opened and shared with each stream taken from the file, so releasing
// the file does not invalidate those streams.
struct AviFileObject {
    std::shared_ptr<const AviContents> contents;
    std::atomic<ULONG> references{1};
};

// The table is allocated once and never destroyed, so handles can still be released while other
// statics are being torn down at exit.
HandleTable<AviFileObject, PAVIFILE>& files()
{
    static auto* table = new HandleTable<AviFileObject, PAVIFILE>;
    return *table;
}

HandleTable<AviStreamObject, PAVISTREAM>& streams()
{
    static auto* table = new HandleTable<AviStreamObject, PAVISTREAM>;
    return *table;
}

// Drops one reference and returns how many remain. The last one removes the handle from the table,
// while the local pointer keeps the object alive until this returns. An unknown handle gives 0.
template <class Object, class Handle>
ULONG release(HandleTable<Object, Handle>& table, Handle handle)
{
    auto object = table.get(handle);
    if (!object)
        return 0;
    const ULONG left = --object->references;
    if (left == 0)
        table.remove(handle);
    return left;
}

bool readFile(const std::string& path, std::vector<BYTE>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Whole samples from `start` on, as many as `count`, the stream and the room allow.
LONG samplesToRead(const AviStream& stream, LONG start, LONG count, uint64_t room)
{
    // The caller has checked that start lies in 0 to dwLength - 1, so this cannot wrap.
    const uint64_t left = stream.info.dwLength - static_cast<uint64_t>(start);
    uint64_t samples = std::min<uint64_t>(static_cast<uint64_t>(count), left);
    // Rounds down to whole samples: 10 bytes of room hold two samples of 4 bytes.
    if (stream.sampleSize)
        samples = std::min<uint64_t>(samples, room / stream.sampleSize);
    return static_cast<LONG>(samples);
}

// Copies a run of the stream's bytes that may span several chunks. The range must lie within the
// stream, which the limits in samplesToRead ensure.
void copyAudio(const AviContents& contents, const AviStream& stream, uint64_t from, uint64_t size,
               BYTE* to)
{
    // Finds the first start beyond from and steps back one. With starts 0, 1000 and 1600, offset
    // 1200 falls in chunk 1, 200 bytes in. Empty chunks share a start with the next one and are
    // passed over.
    auto next = std::upper_bound(stream.starts.begin(), stream.starts.end(), from);
    size_t chunk = static_cast<size_t>(next - stream.starts.begin()) - 1;
    while (size) {
        const uint64_t within = from - stream.starts[chunk];
        // At most the rest of this chunk. Reading 600 bytes from 800 takes 200 from the first
        // chunk and 400 from the second, where within is 0 again.
        const uint64_t part = std::min<uint64_t>(size, stream.chunks[chunk].size - within);
        std::memcpy(to, contents.bytes.data() + stream.chunks[chunk].offset + within, part);
        to += part;
        from += part;
        size -= part;
        ++chunk;
    }
}

}  // namespace

std::shared_ptr<AviStreamObject> aviStream(PAVISTREAM handle)
{
    return streams().get(handle);
}

}  // namespace headless

using headless::aviStream;

void AVIFileInit() {}

void AVIFileExit() {}

HRESULT AVIFileOpenA(PAVIFILE* file, LPCSTR path, UINT mode, void*)
{
    if (!file || !path)
        return AVIERR_BADPARAM;
    *file = nullptr;
    // The low bits carry the access mode, and only reading is supported.
    if (mode & 0x3)
        return AVIERR_UNSUPPORTED;
    std::vector<BYTE> bytes;
    if (!headless::readFile(headless::MapPath(path), bytes))
        return AVIERR_FILEOPEN;
    // Parsed in full before any handle exists, so a file that fails leaves the caller with a null
    // handle and nothing to release.
    auto contents = std::make_shared<headless::AviContents>();
    if (!headless::readAvi(std::move(bytes), *contents))
        return AVIERR_FILEREAD;
    auto object = std::make_shared<headless::AviFileObject>();
    object->contents = std::move(contents);
    *file = headless::files().add(object);
    return AVIERR_OK;
}

ULONG AVIFileRelease(PAVIFILE file)
{
    return headless::release(headless::files(), file);
}

HRESULT AVIFileInfoA(PAVIFILE file, LPAVIFILEINFOA info, LONG size)
{
    auto object = headless::files().get(file);
    if (!object)
        return AVIERR_BADHANDLE;
    if (!info || size < 0)
        return AVIERR_BADPARAM;
    // Copies no more than the caller's size, so a shorter structure receives only the leading
    // fields.
    std::memcpy(info, &object->contents->info, std::min<size_t>(size, sizeof(AVIFILEINFOA)));
    return AVIERR_OK;
}

HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG index)
{
    auto object = headless::files().get(file);
    if (!object)
        return AVIERR_BADHANDLE;
    if (!stream)
        return AVIERR_BADPARAM;
    *stream = nullptr;
    if (index < 0)
        return AVIERR_BADPARAM;
    const auto& list = object->contents->streams;
    for (size_t i = 0; i < list.size(); ++i) {
        // The index counts only streams of the wanted type, as it drops only when the type
        // matches; type 0 matches any. For video, audio, audio, asking for audio 1 gives the third
        // stream.
        if ((type && list[i].info.fccType != type) || index-- > 0)
            continue;
        auto found = std::make_shared<headless::AviStreamObject>();
        // Each call makes a new handle with its own reference count, even for a stream already
        // handed out.
        found->contents = object->contents;
        found->index = i;
        *stream = headless::streams().add(found);
        return AVIERR_OK;
    }
    return AVIERR_NODATA;
}

ULONG AVIStreamRelease(PAVISTREAM stream)
{
    return headless::release(headless::streams(), stream);
}

HRESULT AVIStreamInfoA(PAVISTREAM stream, LPAVISTREAMINFOA info, LONG size)
{
    auto object = aviStream(stream);
    if (!object)
        return AVIERR_BADHANDLE;
    if (!info || size < 0)
        return AVIERR_BADPARAM;
    std::memcpy(info, &object->stream().info, std::min<size_t>(size, sizeof(AVISTREAMINFOA)));
    return AVIERR_OK;
}

HRESULT AVIStreamReadFormat(PAVISTREAM stream, LONG, LPVOID format, LONG* size)
{
    auto object = aviStream(stream);
    if (!object)
        return AVIERR_BADHANDLE;
    if (!size || *size < 0)
        return AVIERR_BADPARAM;
    // The size goes in as the room and comes out as the full length of the format. A caller can
    // pass no buffer to learn the length, and a short buffer receives only the beginning.
    const std::vector<BYTE>& whole = object->stream().format;
    if (format)
        std::memcpy(format, whole.data(), std::min<size_t>(*size, whole.size()));
    *size = static_cast<LONG>(whole.size());
    return AVIERR_OK;
}

HRESULT AVIStreamRead(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer, LONG bufferSize,
                      LONG* bytes, LONG* samplesRead)
{
    // Cleared before any check, so a failed read leaves no stale counts.
    if (bytes)
        *bytes = 0;
    if (samplesRead)
        *samplesRead = 0;
    auto object = aviStream(stream);
    if (!object)
        return AVIERR_BADHANDLE;
    const headless::AviStream& data = object->stream();
    if (samples < 0 || bufferSize < 0)
        return AVIERR_BADPARAM;
    // This also guards the index into chunks below, as a video stream's length is its number of
    // chunks.
    if (start < 0 || static_cast<DWORD>(start) >= data.info.dwLength)
        return AVIERR_NODATA;
    // Without a buffer there is no limit on room, and the call only reports how much a read would
    // give.
    const uint64_t room = buffer ? static_cast<uint64_t>(bufferSize) : UINT64_MAX;
    uint64_t size = 0;
    LONG count = 0;
    if (data.sampleSize) {
        count = headless::samplesToRead(data, start, samples, room);
        size = uint64_t(count) * data.sampleSize;
    } else if (samples > 0) {
        // Video gives one frame a call however many are asked for. A frame is never split: if it
        // does not fit, the count falls to 0 and the read fails.
        count = 1;
        size = data.chunks[start].size;
        if (size > room)
            count = 0;
    }
    // Reached only when not even one sample fits. Asking for zero samples succeeds with nothing
    // read.
    if (samples > 0 && count == 0)
        return AVIERR_BUFFERTOOSMALL;
    if (buffer) {
        // Audio is addressed by its byte offset in the stream, because samples can cross chunks; a
        // frame lies whole in its own chunk.
        if (data.sampleSize)
            headless::copyAudio(*object->contents, data, uint64_t(start) * data.sampleSize, size,
                                static_cast<BYTE*>(buffer));
        else if (size)
            std::memcpy(buffer, object->contents->bytes.data() + data.chunks[start].offset, size);
    }
    if (bytes)
        *bytes = static_cast<LONG>(size);
    if (samplesRead)
        *samplesRead = count;
    return AVIERR_OK;
}

LONG AVIStreamStart(PAVISTREAM stream)
{
    // Streams start at sample 0 here, whatever dwStart in the stream's information says.
    auto object = aviStream(stream);
    return object ? 0 : -1;
}

LONG AVIStreamLength(PAVISTREAM stream)
{
    auto object = aviStream(stream);
    return object ? static_cast<LONG>(object->stream().info.dwLength) : -1;
}

LONG AVIStreamTimeToSample(PAVISTREAM stream, LONG time)
{
    auto object = aviStream(stream);
    if (!object || time < 0)
        return -1;
    const AVISTREAMINFOA& info = object->stream().info;
    // A zero scale would divide by zero, here and in the reverse conversion a zero rate would;
    // both refuse either.
    if (!info.dwScale || !info.dwRate)
        return -1;
    // Rate over scale is samples a second. At 25 over 1, 1999 ms gives sample 49, rounded down.
    // The product of a LONG and a DWORD fits in 64 bits.
    const uint64_t sample = uint64_t(time) * info.dwRate / (uint64_t(info.dwScale) * 1000);
    return static_cast<LONG>(std::min<uint64_t>(sample, 0x7FFFFFFF));
}

LONG AVIStreamSampleToTime(PAVISTREAM stream, LONG sample)
{
    auto object = aviStream(stream);
    if (!object || sample < 0)
        return -1;
    const AVISTREAMINFOA& info = object->stream().info;
    if (!info.dwScale || !info.dwRate)
        return -1;
    // Three factors can exceed 64 bits, hence the wider type. Rounding down means the two
    // conversions are not exact inverses: at 30 over 1, sample 1 gives 33 ms, which converts back
    // to sample 0.
    const unsigned __int128 time =
        static_cast<unsigned __int128>(sample) * info.dwScale * 1000 / info.dwRate;
    return static_cast<LONG>(std::min<unsigned __int128>(time, 0x7FFFFFFF));
}
