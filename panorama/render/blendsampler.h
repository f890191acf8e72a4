// The seam's sampler: a bilinear sample of the face, written into a pixel no face has painted or
// blended by the sample's alpha over what an earlier face left.
#pragma once

#include "blendrow.h"
#include "pixelsampler.h"

class BlendSampler : public PixelSampler {
public:
    using PixelSampler::PixelSampler;
    void Apply() override;
    void ApplyRow(int32_t count, int32_t du, int32_t dv) override;
    void ApplyTile(const TileRow (&rows)[16]) override;
    void ApplyPoints(int32_t count, const int32_t* pointU, const int32_t* pointV, const bool* seen) override;

private:
    FacePixels Face() const;
};
