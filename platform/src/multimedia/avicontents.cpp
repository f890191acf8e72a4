// The RIFF walk of an AVI file: every size is checked against the block that holds it before it
// is used, in 64 bits.
#include "avicontents.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace headless {
namespace {

constexpr DWORD fourcc(const char (&code)[5])
{
    return mmioFOURCC(code[0], code[1], code[2], code[3]);
}

// Reads four bytes, lowest first, whatever the machine's byte order. There is no bounds check
// here: the caller must know that at + 3 lies inside the file.
DWORD dword(const std::vector<BYTE>& bytes, size_t at)
{
    return DWORD(bytes[at]) | DWORD(bytes[at + 1]) << 8 | DWORD(bytes[at + 2]) << 16 |
           DWORD(bytes[at + 3]) << 24;
}

WORD word(const std::vector<BYTE>& bytes, size_t at)
{
    return WORD(bytes[at] | bytes[at + 1] << 8);
}

// A view into the file's bytes by offset, valid only together with the vector it was read from.
struct Chunk {
    DWORD id;
    DWORD listType;  // for a "LIST" or "RIFF" chunk, else 0
    size_t data;     // offset of the data (after the list type for lists)
    size_t size;     // of the data
};

// Calls each chunk of [begin, end) in turn; false when a chunk reaches past the end or the
// visitor refuses.
bool walk(const std::vector<BYTE>& bytes, size_t begin, size_t end,
          const std::function<bool(const Chunk&)>& visit)
{
    size_t at = begin;
    // Fewer than 8 bytes left cannot hold a chunk header and are ignored. As at never passes end,
    // the subtraction cannot wrap.
    while (end - at >= 8) {
        const DWORD id = dword(bytes, at);
        const uint64_t size = dword(bytes, at + 4);
        // Compared by subtraction, which the loop condition keeps from going below zero, so a huge
        // size cannot overflow a sum.
        if (size > end - at - 8)
            return false;
        Chunk chunk{id, 0, at + 8, static_cast<size_t>(size)};
        if (id == fourcc("LIST")) {
            // A list must at least hold its type, or the subtraction below would wrap.
            if (size < 4)
                return false;
            chunk.listType = dword(bytes, at + 8);
            chunk.data += 4;
            chunk.size -= 4;
        }
        if (!visit(chunk))
            return false;
        // Chunks begin on even offsets, so an odd size is followed by a padding byte: a chunk at
        // 100 with 5 bytes of data leads on to 114.
        const uint64_t next = at + 8 + size + (size & 1);
        // If the last chunk is odd and its padding byte is absent, next is one past end. Clamping
        // it ends the loop cleanly.
        at = next < end ? static_cast<size_t>(next) : end;
    }
    return true;
}

// Copies the fixed fields at their offsets once the size shows that all 48 bytes are there. The
// length field at offset 32 is passed over, since countSamples works it out from the chunks found.
bool readStreamHeader(const std::vector<BYTE>& bytes, const Chunk& chunk, AVISTREAMINFOA& info)
{
    if (chunk.size < 48)
        return false;
    const size_t at = chunk.data;
    info.fccType = dword(bytes, at);
    info.fccHandler = dword(bytes, at + 4);
    info.dwFlags = dword(bytes, at + 8);
    info.wPriority = word(bytes, at + 12);
    info.wLanguage = word(bytes, at + 14);
    info.dwInitialFrames = dword(bytes, at + 16);
    info.dwScale = dword(bytes, at + 20);
    info.dwRate = dword(bytes, at + 24);
    info.dwStart = dword(bytes, at + 28);
    info.dwSuggestedBufferSize = dword(bytes, at + 36);
    info.dwQuality = dword(bytes, at + 40);
    info.dwSampleSize = dword(bytes, at + 44);
    // The frame rectangle is optional: a header of 48 to 55 bytes is accepted and leaves it at
    // zero. Its corners are signed 16-bit values.
    if (chunk.size >= 56) {
        info.rcFrame.left = static_cast<SHORT>(word(bytes, at + 48));
        info.rcFrame.top = static_cast<SHORT>(word(bytes, at + 50));
        info.rcFrame.right = static_cast<SHORT>(word(bytes, at + 52));
        info.rcFrame.bottom = static_cast<SHORT>(word(bytes, at + 54));
    }
    return true;
}

// Fills one stream from its list. The header and the format are both required, in either order;
// the name is optional and unknown chunks are skipped.
bool readStreamList(const std::vector<BYTE>& bytes, const Chunk& list, AviStream& stream)
{
    bool header = false;
    bool format = false;
    const bool whole = walk(bytes, list.data, list.data + list.size, [&](const Chunk& chunk) {
        if (chunk.id == fourcc("strh"))
            header = readStreamHeader(bytes, chunk, stream.info);
        else if (chunk.id == fourcc("strf")) {
            stream.format.assign(bytes.begin() + chunk.data,
                                 bytes.begin() + chunk.data + chunk.size);
            format = true;
        } else if (chunk.id == fourcc("strn")) {
            // A long name is cut to leave room for the terminator, as the file's own text need not
            // end in one.
            const size_t length = std::min(chunk.size, sizeof stream.info.szName - 1);
            std::memcpy(stream.info.szName, bytes.data() + chunk.data, length);
            stream.info.szName[length] = 0;
        }
        return true;
    });
    return whole && header && format;
}

// Needs a main header of at least 40 bytes and adds one stream for each "strl" list. Their order
// matters, because the digits in a sample chunk's id index this vector.
bool readHeaders(const std::vector<BYTE>& bytes, const Chunk& list, AviContents& contents)
{
    bool mainHeader = false;
    return walk(bytes, list.data, list.data + list.size,
                [&](const Chunk& chunk) {
                    if (chunk.id == fourcc("avih")) {
                        if (chunk.size < 40)
                            return false;
                        const size_t at = chunk.data;
                        AVIFILEINFOA& info = contents.info;
                        const DWORD perFrame = dword(bytes, at);
                        info.dwMaxBytesPerSec = dword(bytes, at + 4);
                        info.dwFlags = dword(bytes, at + 12);
                        info.dwSuggestedBufferSize = dword(bytes, at + 28);
                        info.dwWidth = dword(bytes, at + 32);
                        info.dwHeight = dword(bytes, at + 36);
                        // Scale and rate together express microseconds per frame: 40000 over
                        // 1000000 means 25 frames a second. describeFile replaces them if there is
                        // a video stream.
                        info.dwScale = perFrame;
                        info.dwRate = 1000000;
                        mainHeader = true;
                    } else if (chunk.listType == fourcc("strl")) {
                        contents.streams.emplace_back();
                        return readStreamList(bytes, chunk, contents.streams.back());
                    }
                    return true;
                }) &&
           mainHeader;
}

// The first two characters of a sample chunk's id are its stream number in decimal, so "01wb"
// gives 1. An id such as "JUNK" gives -1.
int streamNumber(DWORD id)
{
    const char tens = char(id & 0xFF);
    const char ones = char(id >> 8 & 0xFF);
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9')
        return -1;
    return (tens - '0') * 10 + (ones - '0');
}

// A "rec " list groups samples of "movi" and holds no lists itself.
bool readSamples(const std::vector<BYTE>& bytes, const Chunk& list, AviContents& contents,
                 bool inRecord = false)
{
    return walk(bytes, list.data, list.data + list.size, [&](const Chunk& chunk) {
        // The flag limits the recursion to one level, so a file cannot nest records deeply enough
        // to exhaust the stack.
        if (chunk.listType == fourcc("rec "))
            return !inRecord && readSamples(bytes, chunk, contents, true);
        const int number = streamNumber(chunk.id);
        // Chunks that name no known stream are skipped and do not fail the file. Only offset and
        // size are kept; the data stays in bytes.
        if (number >= 0 && static_cast<size_t>(number) < contents.streams.size())
            contents.streams[number].chunks.push_back({chunk.data, chunk.size});
        return true;
    });
}

// The stream's length from what the file holds, and where each audio chunk starts.
void countSamples(AviStream& stream)
{
    // For anything but audio each chunk is one sample, and starts stays empty.
    if (stream.info.fccType != streamtypeAUDIO) {
        stream.info.dwLength = static_cast<DWORD>(stream.chunks.size());
        return;
    }
    WORD blockAlign = 0;
    // Bytes 12 and 13 of a wave format hold its block alignment, used only when the stream header
    // gives no sample size.
    if (stream.format.size() >= 14)
        blockAlign = WORD(stream.format[12] | stream.format[13] << 8);
    stream.sampleSize = stream.info.dwSampleSize ? stream.info.dwSampleSize : blockAlign;
    uint64_t total = 0;
    for (const AviChunk& chunk : stream.chunks) {
        // Chunks of 1000 and 600 bytes give starts of 0, 1000 and 1600. With 4-byte samples the
        // length is 400.
        stream.starts.push_back(total);
        total += chunk.size;
    }
    stream.starts.push_back(total);
    // Without any sample size the length becomes 0, so AVIStreamRead finds nothing to read and
    // never treats audio chunks as frames.
    const uint64_t samples = stream.sampleSize ? total / stream.sampleSize : 0;
    // Kept within a LONG, the type in which AVIStreamLength reports it.
    stream.info.dwLength = static_cast<DWORD>(std::min<uint64_t>(samples, 0x7FFFFFFF));
}

void describeFile(AviContents& contents)
{
    AVIFILEINFOA& info = contents.info;
    info.dwStreams = static_cast<DWORD>(contents.streams.size());
    std::strcpy(info.szFileType, "AVI");
    // The first video stream sets the file's timing and length. With no video, the main header's
    // timing stays and the length stays 0.
    for (const AviStream& stream : contents.streams) {
        if (stream.info.fccType == streamtypeVIDEO) {
            info.dwScale = stream.info.dwScale;
            info.dwRate = stream.info.dwRate;
            info.dwLength = stream.info.dwLength;
            return;
        }
    }
}

}  // namespace

// Takes over the bytes, walks the RIFF block and only then counts samples, since that needs every
// chunk and format in place. On failure contents may be partly filled and must not be used.
bool readAvi(std::vector<BYTE> bytes, AviContents& contents)
{
    contents = AviContents{};
    contents.bytes = std::move(bytes);
    const std::vector<BYTE>& file = contents.bytes;
    if (file.size() < 12 || dword(file, 0) != fourcc("RIFF") || dword(file, 8) != fourcc("AVI "))
        return false;
    const uint64_t riffSize = dword(file, 4);
    // The size counts from the form type at offset 8, so it is at least 4 and at most the file's
    // size less 8. Bytes after the block are ignored.
    if (riffSize < 4 || riffSize > file.size() - 8)
        return false;
    bool headers = false;
    bool samples = false;
    const bool whole = walk(file, 12, static_cast<size_t>(8 + riffSize), [&](const Chunk& chunk) {
        // Only the first header list is read, and a failure in it ends the walk.
        if (chunk.listType == fourcc("hdrl") && !headers)
            return headers = readHeaders(file, chunk, contents);
        // Samples count only after the headers, because readSamples needs the streams to sort them
        // into. A "movi" list that comes earlier is skipped.
        if (chunk.listType == fourcc("movi") && headers && !samples)
            return samples = readSamples(file, chunk, contents);
        return true;
    });
    if (!whole || !headers || !samples)
        return false;
    for (AviStream& stream : contents.streams)
        countSamples(stream);
    describeFile(contents);
    return true;
}

}  // namespace headless
