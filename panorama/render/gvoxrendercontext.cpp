/*
 * Hands the position, orientation and field of view to the generic context, which takes over both
 * triples, and keeps the frame's own data beside them.
 */
#include "gvoxrendercontext.h"

#include <utility>

GvOxRenderContext::GvOxRenderContext(std::unique_ptr<GvRpTriple> position, std::unique_ptr<GvRpTriple> orientation,
                                     double fieldOfView, int32_t time, const char* name, const char* secondName,
                                     GvOxRenderJob* job)
    : GvRpRenderContext(std::move(position), std::move(orientation), fieldOfView), time(time), job(job), name(name),
      secondName(secondName) {}
