/*
 * Loads a whole picture file into memory and turns it into one packed bitmap block. The detected
 * type, not the file name, picks the path: JPEG data is decoded straight into a new block, and
 * anything else must parse as a BMP, whose parts are then copied one behind the other. Each
 * failure returns null with the path and a reason in error.
 */
#include "picturefile.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "GlobalBlock.h"
#include "ImageType.h"
#include "JpegCodec.h"
#include "PanoramaImage.h"
#include "tchar.h"

namespace {

// Through the platform's C library, so that the name goes through the path mapping.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* file = _tfopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    uint8_t piece[65536];
    size_t read;
    while ((read = std::fread(piece, 1, sizeof piece, file)) > 0) bytes.insert(bytes.end(), piece, piece + read);
    // fread returns 0 both at the end of the file and on an error, so the stream must be asked
    // before it is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

}  // namespace

HGLOBAL ReadPictureFile(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        error = "cannot read " + path;
        return nullptr;
    }
    const char* text = nullptr;
    if (DetectImageType(bytes.data(), bytes.size()) == ImageTypeJpeg) {
        HGLOBAL block = DecodeJpegToNewDib(bytes.data(), DWORD(bytes.size()), 24, 0, &text);
        if (block == nullptr) error = path + ": " + text;
        return block;
    }
    DibView view;
    if (!ReadBmpFile(bytes.data(), bytes.size(), &view, &text)) {
        error = path + ": " + text;
        return nullptr;
    }
    // The parts lie without gaps, the colour table at offset 40 and the pixels right after it: no
    // colours and 600 bytes of pixels make a block of 640.
    HGLOBAL block = AllocFixedBlock(size_t(40 + view.colourBytes + view.pixelBytes));
    auto* out = static_cast<uint8_t*>(LockBlock(block));
    if (out == nullptr) {
        error = path + ": Insufficient Memory";
        return nullptr;
    }
    std::memcpy(out, &view.header, 40);
    std::memcpy(out + 40, view.colours, size_t(view.colourBytes));
    std::memcpy(out + 40 + view.colourBytes, view.pixels, size_t(view.pixelBytes));
    return block;
}
