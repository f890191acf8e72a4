// Star database files: a 32-bit little-endian count, then that many 17-byte records (direction x,
// y, z and magnitude as 32-bit floats, then a brightness byte that each render computes afresh),
// nothing else. A file of any other length, or with a count of 0, is damaged.
//
// Stars that cannot be drawn are dropped as they are read: a direction that is not finite or has
// no length, or a magnitude that is not a number. Magnitudes outside 0 (brightest) to 10 (dimmest)
// are clamped to that range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct StarRecord {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float magnitude = 0.0f;
    uint8_t brightness = 0;
};

constexpr size_t StarRecordBytes = 17;

enum class StarDatabaseResult { Loaded, NotFound, Damaged, OutOfMemory };

// The stars of a whole file's bytes.
StarDatabaseResult ReadStarDatabase(const uint8_t* bytes, size_t size,
                                    std::vector<StarRecord>& stars);

// Opens the file by its name, else in each of the map folders in order (a separator is put
// between folder and name where the folder has none), and reads it.
StarDatabaseResult LoadStarDatabase(const std::string& name,
                                    const std::vector<std::string>& mapFolders,
                                    std::vector<StarRecord>& stars);

// The folder and the name with one separator between them.
std::string JoinMapPath(const std::string& folder, const std::string& name);
