// Where and how to look: a position, orientation angles and a field of view.
#pragma once

#include <memory>

#include "gvrpobject.h"
#include "gvrptriple.h"

class GvRpRenderContext : public GvRpObject {
public:
    // Both triples are owned and never null.
    GvRpRenderContext(std::unique_ptr<GvRpTriple> position, std::unique_ptr<GvRpTriple> orientation,
                      double fieldOfView);

    const GvRpTriple& Position() const { return *position; }
    const GvRpTriple& Orientation() const { return *orientation; }
    double FieldOfView() const { return fieldOfView; }

private:
    std::unique_ptr<GvRpTriple> position;
    std::unique_ptr<GvRpTriple> orientation;
    double fieldOfView;
};
