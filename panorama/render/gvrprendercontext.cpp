/*
 * Takes over both triples; the accessors dereference them unchecked, so callers must pass non-null
 * ones.
 */
#include "gvrprendercontext.h"

#include <utility>

GvRpRenderContext::GvRpRenderContext(std::unique_ptr<GvRpTriple> position, std::unique_ptr<GvRpTriple> orientation,
                                     double fieldOfView)
    : position(std::move(position)), orientation(std::move(orientation)), fieldOfView(fieldOfView) {}
