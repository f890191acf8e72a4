// The host's BMP reader on arbitrary bytes: it refuses or decodes, and what it decodes
// encodes and decodes again to the same size.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bmpfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BmpImage image;
    std::string error;
    if (!DecodeBmp(data, size, image, error)) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
        std::abort();
    }
    const std::vector<uint8_t> again = EncodeBmp(image);
    BmpImage back;
    if (!DecodeBmp(again.data(), again.size(), back, error) || back.width != image.width ||
        back.height != image.height) {
        std::abort();
    }
    return 0;
}
