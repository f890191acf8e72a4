/*
 * Makes the render objects and keeps the module-wide pointer to the factory in use. Copies and
 * compound creates go through the virtual create methods, so overriding CreateTriple also changes
 * CreateZeroTriple, CopyTriple and the triples inside a render context. Results are handed over as
 * owning pointers, empty on failure.
 */
#include "gvrpobjectfactory.h"

#include <new>
#include <utility>

#include "gvoxpan.h"

GvRpObjectFactory* GvRpObjectFactory::current = nullptr;

GvRpObjectFactory::~GvRpObjectFactory() {
    // A factory that has since been replaced must not clear its successor's pointer.
    if (current == this) current = nullptr;
}

GvRpObjectFactory* GvRpObjectFactory::Current() {
    return current;
}

void GvRpObjectFactory::MakeCurrent(GvRpObjectFactory* factory) {
    // Ownership stays with the caller, and the previous factory is not deleted.
    current = factory;
}

std::unique_ptr<GvOxRenderContext> GvRpObjectFactory::CopyRenderContext(const GvOxRenderContext* context) {
    if (context == nullptr) return nullptr;
    // The new context gets its own triples, because CreateRenderContext copies them, but shares
    // the job pointer with the original.
    return CreateRenderContext(&context->Position(), &context->Orientation(), context->FieldOfView(), context->time,
                               context->name.Text(), context->secondName.Text(), context->job);
}

std::unique_ptr<GvRpTriple> GvRpObjectFactory::CopyTriple(const GvRpTriple* triple) {
    if (triple == nullptr) return nullptr;
    return CreateTriple(triple->x, triple->y, triple->z);
}

std::unique_ptr<GvRpTriple> GvRpObjectFactory::CreateTriple(double x, double y, double z) {
    // When memory runs out, this form of new gives null instead of throwing, which callers see as
    // an empty pointer.
    return std::unique_ptr<GvRpTriple>(new (std::nothrow) GvRpTriple(x, y, z));
}

std::unique_ptr<GvRpTriple> GvRpObjectFactory::CreateZeroTriple() {
    return CreateTriple(0.0, 0.0, 0.0);
}

std::unique_ptr<GvRpMatrix4> GvRpObjectFactory::CreateMatrix() {
    return std::unique_ptr<GvRpMatrix4>(new (std::nothrow) GvRpMatrix4());
}

void GvRpObjectFactory::TracePrint(const char*) {}

std::unique_ptr<GvOxRenderContext> GvRpObjectFactory::CreateRenderContext(const GvRpTriple* position,
                                                                          const GvRpTriple* orientation,
                                                                          double fieldOfView, int32_t time,
                                                                          const char* name, const char* secondName,
                                                                          GvOxRenderJob* job) {
    std::unique_ptr<GvRpTriple> ownPosition = CopyTriple(position);
    std::unique_ptr<GvRpTriple> ownOrientation = CopyTriple(orientation);
    // A context needs both triples, since its accessors dereference them unchecked. If only one
    // copy succeeded, its owning pointer frees it here.
    if (!ownPosition || !ownOrientation) return nullptr;
    return std::unique_ptr<GvOxRenderContext>(new (std::nothrow) GvOxRenderContext(
        std::move(ownPosition), std::move(ownOrientation), fieldOfView, time, name, secondName, job));
}

std::unique_ptr<GvRpNamedNode> GvRpObjectFactory::CreatePanoramaRender(const char* name, int32_t width, int32_t height,
                                                                       double fieldOfView, int32_t jpeg,
                                                                       int32_t quality, GvOxRenderJob* job) {
    return std::unique_ptr<GvRpNamedNode>(new (std::nothrow)
                                              GvOxPan(name, width, height, fieldOfView, jpeg, quality, job));
}
