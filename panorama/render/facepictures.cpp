/*
 * Serves six packed bitmaps as the faces of a cube and frees them when it is destroyed. FaceSize
 * checks the format and the common side of all six; RenderFace then copies the picture chosen by
 * the view's face index. RenderFace compares only the sizes again, so it relies on FaceSize having
 * accepted the pixel format.
 */
#include "facepictures.h"

#include <cstdlib>

#include "DibLayout.h"
#include "GlobalBlock.h"
#include "cubefaceview.h"

namespace {

// In the order of CubeFaceView::Face, since the face number is the index.
const char* const faceNames[6] = {"front", "right", "back", "left", "top", "bottom"};

const BITMAPINFOHEADER* HeaderOf(HGLOBAL picture) {
    return static_cast<const BITMAPINFOHEADER*>(LockBlock(picture));
}

}  // namespace

FacePictures::FacePictures(const std::array<HGLOBAL, 6>& pictures) : pictures(pictures) {}

FacePictures::~FacePictures() {
    for (HGLOBAL picture : pictures)
        if (picture != nullptr) FreeBlock(picture);
}

int32_t FacePictures::FaceSize(std::string& error) const {
    int32_t size = 0;
    for (int face = 0; face < 6; ++face) {
        const BITMAPINFOHEADER* header = HeaderOf(pictures[face]);
        const std::string name = std::string("the ") + faceNames[face] + " face";
        if (header == nullptr || !IsPlainDib(*header) || (header->biBitCount != 24 && header->biBitCount != 32)) {
            error = name + " is not a 24- or 32-bit picture";
            return 0;
        }
        // The height counts without its sign, because a negative height only marks a bitmap stored
        // top row first.
        if (int64_t(header->biWidth) != int64_t(AbsHeight(*header))) {
            error = name + " is not square";
            return 0;
        }
        if (face > 0 && header->biWidth != size) {
            error = name + " differs in size from the front face";
            return 0;
        }
        size = header->biWidth;
    }
    return size;
}

bool FacePictures::RenderFace(CubeFaceView& face) {
    if (face.face < 0 || face.face > 5) return false;
    const BITMAPINFOHEADER* header = HeaderOf(pictures[face.face]);
    if (header == nullptr || header->biWidth != face.width || int64_t(AbsHeight(*header)) != face.height) return false;
    // A colour table may follow the 40-byte header even at these depths, so its size is added.
    const uint8_t* rows = reinterpret_cast<const uint8_t*>(header) + 40 + ColourTableBytes(*header);
    const uint64_t stride = PaddedRowBytes(*header);
    const int bytesPerPixel = header->biBitCount / 8;
    const bool bottomUp = header->biHeight > 0;
    for (int32_t y = 0; y < face.height; ++y) {
        // A positive height means the bottom row is stored first: at height 512, row 0 is read
        // from stored row 511.
        const uint8_t* in = rows + uint64_t(bottomUp ? face.height - 1 - y : y) * stride;
        uint32_t* out = face.Row(y);
        for (int32_t x = 0; x < face.width; ++x, in += bytesPerPixel)
            out[x] = 0xFF000000u | uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16;
    }
    return true;
}
