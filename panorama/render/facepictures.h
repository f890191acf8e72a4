// Six pictures as the faces of a cube: a face source that copies packed 24- or 32-bit bitmaps
// into the faces, opaque.
#pragma once

#include <array>
#include <string>

#include <windows.h>

#include "facesource.h"

class FacePictures : public FaceSource {
public:
    // Takes the six packed bitmaps, by face number (front, right, back, left, top, bottom).
    explicit FacePictures(const std::array<HGLOBAL, 6>& pictures);
    ~FacePictures() override;
    FacePictures(const FacePictures&) = delete;
    FacePictures& operator=(const FacePictures&) = delete;

    // The side of the faces; 0 with the reason when the pictures are not square 24- or 32-bit
    // pictures of one size.
    int32_t FaceSize(std::string& error) const;
    bool RenderFace(CubeFaceView& face) override;

private:
    std::array<HGLOBAL, 6> pictures;
};
