// The render object factory: every render object is made through it, so that another factory
// exchanges the host-bound classes for others. Creates give null when memory runs out or a part
// they need is null; objects are deleted by their owners through their virtual destructors, so
// the factory has no delete operations. The operations of the table that this system never uses
// are left out; the used ones keep their table order. The scene builder makes its factory the
// module-wide one; the factory clears that pointer when it dies.
#pragma once

#include <cstdint>
#include <memory>

#include "gvoxrendercontext.h"
#include "gvrpmatrix4.h"
#include "gvrpnamednode.h"
#include "gvrptriple.h"

class GvRpObjectFactory {
public:
    virtual ~GvRpObjectFactory();

    // The module-wide factory, or null when there is none.
    static GvRpObjectFactory* Current();
    static void MakeCurrent(GvRpObjectFactory* factory);

    virtual std::unique_ptr<GvOxRenderContext> CopyRenderContext(const GvOxRenderContext* context);
    virtual std::unique_ptr<GvRpTriple> CopyTriple(const GvRpTriple* triple);
    virtual std::unique_ptr<GvRpTriple> CreateTriple(double x, double y, double z);
    virtual std::unique_ptr<GvRpTriple> CreateZeroTriple();
    virtual std::unique_ptr<GvRpMatrix4> CreateMatrix();
    // Does nothing here; a factory that keeps the texts overrides it.
    virtual void TracePrint(const char* text);
    // The triples are copied; the job is borrowed.
    virtual std::unique_ptr<GvOxRenderContext> CreateRenderContext(const GvRpTriple* position,
                                                                   const GvRpTriple* orientation, double fieldOfView,
                                                                   int32_t time, const char* name,
                                                                   const char* secondName, GvOxRenderJob* job);
    // A panorama render of one frame (a GvOxPan); the job is borrowed.
    virtual std::unique_ptr<GvRpNamedNode> CreatePanoramaRender(const char* name, int32_t width, int32_t height,
                                                                double fieldOfView, int32_t jpeg, int32_t quality,
                                                                GvOxRenderJob* job);

private:
    static GvRpObjectFactory* current;
};
