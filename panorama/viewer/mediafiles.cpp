/*
 * Builds a small avatar bitmap and a small movie with sound in memory, byte by byte, and saves
 * them from a command line. The writers at the top append little-endian numbers and nested chunks
 * to a byte vector; a chunk's size comes from its finished contents, so inner parts are built
 * before the parts that hold them. AvatarFile and SoundMovieFile share PictureHeader, and with it
 * the same colour table. RunMediaWrite checks the words, builds the bytes and passes them to
 * SaveBytes.
 */
#include "mediafiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "filereplacement.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t framesPerSecond = 8;
constexpr uint32_t samplesPerSecond = 8000;

// Low byte first, whatever the machine's own order; higher bits of the value are dropped.
void Put16(Bytes& bytes, uint32_t value) {
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

void Put32(Bytes& bytes, uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

// Takes exactly four characters, so a shorter code must be padded with blanks, as "AVI " is.
void PutCode(Bytes& bytes, const char* code) {
    bytes.insert(bytes.end(), code, code + 4);
}

void Append(Bytes& to, const Bytes& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// RIFF chunks start at even offsets: data of odd length gets a zero byte after it, which the size
// field leaves out. Three bytes of data give a size of 3 and a chunk of 12 bytes.
Bytes Chunk(const char* code, const Bytes& data) {
    Bytes bytes;
    PutCode(bytes, code);
    Put32(bytes, uint32_t(data.size()));
    Append(bytes, data);
    if (data.size() & 1) bytes.push_back(0);
    return bytes;
}

// The list's type code is part of its data, so the chunk size includes those four bytes.
Bytes List(const char* type, const Bytes& data) {
    Bytes inner;
    PutCode(inner, type);
    Append(inner, data);
    return Chunk("LIST", inner);
}

// An 8-bit header with 256 colours: a grey ramp, with the first sixteen entries bright colours.
Bytes PictureHeader(uint32_t width, uint32_t height, uint32_t columns, uint32_t rows) {
    Bytes bytes;
    Put32(bytes, 40);
    Put32(bytes, width);
    Put32(bytes, height);
    Put16(bytes, 1);
    Put16(bytes, 8);
    Put32(bytes, 0);
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 33 takes 36. The pixel writers
    // below must use the same stride.
    Put32(bytes, ((width + 3) & ~3u) * height);
    Put32(bytes, columns);
    Put32(bytes, rows);
    Put32(bytes, 256);
    Put32(bytes, 0);
    // The low three bits of the first sixteen indices switch red, green and blue between 40 and
    // 240: index 1 is red, 3 is yellow, and 8 to 15 repeat 0 to 7. Table entries are stored blue
    // first.
    for (uint32_t i = 0; i < 256; ++i) {
        const uint8_t grey = uint8_t(i);
        const uint8_t red = i < 16 ? uint8_t(i & 1 ? 240 : 40) : grey;
        const uint8_t green = i < 16 ? uint8_t(i & 2 ? 240 : 40) : grey;
        const uint8_t blue = i < 16 ? uint8_t(i & 4 ? 240 : 40) : grey;
        bytes.insert(bytes.end(), {blue, green, red, 0});
    }
    return bytes;
}

// The rate is per second because the scale is 1. A sample size of 0 marks video, whose frames are
// chunks of their own; the sound passes 1, one byte a sample.
Bytes StreamHeader(const char* type, uint32_t rate, uint32_t length, uint32_t buffer, uint32_t sampleSize) {
    Bytes header;
    PutCode(header, type);
    for (int i = 0; i < 3; ++i) Put32(header, 0);  // handler, flags, priority and language
    Put32(header, 0);                              // initial frames
    Put32(header, 1);                              // scale
    Put32(header, rate);
    Put32(header, 0);  // start
    Put32(header, length);
    Put32(header, buffer);
    Put32(header, 0xFFFFFFFF);  // quality
    Put32(header, sampleSize);
    for (int i = 0; i < 4; ++i) Put16(header, 0);
    return Chunk("strh", header);
}

}  // namespace

std::vector<uint8_t> AvatarFile(uint32_t columns, uint32_t rows, uint32_t cellSize) {
    const uint32_t width = columns * cellSize, height = rows * cellSize, stride = (width + 3) & ~3u;
    const Bytes header = PictureHeader(width, height, columns, rows);
    Bytes bytes;
    bytes.push_back('B');
    bytes.push_back('M');
    // For 4 x 2 cells of 16 the picture is 64 x 32: 14 + 1064 bytes of headers and colours, then
    // 2048 of pixels, 3126 in all.
    Put32(bytes, uint32_t(14 + header.size() + stride * height));
    Put32(bytes, 0);
    Put32(bytes, uint32_t(14 + header.size()));
    Append(bytes, header);
    // Rows run bottom up; cell (c, r) counts from the top left and has colour 1 + c + r x columns,
    // with a dark frame so that a cell's edges show.
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t top = height - 1 - y, row = top / cellSize;
        for (uint32_t x = 0; x < stride; ++x) {
            const uint32_t column = x / cellSize, inX = x % cellSize, inY = top % cellSize;
            const bool edge = inX == 0 || inY == 0 || inX == cellSize - 1 || inY == cellSize - 1;
            // The remainder keeps cell colours in 1 to 15, apart from index 0 of the frame and the
            // row padding. Column 2 of row 1 in a grid of 4 columns gets 1 + 6 = 7; a sixteenth
            // cell starts again at 1.
            bytes.push_back(x >= width ? 0 : edge ? 0 : uint8_t(1 + (column + row * columns) % 15));
        }
    }
    return bytes;
}

std::vector<uint8_t> SoundMovieFile(uint32_t width, uint32_t height, uint32_t milliseconds) {
    // 250 ms give 2 frames and 2000 samples. 40 ms would round down to no frame, hence the minimum
    // of 1. The products are 32-bit, so the length must stay small; the command's limit of 10000
    // ms reaches 80,000,000 at most.
    const uint32_t frames = std::max<uint32_t>(1, milliseconds * framesPerSecond / 1000);
    const uint32_t samples = milliseconds * samplesPerSecond / 1000;
    const uint32_t samplesPerFrame = samplesPerSecond / framesPerSecond, stride = (width + 3) & ~3u;
    Bytes main;
    // The main header wants microseconds per frame, 125000 here.
    Put32(main, 1000000 / framesPerSecond);
    for (int i = 0; i < 3; ++i) Put32(main, 0);
    Put32(main, frames);
    Put32(main, 0);
    // The number of streams, which must match the two "strl" lists below.
    Put32(main, 2);
    Put32(main, stride * height);
    Put32(main, width);
    Put32(main, height);
    for (int i = 0; i < 4; ++i) Put32(main, 0);
    Bytes pictureFormat = PictureHeader(width, height, 0, 0);
    Bytes video = StreamHeader("vids", framesPerSecond, frames, stride * height, 0);
    Append(video, Chunk("strf", pictureFormat));
    Bytes soundFormat;
    Put16(soundFormat, 1);  // PCM
    Put16(soundFormat, 1);
    Put32(soundFormat, samplesPerSecond);
    Put32(soundFormat, samplesPerSecond);
    Put16(soundFormat, 1);
    Put16(soundFormat, 8);
    Put16(soundFormat, 0);
    Bytes sound = StreamHeader("auds", samplesPerSecond, samples, samplesPerFrame, 1);
    Append(sound, Chunk("strf", soundFormat));
    Bytes headers = Chunk("avih", main);
    Append(headers, List("strl", video));
    Append(headers, List("strl", sound));
    Bytes samplesList;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        // A bar that moves across the frame, one step a frame, over a grey ground.
        Bytes pixels(size_t(stride) * height, 128);
        // With 2 frames of width 32 the bar covers columns 0 to 15 in the first and 16 to 31 in
        // the second. The padding at the end of a row keeps the ground colour.
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                if ((x * frames) / width == frame) pixels[size_t(y) * stride + x] = 1 + frame % 15;
        Append(samplesList, Chunk("00db", pixels));
        const uint32_t first = frame * samplesPerFrame;
        if (first >= samples) continue;
        // The last piece may be short: a movie of 40 ms has 320 samples for its single frame, not
        // 1000.
        Bytes tone(std::min(samplesPerFrame, samples - first));
        // A square wave around 128, the silence of 8-bit PCM, changing level every 8 samples: 500
        // Hz at this rate. Counting from the start of the movie keeps the wave unbroken from one
        // chunk to the next.
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = ((first + i) / 8) & 1 ? 160 : 96;
        Append(samplesList, Chunk("01wb", tone));
    }
    Bytes body;
    PutCode(body, "AVI ");
    Append(body, List("hdrl", headers));
    Append(body, List("movi", samplesList));
    Bytes bytes;
    PutCode(bytes, "RIFF");
    // The size counts the "AVI " code and both lists, but not the eight bytes of "RIFF" and the
    // size itself.
    Put32(bytes, uint32_t(body.size()));
    Append(bytes, body);
    return bytes;
}

// Once opened, the replacement is ended on each path by either a discard or a commit; success is
// reported only after the commit.
bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = OpenFileReplacement(path.c_str());
    if (!file) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        DiscardFileReplacement(file);
        return false;
    }
    return CommitFileReplacement(file) != FALSE;
}

std::string RunMediaWrite(const std::vector<std::string>& words, std::ostream& out) {
    const char* usage = "usage: media-write avatar OUT.avt | media-write movie OUT.avi [ms=N]";
    if (words.size() == 3 && words[1] == "avatar") {
        if (!SaveBytes(words[2], AvatarFile(4, 2, 16))) return "cannot write " + words[2];
        out << words[2] << ": avatar of 4 x 2 cells of 16 x 16\n";
        return "";
    }
    if ((words.size() == 3 || words.size() == 4) && words[1] == "movie") {
        long milliseconds = 250;
        if (words.size() == 4) {
            char* end = nullptr;
            // A word without "ms=" leaves end null and gets the usage text. "ms=" alone gives 0
            // and falls below 40, "ms=250x" stops at the x, and a number too large for strtol
            // comes back beyond 10000.
            milliseconds = words[3].compare(0, 3, "ms=") == 0 ? std::strtol(words[3].c_str() + 3, &end, 10) : 0;
            if (!end || *end != '\0' || milliseconds < 40 || milliseconds > 10000) return usage;
        }
        if (!SaveBytes(words[2], SoundMovieFile(32, 24, uint32_t(milliseconds)))) return "cannot write " + words[2];
        out << words[2] << ": movie of 32 x 24 and " << milliseconds << " ms with PCM sound\n";
        return "";
    }
    return usage;
}
