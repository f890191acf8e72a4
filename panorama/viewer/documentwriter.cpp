/*
 * Turns option words into the byte layouts of the document chunks and hands them to a chunk
 * container. AddDocumentOption is called once per word and gathers the parsed results in a
 * DocumentParts; carried files are read from disk at that moment, so later steps work from memory.
 * Once the words are in, PutDocumentChunks has one builder per chunk turn the parts into bytes. A
 * builder returns an empty vector when its list is empty, and such a chunk is not written.
 */
#include "documentwriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tchar.h>

#include "ByteOrder.h"
#include "ChunkContainer.h"

namespace {

// A carried file is read whole; larger ones belong beside the panorama, not inside it.
constexpr long largestFile = 64L << 20;
constexpr size_t noteCount = 11;

void PutU32(std::vector<uint8_t>& bytes, uint32_t value) {
    const size_t at = bytes.size();
    bytes.resize(at + 4);
    WriteU32(bytes.data() + at, value);
}

void PutF32(std::vector<uint8_t>& bytes, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bytes, bits);
}

// The zero byte is the only mark of the text's end; no length is stored.
void PutText(std::vector<uint8_t>& bytes, const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

// The whole text must be one finite number within plus or minus 1e6, so "12x" and an empty text
// are refused. The value is set only on success.
bool Angle(const std::string& text, float& value) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(number) || std::fabs(number) > 1e6) return false;
    value = float(number);
    return true;
}

// "A,B" into a point.
bool Point(const std::string& text, std::pair<float, float>& point) {
    const size_t comma = text.find(',');
    return comma != std::string::npos && Angle(text.substr(0, comma), point.first) &&
           Angle(text.substr(comma + 1), point.second);
}

// Returns false for a file that cannot be opened, measured or read to its full size, or is larger
// than largestFile; an empty file is accepted. Once the file is open, every outcome passes the
// fclose below.
bool ReadCarried(const std::string& path, std::vector<uint8_t>& data) {
    std::FILE* file = _tfopen(path.c_str(), "rb");
    if (!file) return false;
    bool read = std::fseek(file, 0, SEEK_END) == 0;
    const long size = read ? std::ftell(file) : -1;
    read = read && size >= 0 && size <= largestFile && std::fseek(file, 0, SEEK_SET) == 0;
    if (read) {
        data.resize(size_t(size));
        read = std::fread(data.data(), 1, data.size(), file) == data.size();
    }
    std::fclose(file);
    return read;
}

}  // namespace

// The keys include the equals sign, so a plain path such as "file.pan" is not taken for an option.
bool IsDocumentOption(const std::string& word) {
    for (const char* key : {"hotspot=", "outline=", "file=", "note="})
        if (word.compare(0, std::strlen(key), key) == 0) return true;
    return false;
}

// Parts change only when the word is accepted, and error is set only when it is refused, so a
// caller can stop at a bad word with the earlier ones intact.
bool AddDocumentOption(const std::string& word, DocumentParts& parts, std::string& error) {
    const size_t equals = word.find('=');
    const std::string key = word.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : word.substr(equals + 1);
    if (key == "hotspot" || key == "outline") {
        const size_t colon = value.find(':');
        // The action starts after the first colon and may itself hold more colons.
        DocumentParts::HotSpot spot{key == "hotspot", {}, colon == std::string::npos ? "" : value.substr(colon + 1)};
        const std::string corners = value.substr(0, colon);
        if (spot.rectangle) {
            // Four numbers: the first two and the last two are the corners.
            size_t second = corners.find(',');
            // The second comma parts the two corners: "10,20,30,40" splits into "10,20" and
            // "30,40". A fifth number stays in the second half, where Angle refuses it.
            if (second != std::string::npos) second = corners.find(',', second + 1);
            std::pair<float, float> first, last;
            if (colon == std::string::npos || second == std::string::npos || !Point(corners.substr(0, second), first) ||
                !Point(corners.substr(second + 1), last)) {
                error = "hotspot=PAN1,TILT1,PAN2,TILT2:ACTION wants four angles and an action";
                return false;
            }
            spot.points = {first, last};
        } else {
            // After the last point slash equals corners.size(), so start ends one past it. A bad
            // point breaks out earlier and leaves start within the text, which the check below
            // takes as failure; a trailing '/' fails this way too, through an empty point.
            size_t start = 0;
            while (start <= corners.size()) {
                const size_t slash = std::min(corners.find('/', start), corners.size());
                std::pair<float, float> point;
                if (!Point(corners.substr(start, slash - start), point)) break;
                spot.points.push_back(point);
                start = slash + 1;
            }
            if (colon == std::string::npos || start <= corners.size() || spot.points.size() < 3 ||
                spot.points.size() > 255) {
                error = "outline=PAN,TILT/PAN,TILT/...:ACTION wants 3 to 255 points and an action";
                return false;
            }
        }
        parts.hotSpots.push_back(std::move(spot));
        return true;
    }
    if (key == "file") {
        DocumentParts::File file;
        const size_t slash = value.find_last_of("\\/");
        file.name = value.substr(slash == std::string::npos ? 0 : slash + 1);
        if (file.name.empty() || !ReadCarried(value, file.data)) {
            error = "cannot read " + value;
            return false;
        }
        // A name that already begins with "~" is kept, so "a.wav" and "~a.wav" are both stored as
        // "~a.wav".
        if (file.name[0] != '~') file.name.insert(0, "~");
        parts.files.push_back(std::move(file));
        return true;
    }
    if (key == "note") {
        if (parts.notes.size() == noteCount) {
            error = "a panorama holds eleven notes";
            return false;
        }
        parts.notes.push_back(value);
        return true;
    }
    error = "no document option: " + word;
    return false;
}

// The first byte tells the two layouts apart: the rectangle form begins with its count, 1 to 255,
// and the outline form with zero. One outline, or more than 255 spots, puts all of them in the
// outline form.
std::vector<uint8_t> HotSpotChunk(const DocumentParts& parts) {
    std::vector<uint8_t> bytes;
    if (parts.hotSpots.empty()) return bytes;
    bool rectangles = parts.hotSpots.size() <= 255;
    for (const auto& spot : parts.hotSpots) rectangles = rectangles && spot.rectangle;
    if (rectangles) {
        bytes.push_back(uint8_t(parts.hotSpots.size()));
        for (const auto& spot : parts.hotSpots) {
            for (const auto& [pan, tilt] : spot.points) PutF32(bytes, pan), PutF32(bytes, tilt);
            PutText(bytes, spot.action);
        }
        return bytes;
    }
    bytes.push_back(0);
    PutU32(bytes, 0);
    PutU32(bytes, uint32_t(parts.hotSpots.size()));
    for (size_t i = 0; i < parts.hotSpots.size(); ++i) {
        const auto& spot = parts.hotSpots[i];
        std::vector<std::pair<float, float>> points = spot.points;
        // Two corners become four points in order around the edge: (10,20) and (30,40) give
        // (10,20), (30,20), (30,40), (10,40). Any other order would cross the sides.
        if (spot.rectangle)
            points = {spot.points[0],
                      {spot.points[1].first, spot.points[0].second},
                      spot.points[1],
                      {spot.points[0].first, spot.points[1].second}};
        // The spot's index goes in low byte first, so 300 is stored as 44, 1. The point count has
        // one byte, which is why an outline is held to 255 points.
        bytes.insert(bytes.end(), {0, 0, uint8_t(i), uint8_t(i >> 8), uint8_t(points.size())});
        for (const auto& [pan, tilt] : points) PutF32(bytes, pan), PutF32(bytes, tilt);
        PutText(bytes, spot.action);
    }
    return bytes;
}

std::vector<uint8_t> FileChunk(const DocumentParts& parts) {
    std::vector<uint8_t> bytes;
    if (parts.files.empty()) return bytes;
    for (const auto& file : parts.files) {
        PutText(bytes, file.name);
        PutU32(bytes, uint32_t(file.data.size()));
        bytes.insert(bytes.end(), file.data.begin(), file.data.end());
    }
    // A zero byte where the next name would start closes the list, as an empty name.
    bytes.push_back(0);
    return bytes;
}

// The count is always eleven: with three notes given, eight empty texts follow them.
std::vector<uint8_t> NoteChunk(const DocumentParts& parts) {
    std::vector<uint8_t> bytes;
    if (parts.notes.empty()) return bytes;
    PutU32(bytes, noteCount);
    for (size_t i = 0; i < noteCount; ++i) PutText(bytes, i < parts.notes.size() ? parts.notes[i] : "");
    return bytes;
}

// All three chunks are built before the container is touched. The first one it does not take in
// full ends the loop, and chunks put before that stay in the container.
bool PutDocumentChunks(ChunkContainer& container, const DocumentParts& parts) {
    const struct {
        const char* tag;
        std::vector<uint8_t> bytes;
    } chunks[] = {{"FILE", FileChunk(parts)}, {"HSPT", HotSpotChunk(parts)}, {"NOTE", NoteChunk(parts)}};
    for (const auto& chunk : chunks)
        if (!chunk.bytes.empty() && container.PutChunk(chunk.tag, chunk.bytes.data(), uint32_t(chunk.bytes.size()),
                                                       ChunkLast) != chunk.bytes.size())
            return false;
    return true;
}
