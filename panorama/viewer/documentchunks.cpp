/*
 * Reads the hot spot, embedded file and note chunks of a document into the engine and viewer. Each
 * reader tells apart a chunk with no data, a refused one and one that was read. Hot spots and
 * embedded files are first parsed in full into local lists through ChunkReader, and only then do
 * they replace what the engine holds, so a refused chunk changes nothing. Embedded files then pass
 * a name test and, for kinds the viewer does not play itself, a question to the user before they
 * are written to the temporary folder.
 */
#include "documentchunks.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include <tchar.h>
#include <windows.h>

#include "ByteOrder.h"
#include "glidera.h"
#include "viewangles.h"

namespace {

constexpr const char* embeddedQuestion =
    "This file contains embedded files which could be infected with viruses or contain other harmful "
    "properties.\nWould you like to enable them anyway?";

// Copying the bits gives the float without reading through a pointer that may be unaligned.
float ReadF32(const uint8_t* at) {
    const uint32_t bits = ReadU32(at);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// A chunk read from its start; every read checks what is left.
class ChunkReader {
public:
    ChunkReader(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
    size_t Left() const { return size_t(end_ - at_); }
    // A failed skip does not move the position, so at_ never passes end_.
    bool Skip(size_t count) {
        if (Left() < count) return false;
        at_ += count;
        return true;
    }
    // Taking 0 bytes gives a non-null pointer even at the end, so an outline without points or a
    // file of length 0 does not look like a failure.
    const uint8_t* Take(size_t count) {
        const uint8_t* taken = at_;
        return Skip(count) ? taken : nullptr;
    }
    // A zero-terminated text, without its zero; false when the zero is missing.
    bool Text(std::string& text) {
        const void* zero = std::memchr(at_, 0, Left());
        if (!zero) return false;
        text.assign(reinterpret_cast<const char*>(at_), static_cast<const uint8_t*>(zero) - at_);
        at_ = static_cast<const uint8_t*>(zero) + 1;
        return true;
    }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};

// One hot spot as read, kept apart from the engine's records until the whole chunk has been
// parsed.
struct Outline {
    int32_t streamFrame = 0, id = 0;
    std::vector<HotSpotRecord::Point> points;
    std::string action;
};

bool ReadRectangles(ChunkReader& chunk, std::vector<Outline>& outlines) {
    // The caller has made sure that this first byte exists, so Take cannot give null here. It is
    // both the mark of this layout and the count, 1 to 255.
    const uint8_t count = *chunk.Take(1);
    for (int i = 0; i < count; ++i) {
        const uint8_t* corners = chunk.Take(16);
        Outline outline;
        if (!corners || !chunk.Text(outline.action)) return false;
        double pan1 = ReadF32(corners), tilt1 = ReadF32(corners + 4);
        double pan2 = ReadF32(corners + 8), tilt2 = ReadF32(corners + 12);
        // The record refuses values that are not finite; they must not reach the wrap.
        if (AllFinite({pan1, pan2})) {
            pan1 = WrapAngle(pan1);
            pan2 = WrapAngle(pan2);
            // Edges such as 170 and -170 lie 340 apart although the rectangle between them is 20
            // wide across the seam. Wrapping both the other way brings them back onto one
            // continuous range.
            if (std::abs(pan1 - pan2) > 180) {
                pan1 = WrapAngleUp(pan1);
                pan2 = WrapAngleUp(pan2);
            }
        }
        outline.id = i;
        // The corners go round the rectangle in order, so that the outline does not cross itself.
        outline.points = {{pan1, tilt1}, {pan2, tilt1}, {pan2, tilt2}, {pan1, tilt2}};
        outlines.push_back(std::move(outline));
    }
    return true;
}

bool ReadOutlines(ChunkReader& chunk, std::vector<Outline>& outlines) {
    // The zero byte that marks this layout, a 32-bit value that must be 0, and the 32-bit count.
    const uint8_t* head = chunk.Take(9);
    if (!head || ReadU32(head + 1) != 0) return false;
    const uint32_t count = ReadU32(head + 5);
    // Each entry takes at least 6 bytes: refuse a count the chunk cannot hold before making room.
    if (count > chunk.Left() / 6) return false;
    outlines.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* fields = chunk.Take(5);
        if (!fields) return false;
        Outline outline;
        outline.streamFrame = ReadI16(fields);
        outline.id = ReadI16(fields + 2);
        const uint8_t pointCount = fields[4];
        const uint8_t* points = chunk.Take(size_t(pointCount) * 8);
        if (!points || !chunk.Text(outline.action)) return false;
        for (int p = 0; p < pointCount; ++p)
            outline.points.emplace_back(ReadF32(points + 8 * p), ReadF32(points + 8 * p + 4));
        // A repeated first point only closes the outline: a square given as 5 points is kept as 4.
        // A single point stays.
        if (outline.points.size() > 1 && outline.points.back() == outline.points.front()) outline.points.pop_back();
        outlines.push_back(std::move(outline));
    }
    return true;
}

bool EndsWith(const std::string& text, const char* end) {
    const size_t length = std::strlen(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

struct EmbeddedFile {
    std::string name;
    // Points into the chunk, which must stay in memory until the file has been written.
    const uint8_t* data;
    uint32_t length;
};

// The whole list, or false when a name or a length runs past the chunk.
bool ListEmbeddedFiles(ChunkReader chunk, std::vector<EmbeddedFile>& files) {
    while (chunk.Left() > 0) {
        EmbeddedFile file{};
        if (!chunk.Text(file.name)) return false;
        // An empty name ends the list, and whatever follows it is ignored.
        if (file.name.empty()) break;
        const uint8_t* length = chunk.Take(4);
        if (!length) return false;
        file.length = ReadU32(length);
        file.data = chunk.Take(file.length);
        if (!file.data) return false;
        files.push_back(std::move(file));
    }
    return true;
}

}  // namespace

// The endings are compared in lower case only, so A.WAV does not match unless the caller lowers
// the name first.
bool IsViewerOwnKind(const std::string& name) {
    for (const char* kind : {".wav", ".mid", ".avi", ".avt", ".dib", ".pan", ".hlv"})
        if (EndsWith(name, kind)) return true;
    return false;
}

bool IsSafeEmbeddedName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name.find("..") != std::string::npos) return false;
    // Control characters are tested first, also because strchr given a zero would find the end of
    // its own list.
    for (unsigned char c : name)
        if (c < 32 || std::strchr("\\/:*?\"<>|", c)) return false;
    // The platform drops trailing dots and spaces, and reserves device names with any extension.
    if (name.back() == '.' || name.back() == ' ') return false;
    // Only the part before the first dot counts, without trailing spaces: nul.txt gives nul, which
    // is refused.
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* device : {"con", "prn", "aux", "nul", "clock$", "conin$", "conout$"})
        if (base == device) return false;
    // com0 to com9 and lpt0 to lpt9 are refused with any extension; com10 has five characters and
    // passes.
    return !(base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) && base[3] >= '0' &&
             base[3] <= '9');
}

int CGlideraEngine::ReadHotspotRects(const uint8_t* data, size_t size) {
    if (!data || size < 1) return ChunkNoData;
    ChunkReader chunk(data, size);
    std::vector<Outline> outlines;
    // The first byte picks the layout: rectangles when it is not zero, free outlines when it is.
    if (!(data[0] != 0 ? ReadRectangles(chunk, outlines) : ReadOutlines(chunk, outlines))) return ChunkRefused;
    // Earlier hot spots are replaced as a whole, and a chunk with no entries leaves none.
    hotSpots_.assign(outlines.size(), HotSpotRecord{});
    for (size_t i = 0; i < outlines.size(); ++i) {
        HotSpotRecord& record = hotSpots_[i];
        // An outline of fewer than 3 points, or of values that are not finite, is never hit.
        record.SetPoints(outlines[i].points);
        record.streamFrame = outlines[i].streamFrame;
        record.id = outlines[i].id;
        SetHotSpotAction(record, outlines[i].action.c_str());
        SetHotSpotEngine(record, this);
        SetHotSpotActive(record, 1);
    }
    return ChunkRead;
}

int CGlideraEngine::ExtractEmbeddedFiles(const uint8_t* data, size_t size) {
    if (!data || size < 1) return ChunkNoData;
    std::vector<EmbeddedFile> files;
    // The whole list is checked before the old folder is deleted, so a refused chunk leaves
    // earlier files in place.
    if (data[0] == 0 || !ListEmbeddedFiles(ChunkReader(data, size), files)) return ChunkRefused;
    tempFolder_.Delete();
    if (!tempFolder_.Create(this)) return ChunkRead;
    // 0 means not asked yet; one answer then holds for the rest of the chunk.
    int answer = 0;
    for (EmbeddedFile& file : files) {
        // Lowering comes before both name tests because IsViewerOwnKind knows lower-case endings
        // only. A.WAV and a.wav become one name, and the later file overwrites the earlier.
        for (char& c : file.name)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (!IsSafeEmbeddedName(file.name)) continue;
        if (!IsViewerOwnKind(file.name)) {
            if (answer == 0)
                answer =
                    MessageBox(drawWindow_, embeddedQuestion, "Glidera", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
            if (answer != IDYES) continue;
        }
        std::FILE* out = _tfopen((tempFolder_.Path() + file.name).c_str(), "wb");
        if (!out) break;
        const bool written = std::fwrite(file.data, 1, file.length, out) == file.length;
        // The file is closed even after a short write, and the result matters because buffered
        // bytes may reach the disk only at the close.
        const bool closed = std::fclose(out) == 0;
        // A failure ends the extraction, but files already written stay and the chunk still counts
        // as read.
        if (!written || !closed) break;
    }
    return ChunkRead;
}

int CGlidera::ReadNotes(const uint8_t* data, size_t size) {
    if (!data || size < 1) return ChunkNoData;
    // The size test has to precede the 32-bit read.
    if (data[0] == 0 || size < 4 || ReadU32(data) != 11) return ChunkRefused;
    // All bytes after the first four are taken, zeros included; a chunk of exactly 4 bytes gives
    // an empty text.
    noteText_.assign(reinterpret_cast<const char*>(data) + 4, size - 4);
    return ChunkRead;
}
