// The scene builder: the top-level render objects (one panorama render per frame), rendered in the
// order added until the first fails. Making one makes its factory the module-wide factory.
#pragma once

#include <memory>
#include <vector>

#include "gvrpnamednode.h"

class GvRpObjectFactory;

class GvRpSceneBuilder {
public:
    // Throws the text "SceneBuilder was not constructed correctly!" for a null factory.
    explicit GvRpSceneBuilder(GvRpObjectFactory* factory);
    virtual ~GvRpSceneBuilder();

    // Appends the object, even a null one: a failed create is a failed render.
    void Add(std::unique_ptr<GvRpNamedNode> object);
    // False for an empty list, a missing object or the first object that fails to render.
    bool RenderAll();
    const std::vector<std::unique_ptr<GvRpNamedNode>>& Objects() const { return objects; }

private:
    std::vector<std::unique_ptr<GvRpNamedNode>> objects;
};
