// The stand-in's renderer: the scene's render meshes through a pinhole camera into a z-buffer,
// flat Lambert shading, black background with alpha 0 and covered pixels at full alpha, progress
// after every line. The production renderer is lit by the scene's lights; the draft renderer is
// the same with lights off (every face its diffuse colour). The bitmap rendered into carries a
// render information record (a perspective frame without fields at the frame's time) for the
// filters that run after the render.
#pragma once

#include "hostapi.h"
#include "renderer.h"

class HOST_API ZBufferRenderer : public Renderer {
public:
    explicit ZBufferRenderer(bool lit) : lit(lit) {}

    int Open(INode* scene, INode* viewNode) override;
    int RenderFrame(TimeValue t, Bitmap* toBitmap, RendProgressCallback* progress = nullptr,
                    float frameDuration = 1.0f) override;
    void Close() override;
    bool IsOpen() const { return scene != nullptr; }

private:
    bool lit;
    INode* scene = nullptr;
    INode* viewNode = nullptr;
};
