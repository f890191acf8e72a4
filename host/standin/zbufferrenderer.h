// The stand-in's renderer: the scene's render meshes through a pinhole camera into a z-buffer,
// flat Lambert shading, black background with alpha 0 and covered pixels at full alpha, progress
// after every line. The production renderer is lit by the scene's lights; the draft renderer is
// the same with lights off (every face its diffuse colour). The bitmap rendered into carries a
// render information record (a perspective frame without fields at the frame's time) for the
// filters that run after the render. It renders at the bitmap's size with the pixel aspect of the
// interface's render settings.
//
// Its parameter page ("Z-Buffer Renderer") has one check box, 1001 "Scene Lights": whether the
// renderer shades by the scene's lights; applying the page sets it, discarding puts the renderer's
// value back. Its progress page ("Z-Buffer Rendering") only shows what it renders.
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
    RendParamDlg* CreateRendererParamDialog(IRendParams* params, BOOL progress = FALSE) override;
    bool IsOpen() const { return scene != nullptr; }
    bool Lit() const { return lit; }
    void SetLit(bool on) { lit = on; }

private:
    bool lit;
    INode* scene = nullptr;
    INode* viewNode = nullptr;
};
