// The interface's renderers, render settings and map paths.
#include "interface.h"
#include "interfacestate.h"

Renderer* Interface::GetProductionRenderer() {
    return state->productionRenderer.get();
}

Renderer* Interface::GetDraftRenderer() {
    return state->draftRenderer.get();
}

Renderer* Interface::GetCurrentRenderer() {
    return state->renderSettings.useDraft ? GetDraftRenderer() : GetProductionRenderer();
}

int Interface::OpenCurrentRenderer(INode* camera) {
    // One renderer is open at a time, so the earlier one is closed first; the new one is recorded
    // only once its Open has succeeded.
    CloseCurrentRenderer();
    Renderer* renderer = GetCurrentRenderer();
    if (!renderer || !renderer->Open(state->root, camera)) return 0;
    // Kept instead of being looked up again, so a change of useDraft in between still renders
    // with, and closes, the renderer that was opened.
    state->openRenderer = renderer;
    return 1;
}

void Interface::CloseCurrentRenderer() {
    if (!state->openRenderer) return;
    state->openRenderer->Close();
    state->openRenderer = nullptr;
}

int Interface::RenderFrame(TimeValue t, Bitmap* bitmap, RendProgressCallback* progress, float frameDuration) {
    return state->openRenderer ? state->openRenderer->RenderFrame(t, bitmap, progress, frameDuration) : 0;
}

RenderSettings Interface::GetRenderSettings() const {
    return state->renderSettings;
}

void Interface::SetRenderSettings(const RenderSettings& settings) {
    state->renderSettings = settings;
}

int Interface::MapPathCount() {
    return static_cast<int>(state->mapPaths.size());
}

const TCHAR* Interface::MapPathAt(int i) {
    // The pointer belongs to the stored string, so it lasts only as long as that path is
    // unchanged; an index out of range gives null.
    return i >= 0 && i < MapPathCount() ? state->mapPaths[static_cast<size_t>(i)].c_str() : nullptr;
}
