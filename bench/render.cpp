// The z-buffer renderer on one thread at 1024x768: the demonstration's third straight stair
// (every part on) and a rippled sheet of 1,000,000 triangles filling the view, in triangles and
// filled pixels per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bitmapmanager.h"
#include "box3.h"
#include "cameraobject.h"
#include "classregistry.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "moduleloader.h"
#include "simpleobject.h"
#include "straightstair.h"
#include "zbufferrenderer.h"

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;

INode* CameraAt(IObjParam* ip, const Point3& eye) {
    auto* camera = new CameraObject();
    camera->SetFOV(0, 1.0f);
    INode* node = ip->CreateObjectNode(camera);
    node->SetNodeTransform(0, TransMatrix(eye));
    return node;
}

// A stair of every part, tilted towards a camera that sees all of it.
INode* StairScene(IObjParam* ip) {
    auto* stair = new StraightStair;
    stair->pblock->SetValue(PB_LENGTH, 0, 90.0f);
    for (int p : {PB_GENSTRINGERS, PB_GENINSIDERAIL, PB_GENOUTSIDERAIL, PB_GENMAPPING})
        stair->pblock->SetValue(p, 0, 1);
    INode* node = ip->CreateObjectNode(stair);
    node->SetNodeTransform(0, RotateXMatrix(-0.6f));
    int needDelete = 0;
    Mesh* mesh = stair->GetRenderMesh(0, node, needDelete);
    Box3 box;
    for (const Point3& p : mesh->verts) box += p * node->GetObjectTransform(0);
    if (needDelete) delete mesh;
    Point3 size = box.pmax - box.pmin;
    return CameraAt(ip, (box.pmin + box.pmax) * 0.5f + Point3(0, 0, 0.5f * size.z + 1.2f * std::max(size.x, size.y)));
}

// A sheet of 500 x 1000 cells, two triangles each, rippled so that faces overlap in depth.
INode* MillionScene(IObjParam* ip) {
    TriObject* sheet = CreateNewTriObject();
    Mesh& mesh = sheet->mesh;
    constexpr int Columns = 1000;
    constexpr int Rows = 500;
    mesh.setNumVerts((Columns + 1) * (Rows + 1));
    for (int r = 0; r <= Rows; ++r)
        for (int c = 0; c <= Columns; ++c)
            mesh.setVert(r * (Columns + 1) + c, c * 0.2f - 100.0f, r * 0.3f - 75.0f,
                         4.0f * std::sin(c * 0.05f) * std::cos(r * 0.07f));
    mesh.setNumFaces(2 * Columns * Rows);
    int f = 0;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            uint32_t a = r * (Columns + 1) + c;
            uint32_t b = a + Columns + 1;
            mesh.faces[f++].setVerts(a, a + 1, b + 1);
            mesh.faces[f++].setVerts(a, b + 1, b);
        }
    ip->CreateObjectNode(sheet);
    return CameraAt(ip, Point3(0, 0, 170));
}

void Render(benchmark::State& state, INode* (*scene)(IObjParam*)) {
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    if (!loader.Load(std::string(MODULE_DIR) + "/pixstore.so", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    IObjParam* ip = GetCOREInterface();
    standin::ResetScene(ip);
    INode* camera = scene(ip);
    BitmapManager manager;
    manager.SetClassRegistry(&registry);
    BitmapInfo info;
    info.SetWidth(Width);
    info.SetHeight(Height);
    info.SetType(BMM_TRUE_64);
    info.SetFlags(BMM_FLAG_ALPHA);
    Bitmap* bitmap = manager.Create(&info);
    ZBufferRenderer renderer(true);
    renderer.Open(ip->RootNode(), camera);
    for (auto _ : state) benchmark::DoNotOptimize(renderer.RenderFrame(0, bitmap));
    renderer.Close();

    int triangles = 0;
    for (INode* node : ip->AllNodes()) {
        auto* geom = dynamic_cast<GeomObject*>(node->EvalWorldState(0).obj);
        int needDelete = 0;
        Mesh* mesh = geom ? geom->GetRenderMesh(0, node, needDelete) : nullptr;
        if (mesh) triangles += mesh->getNumFaces();
        if (needDelete) delete mesh;
    }
    std::vector<BMM_Color_64> line(Width);
    int filled = 0;
    for (int y = 0; y < Height; ++y) {
        bitmap->GetPixels(0, y, Width, line.data());
        for (const BMM_Color_64& p : line) filled += p.a != 0;
    }
    state.counters["triangles"] = benchmark::Counter(triangles, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["filled_pixels"] = benchmark::Counter(filled, benchmark::Counter::kIsIterationInvariantRate);
    bitmap->DeleteThis();
    standin::ResetScene(ip);
}

}  // namespace

BENCHMARK_CAPTURE(Render, stairs, StairScene)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Render, million_triangles, MillionScene)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
