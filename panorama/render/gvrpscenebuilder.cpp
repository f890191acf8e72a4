/*
 * Owns the list of top-level renders and runs them in order, sending trace texts to whichever
 * factory is module-wide at that moment. The list is kept after a pass.
 */
#include "gvrpscenebuilder.h"

#include <utility>

#include "gvrpobjectfactory.h"

namespace {

void Trace(const char* text) {
    if (GvRpObjectFactory* factory = GvRpObjectFactory::Current()) factory->TracePrint(text);
}

}  // namespace

GvRpSceneBuilder::GvRpSceneBuilder(GvRpObjectFactory* factory) {
    if (factory == nullptr) throw static_cast<const char*>("SceneBuilder was not constructed correctly!");
    // The latest builder's factory replaces the one set by an earlier builder.
    GvRpObjectFactory::MakeCurrent(factory);
}

GvRpSceneBuilder::~GvRpSceneBuilder() {
    while (!objects.empty()) objects.pop_back();
}

void GvRpSceneBuilder::Add(std::unique_ptr<GvRpNamedNode> object) {
    objects.push_back(std::move(object));
}

bool GvRpSceneBuilder::RenderAll() {
    if (objects.empty()) return false;
    for (const std::unique_ptr<GvRpNamedNode>& object : objects) {
        Trace("GvRpSceneBuilder::render(): Rendering object.\n");
        // Objects before the null one have already been rendered by now.
        if (!object) return false;
        if (!object->Render()) {
            Trace("GvRpSceneBuilder::render(): Failed to render object.\n");
            return false;
        }
        Trace("GvRpSceneBuilder::render(): Rendered object.\n");
    }
    return true;
}
