// The star database reader on arbitrary bytes: it loads exactly the files of the length their
// count gives, and every star it keeps can be drawn.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "stardatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<StarRecord> stars;
    const StarDatabaseResult result = ReadStarDatabase(data, size, stars);
    const uint64_t count =
        size >= 4 ? (data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint64_t>(data[3]) << 24) : 0;
    const bool whole = count > 0 && size == 4 + StarRecordBytes * count;
    if ((result == StarDatabaseResult::Loaded) != whole || stars.size() > count) {
        std::abort();
    }
    for (const StarRecord& star : stars) {
        if (!std::isfinite(star.x) || !std::isfinite(star.y) || !std::isfinite(star.z) || !(star.magnitude >= 0.0f) ||
            star.magnitude > 10.0f) {
            std::abort();
        }
    }
    return 0;
}
