// Builds small AVI files for tests: a main header, one list per stream and the samples, written
// as the RIFF layout asks, with no index.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "vfw.h"

namespace avitest {

using Bytes = std::vector<BYTE>;

// Appends the value least significant byte first, whatever the host's own byte order: 66666 is
// 0x0001046A and goes out as 6A 04 01 00.
inline void put32(Bytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(BYTE(value >> (8 * i)));
}

inline void put16(Bytes& bytes, uint16_t value)
{
    bytes.push_back(BYTE(value));
    bytes.push_back(BYTE(value >> 8));
}

// Copies exactly four characters and no terminator, so the code must be at least four long;
// shorter codes have to be padded with spaces by the caller.
inline void putCode(Bytes& bytes, const char* code)
{
    bytes.insert(bytes.end(), code, code + 4);
}

// Lays out an id, a 32-bit size and the data. Three bytes of data give a size of 3 but twelve
// bytes in all: 4 + 4 + 3 and one of padding.
inline Bytes chunk(const char* id, const Bytes& data)
{
    Bytes bytes(id, id + 4);
    put32(bytes, uint32_t(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    // RIFF chunks start on even offsets. The padding byte is not counted in the size, so a reader
    // has to round the size up to find the next chunk.
    if (data.size() & 1)
        bytes.push_back(0);
    return bytes;
}

// The type is part of the list's data, so it counts in the size: ten bytes of content give a size
// of 14.
inline Bytes list(const char* type, const Bytes& data)
{
    Bytes inner(type, type + 4);
    inner.insert(inner.end(), data.begin(), data.end());
    return chunk("LIST", inner);
}

// Rate divided by scale is the number of samples a second, 15 by default. The type also picks the
// chunk ids in file().
struct Stream {
    const char* type = "vids";  // or "auds"
    uint32_t scale = 1;
    uint32_t rate = 15;
    uint32_t sampleSize = 0;
    uint32_t suggestedBuffer = 0;
    uint32_t claimedLength = 0;  // what the header says; the file holds the samples below
    Bytes format;                // BITMAPINFOHEADER (+ colours) or WAVEFORMATEX
    std::vector<Bytes> samples;
};

// The order and widths of these fields are the format: they add up to a 56-byte stream header, and
// the "strf" chunk has to follow it.
inline Bytes streamList(const Stream& stream)
{
    Bytes header;
    putCode(header, stream.type);
    put32(header, 0);  // handler
    put32(header, 0);  // flags
    put16(header, 0);  // priority
    put16(header, 0);  // language
    put32(header, 0);  // initial frames
    put32(header, stream.scale);
    put32(header, stream.rate);
    put32(header, 0);  // start
    put32(header, stream.claimedLength);
    put32(header, stream.suggestedBuffer);
    // All bits set is -1, which leaves the quality to the codec's default.
    put32(header, 0xFFFFFFFF);  // quality
    put32(header, stream.sampleSize);
    for (int i = 0; i < 4; ++i)
        put16(header, 0);
    Bytes strl = chunk("strh", header);
    const Bytes format = chunk("strf", stream.format);
    strl.insert(strl.end(), format.begin(), format.end());
    return list("strl", strl);
}

// Writes fourteen 32-bit fields as the main header, then the stream lists in the order that gives
// the streams their numbers.
inline Bytes file(uint32_t width, uint32_t height, const std::vector<Stream>& streams)
{
    Bytes main;
    put32(main, 66666);  // microseconds a frame
    put32(main, 0);
    put32(main, 0);
    put32(main, 0);  // flags
    put32(main, 0);  // total frames
    put32(main, 0);
    put32(main, uint32_t(streams.size()));
    put32(main, 0);
    put32(main, width);
    put32(main, height);
    for (int i = 0; i < 4; ++i)
        put32(main, 0);
    Bytes hdrl = chunk("avih", main);
    for (const Stream& stream : streams) {
        const Bytes strl = streamList(stream);
        hdrl.insert(hdrl.end(), strl.begin(), strl.end());
    }
    Bytes movi;
    for (size_t s = 0; s < streams.size(); ++s) {
        const std::string suffix = std::strcmp(streams[s].type, "auds") == 0 ? "wb" : "db";
        // Stream 1 with sound becomes "01wb". chunk() takes four characters of the id, so the
        // stream number has to stay a single digit.
        const std::string id = "0" + std::to_string(s) + suffix;
        // All samples of one stream go before those of the next; they are not interleaved.
        for (const Bytes& sample : streams[s].samples) {
            const Bytes one = chunk(id.c_str(), sample);
            movi.insert(movi.end(), one.begin(), one.end());
        }
    }
    // The form type counts in the RIFF size, so the finished file is eight bytes longer than that
    // size.
    Bytes body = {'A', 'V', 'I', ' '};
    const Bytes headers = list("hdrl", hdrl);
    const Bytes samples = list("movi", movi);
    body.insert(body.end(), headers.begin(), headers.end());
    body.insert(body.end(), samples.begin(), samples.end());
    Bytes riff = {'R', 'I', 'F', 'F'};
    put32(riff, uint32_t(body.size()));
    riff.insert(riff.end(), body.begin(), body.end());
    return riff;
}

// Fields left at zero include the compression, which makes the picture plain BI_RGB. The colours
// follow the header directly.
inline Bytes bitmapFormat(int32_t width, int32_t height, uint16_t bits,
                          const std::vector<RGBQUAD>& colours = {})
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bits;
    header.biClrUsed = DWORD(colours.size());
    Bytes bytes(sizeof header + colours.size() * sizeof(RGBQUAD));
    std::memcpy(bytes.data(), &header, sizeof header);
    if (!colours.empty())
        std::memcpy(bytes.data() + sizeof header, colours.data(), colours.size() * sizeof(RGBQUAD));
    return bytes;
}

// Derives the two dependent fields: 2 channels of 16 bits align to 4 bytes, which at 44100 a
// second makes 176400 bytes a second.
inline Bytes waveFormat(uint16_t channels, uint32_t rate, uint16_t bits)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = uint16_t(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    Bytes bytes(sizeof format);
    std::memcpy(bytes.data(), &format, sizeof format);
    return bytes;
}

// A PCM sound of the given length in 8-bit mono samples at 8000 a second, in chunks of `chunk`.
inline Stream pcmSound(uint32_t samples, uint32_t chunkSamples = 1000)
{
    Stream sound;
    sound.type = "auds";
    sound.rate = 8000;
    sound.sampleSize = 1;
    sound.format = waveFormat(1, 8000, 8);
    // 2500 samples in chunks of 1000 become 1000, 1000 and 500. The chunk length must be above
    // zero or the loop makes no progress. The claimed length stays 0 unless the caller sets it.
    for (uint32_t done = 0; done < samples; done += chunkSamples) {
        Bytes part(std::min(chunkSamples, samples - done));
        // The value follows the sample's place in the whole sound, so the pattern runs on across
        // chunks: sample 1000 is 1000 mod 256 = 232.
        for (size_t i = 0; i < part.size(); ++i)
            part[i] = BYTE(done + i);
        sound.samples.push_back(part);
    }
    return sound;
}

// A failed open leaves the stream in a failed state, so the write does nothing and the result is
// false.
inline bool save(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace avitest
