// The z-buffer renderer on one thread at 1024x768: the demonstration's stairs scene (the scene its
// stairs section renders, saved by it into bench/data) through the demonstration's camera, and a
// rippled sheet of 1,000,000 triangles filling the view, in triangles and filled pixels per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bitmapmanager.h"
#include "cameraobject.h"
#include "classregistry.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "moduleloader.h"
#include "scenefile.h"
#include "simpleobject.h"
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

// A transform at eye whose local -Z points at target, its +Y as near world +Z as it can be.
Matrix3 LookAt(const Point3& eye, const Point3& target) {
    Point3 back = Normalize(eye - target);
    Point3 right = Normalize(CrossProd(Point3(0, 0, 1), back));
    return Matrix3(right, CrossProd(back, right), back, eye);
}

// The demonstration's stairs, loaded with the stairs module's classes, seen as it sees them.
INode* StairScene(IObjParam* ip, ClassRegistry& registry, ModuleLoader& loader, std::string& error) {
    if (!loader.Load(std::string(MODULE_DIR) + "/stairs.so", error)) return nullptr;
    standin::SetClassLookup(ip, [&registry](SClass_ID s, Class_ID c) -> PluginClassDescriptor* {
        const RegisteredClass* found = registry.Find(s, c);
        return found ? found->descriptor : nullptr;
    });
    if (!SceneFile::Load(ip, BENCH_DATA "/stairs-demo.scene", &error)) return nullptr;
    auto* camera = new CameraObject();
    camera->SetFOV(0, 50.0f * 0.017453292f);
    INode* node = ip->CreateObjectNode(camera);
    node->SetNodeTransform(0, LookAt(Point3(-260, -220, 320), Point3(50, 85, 70)));
    return node;
}

// A sheet of 500 x 1000 cells, two triangles each, rippled so that faces overlap in depth.
INode* MillionScene(IObjParam* ip, ClassRegistry&, ModuleLoader&, std::string&) {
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

using Scene = INode* (*)(IObjParam*, ClassRegistry&, ModuleLoader&, std::string&);

void Render(benchmark::State& state, Scene scene) {
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    if (!loader.Load(std::string(MODULE_DIR) + "/pixstore.so", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    IObjParam* ip = GetCOREInterface();
    standin::ResetScene(ip);
    INode* camera = scene(ip, registry, loader, error);
    if (!camera) {
        state.SkipWithError(error.c_str());
        standin::ResetScene(ip);
        standin::SetClassLookup(ip, nullptr);
        return;
    }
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
    // The lookup reads the registry, which goes with this function.
    standin::SetClassLookup(ip, nullptr);
}

}  // namespace

BENCHMARK_CAPTURE(Render, stairs, StairScene)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Render, million_triangles, MillionScene)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
