/*
 * Turns a star file into records in two stages. The loader finds and opens the file, checks its
 * length against the count in its first four bytes, and reads it whole into memory. The byte
 * reader then repeats that check, since it can also be called on its own, decodes each record and
 * keeps those that can be drawn. The caller's list is replaced only when the result is Loaded.
 */
#include "stardatabase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "tchar.h"

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Builds the value from single bytes, so neither the machine's byte order nor alignment matters:
// 01 02 00 00 gives 1 + 2 * 256 = 513.
uint32_t Word(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

float Float(const uint8_t* bytes)
{
    const uint32_t word = Word(bytes);
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

// An infinite magnitude passes, because the clamp in the reader brings it to 0 or 10; a NaN would
// survive that clamp.
bool Drawable(const StarRecord& star)
{
    const bool finite = std::isfinite(star.x) && std::isfinite(star.y) && std::isfinite(star.z);
    return finite && (star.x != 0.0f || star.y != 0.0f || star.z != 0.0f) &&
           !std::isnan(star.magnitude);
}

}  // namespace

StarDatabaseResult ReadStarDatabase(const uint8_t* bytes, size_t size,
                                    std::vector<StarRecord>& stars)
{
    if (size < 4) {
        return StarDatabaseResult::Damaged;
    }
    const uint64_t count = Word(bytes);
    // The product is taken in 64 bits, so even the largest 32-bit count cannot wrap. A count of 2
    // needs exactly 4 + 17 * 2 = 38 bytes.
    if (count == 0 || size != 4 + StarRecordBytes * count) {
        return StarDatabaseResult::Damaged;
    }
    std::vector<StarRecord> read;
    try {
        read.reserve(count);
    } catch (const std::bad_alloc&) {
        return StarDatabaseResult::OutOfMemory;
    }
    // The exact length check above makes the last step land on the end. The 17th byte of a record
    // is passed over and brightness starts at 0.
    for (const uint8_t* record = bytes + 4; record < bytes + size; record += StarRecordBytes) {
        StarRecord star{Float(record), Float(record + 4), Float(record + 8), Float(record + 12), 0};
        if (Drawable(star)) {
            star.magnitude = std::clamp(star.magnitude, 0.0f, 10.0f);
            read.push_back(star);
        }
    }
    stars = std::move(read);
    return StarDatabaseResult::Loaded;
}

std::string JoinMapPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') {
        return folder + name;
    }
    return folder + "\\" + name;
}

StarDatabaseResult LoadStarDatabase(const std::string& name,
                                    const std::vector<std::string>& mapFolders,
                                    std::vector<StarRecord>& stars)
{
    File file(_tfopen(name.c_str(), "rb"));
    for (size_t i = 0; !file && i < mapFolders.size(); ++i) {
        file.reset(_tfopen(JoinMapPath(mapFolders[i], name).c_str(), "rb"));
    }
    if (!file) {
        return StarDatabaseResult::NotFound;
    }
    uint8_t head[4] = {};
    if (std::fread(head, 1, sizeof(head), file.get()) != sizeof(head) ||
        fseeko(file.get(), 0, SEEK_END) != 0) {
        return StarDatabaseResult::Damaged;
    }
    // The length is checked before the records are read, so a count the file cannot hold takes no
    // memory.
    const int64_t size = ftello(file.get());
    const uint64_t count = Word(head);
    // The file goes back to its start because the reader expects the count in front of the
    // records.
    if (count == 0 || size < 0 || static_cast<uint64_t>(size) != 4 + StarRecordBytes * count ||
        fseeko(file.get(), 0, SEEK_SET) != 0) {
        return StarDatabaseResult::Damaged;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return StarDatabaseResult::OutOfMemory;
    }
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return StarDatabaseResult::Damaged;
    }
    return ReadStarDatabase(bytes.data(), bytes.size(), stars);
}
