/*
 * Remaps one face into the panorama through a sampler built for the pair, silently skipping views
 * without pixels and oversized faces.
 */
#include "tileremapper.h"

#include "blendsampler.h"
#include "perspectiveview.h"
#include "sphericalview.h"

void TileRemapper(SphericalView* target, PerspectiveView* source) {
    if (target == nullptr || source == nullptr || !target->HasPixels() || !source->HasPixels()) return;
    if (source->width > MaxSourceExtent || source->height > MaxSourceExtent) return;
    BlendSampler sampler(target, source);
    source->RemapInto(*target, sampler);
}
