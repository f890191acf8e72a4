/*
 * Renders a scene into a bitmap, row by row. Open stores the scene root and view node, RenderFrame
 * aims a camera from that node, hands lit triangles to a rasteriser and writes out the rows it
 * fills, and Close drops both nodes. RenderFrame returns 0 unless Open has succeeded first.
 */
#include "zbufferrenderer.h"

#include <algorithm>
#include <vector>

#include "bitmap.h"
#include "bitmapstorage.h"
#include "inode.h"
#include "interface.h"
#include "pinholecamera.h"
#include "scanlinerasteriser.h"
#include "scenelights.h"
#include "scenetriangles.h"

namespace {

// Clamps before scaling, so overbright colours saturate instead of wrapping; 0.5 becomes 32767.5 +
// 0.5 = 32768.
uint16_t Channel(float value) {
    return static_cast<uint16_t>(std::clamp(value, 0.0f, 1.0f) * 65535.0f + 0.5f);
}

}  // namespace

int ZBufferRenderer::Open(INode* root, INode* node) {
    if (!root || !node) return 0;
    scene = root;
    viewNode = node;
    return 1;
}

void ZBufferRenderer::Close() {
    scene = nullptr;
    viewNode = nullptr;
}

int ZBufferRenderer::RenderFrame(TimeValue t, Bitmap* toBitmap, RendProgressCallback* progress, float) {
    if (!scene || !toBitmap) return 0;
    PinholeCamera camera;
    Interface* ip = GetCOREInterface();
    const float pixelAspect = ip ? ip->GetRenderSettings().pixelAspect : 1.0f;
    if (!camera.Aim(viewNode, t, toBitmap->Width(), toBitmap->Height(), pixelAspect)) return 0;
    if (progress) progress->SetTitle("Rendering");
    // What the filters that run after the render read of it: a perspective frame without fields.
    RenderInfo info;
    info.renderTime[0] = info.renderTime[1] = t;
    toBitmap->Storage()->SetRenderInfo(&info);
    SceneLights lights(scene, t, camera.Eye(), lit);
    ScanlineRasteriser rasteriser(camera);
    AddSceneTriangles(scene, t, lights, rasteriser);
    std::vector<BMM_Color_64> row(static_cast<size_t>(camera.Width()));
    int height = camera.Height();
    bool done = rasteriser.Fill([&](int y, const std::vector<Color>& colours, const std::vector<uint8_t>& covered) {
        for (size_t x = 0; x < row.size(); ++x) {
            // Covered pixels get full alpha; the others are zero in all channels, which also
            // clears what the previous row left in the reused buffer.
            row[x] = covered[x]
                         ? BMM_Color_64{Channel(colours[x].r), Channel(colours[x].g), Channel(colours[x].b), 0xFFFF}
                         : BMM_Color_64{};
        }
        toBitmap->PutPixels(0, y, camera.Width(), row.data());
        // A 0 from the progress callback makes Fill's callback return false, which is how a render
        // is cancelled.
        return !progress || progress->Progress(y + 1, height) != 0;
    });
    return done ? 1 : 0;
}
