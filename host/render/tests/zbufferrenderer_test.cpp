/*
 * Renders small scenes into real bitmaps and compares single pixels with positions and colours
 * worked out by hand. The fixture builds quads, cameras and bitmaps, and its Render opens a
 * renderer, draws one frame at time 0 and closes it again. Most scenes put the camera at z = 10
 * looking down -z with a 90 degree view, so the focal length in pixels is half the image width.
 * Alpha tells covered pixels from background. Later tests go through the interface's viewports and
 * its current renderer instead.
 */
#include "zbufferrenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animate.h"
#include "bitmap.h"
#include "bitmapmanager.h"
#include "bitmapstorage.h"
#include "cameraobject.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "lightobject.h"
#include "material.h"
#include "moduleloader.h"
#include "scenefile.h"
#include "simpleobject.h"

namespace {

constexpr float kHalfPi = 1.5707964f;

struct Rgb {
    int r, g, b;
};

// Bitmaps in the storages that the pixstore module publishes.
class ZBufferRendererTest : public testing::Test {
protected:
    // The module is loaded once for all tests of the suite; each test's own manager is then given
    // the shared registry.
    static void SetUpTestSuite() {
        registry = new ClassRegistry;
        loader = new ModuleLoader(*registry);
        std::string error;
        ASSERT_NE(loader->Load(std::string(MODULE_DIR) + "/pixstore.so", error), nullptr) << error;
    }
    static void TearDownTestSuite() {
        // The loader was built on the registry, so it goes first.
        delete loader;
        delete registry;
    }
    void SetUp() override {
        manager.SetClassRegistry(registry);
        ip = GetCOREInterface();
        standin::ResetScene(ip);
        // Black ambient light leaves the gathered lights as the sole source, so expected levels
        // follow from the cosine alone.
        ip->SetAmbient(0, Color(0, 0, 0));
        ip->SetRenderSettings(RenderSettings());
    }
    void TearDown() override {
        // Every bitmap from NewBitmap is released here, so tests never free them.
        for (Bitmap* bitmap : bitmaps) bitmap->DeleteThis();
        // The interface outlives the test, so a changed aspect or draft switch would otherwise
        // carry over into the next one.
        ip->SetRenderSettings(RenderSettings());
        standin::ResetScene(ip);
    }

    // A square facing +Z, centred on the point, of faces with the given material ids.
    INode* Quad(const Point3& centre, float half, std::vector<int> ids = {0, 0}) {
        TriObject* obj = CreateNewTriObject();
        Mesh& mesh = obj->mesh;
        mesh.setNumVerts(4);
        mesh.setVert(0, -half, -half, 0);
        mesh.setVert(1, half, -half, 0);
        mesh.setVert(2, half, half, 0);
        mesh.setVert(3, -half, half, 0);
        mesh.setNumFaces(2);
        // Both faces run counterclockwise seen from +z, which makes their normals point to +z.
        // They share the diagonal from lower left to upper right.
        mesh.faces[0].setVerts(0, 1, 2);
        mesh.faces[1].setVerts(0, 2, 3);
        for (int i = 0; i < 2; ++i) mesh.faces[i].setMatID(static_cast<MtlID>(ids[i]));
        INode* node = ip->CreateObjectNode(obj);
        node->SetNodeTransform(0, TransMatrix(centre));
        return node;
    }
    // A standard material that shows its colour whatever the light.
    static StdMat* Glowing(const Color& c) {
        StdMat* m = NewDefaultStdMat();
        m->SetDiffuseColour(c, 0);
        // Full self-illumination gives the light terms a weight of 1 - 1 = 0, so the diffuse
        // colour comes out unchanged.
        m->SetSelfIllumination(1.0f, 0);
        return m;
    }
    INode* Camera(const Matrix3& tm, float fov = kHalfPi) {
        auto* cam = new CameraObject();
        cam->SetFOV(0, fov);
        INode* node = ip->CreateObjectNode(cam);
        node->SetNodeTransform(0, tm);
        return node;
    }
    Bitmap* NewBitmap(int width, int height, int type = BMM_TRUE_64) {
        BitmapInfo info;
        info.SetWidth(width);
        info.SetHeight(height);
        info.SetType(type);
        // The tests read coverage from the alpha channel, so the storage has to keep one.
        info.SetFlags(BMM_FLAG_ALPHA);
        Bitmap* bitmap = manager.Create(&info);
        EXPECT_NE(bitmap, nullptr) << type;
        bitmaps.push_back(bitmap);
        return bitmap;
    }
    // Returns 0 both when opening fails and when the frame fails or is stopped. With lit false it
    // draws as the draft renderer does, in plain diffuse colours.
    int Render(INode* camera, Bitmap* bitmap, RendProgressCallback* progress = nullptr, bool lit = true) {
        ZBufferRenderer renderer(lit);
        if (!renderer.Open(ip->RootNode(), camera)) return 0;
        int done = renderer.RenderFrame(0, bitmap, progress);
        renderer.Close();
        return done;
    }
    static BMM_Color_64 Pixel(Bitmap* bitmap, int x, int y) {
        BMM_Color_64 p;
        bitmap->GetPixels(x, y, 1, &p);
        return p;
    }
    static Rgb Levels(Bitmap* bitmap, int x, int y) {
        BMM_Color_64 p = Pixel(bitmap, x, y);
        // The upper byte of a 16-bit channel is its 8-bit level: 0xFFFF becomes 255.
        return {p.r >> 8, p.g >> 8, p.b >> 8};
    }

    static ClassRegistry* registry;
    static ModuleLoader* loader;
    IObjParam* ip = nullptr;
    BitmapManager manager;
    std::vector<Bitmap*> bitmaps;
};

ClassRegistry* ZBufferRendererTest::registry = nullptr;
ModuleLoader* ZBufferRendererTest::loader = nullptr;

void ExpectLevels(const Rgb& got, const Rgb& want, const char* what) {
    // One level of tolerance absorbs rounding, as for a channel of 0.5, which is 127.5 of 255.
    EXPECT_NEAR(got.r, want.r, 1) << what;
    EXPECT_NEAR(got.g, want.g, 1) << what;
    EXPECT_NEAR(got.b, want.b, 1) << what;
}

// The expected pixel is computed from the pinhole formula on its own, so an error in the
// renderer's projection cannot hide in the test. The markers lie at depths 10, 20, 5 and 40 to
// show the division by depth.
TEST_F(ZBufferRendererTest, MarkersLandWhereTheCameraProjectsThem) {
    struct Marker {
        Point3 at;
        Color colour;
    };
    const Marker markers[] = {
        {{-5, 3, 0}, {1, 0, 0}},
        {{8, -4, -10}, {0, 1, 0}},
        {{2, 2, 5}, {0, 0, 1}},
        {{0, 0, -30}, {1, 1, 0}},
    };
    // Even at depth 40 a half size of 0.6 reaches 64 * 0.6 / 40 = 0.96 pixels to each side, enough
    // to cover the pixel tested.
    for (const Marker& m : markers) Quad(m.at, 0.6f)->SetNodeMaterial(Glowing(m.colour));
    INode* camera = Camera(TransMatrix(Point3(0, 0, 10)));
    // Pixels of the render settings' aspect: upright lengths cover that many times the pixels.
    for (float aspect : {1.0f, 2.0f, 1.5f}) {
        RenderSettings settings;
        settings.pixelAspect = aspect;
        ip->SetRenderSettings(settings);
        Bitmap* bitmap = NewBitmap(128, 96);
        ASSERT_TRUE(Render(camera, bitmap));
        // Horizontal field of view 90 degrees: the focal length is half the width.
        for (const Marker& m : markers) {
            float depth = 10.0f - m.at.z;
            // The first marker, at x = -5 and depth 10, lands at 64 - 32 = 32; at aspect 1 its row
            // is 48 - 19.2 = 28.8, so 28, and at aspect 2 it is 9.
            int x = static_cast<int>(std::floor(64.0f + 64.0f * m.at.x / depth));
            int y = static_cast<int>(std::floor(48.0f - 64.0f * aspect * m.at.y / depth));
            // At aspect 2 the marker at depth 5 leaves the image: 48 - 51.2 is above the first
            // line.
            if (y < 0 || y >= 96) continue;
            Rgb want{static_cast<int>(m.colour.r * 255), static_cast<int>(m.colour.g * 255),
                     static_cast<int>(m.colour.b * 255)};
            ExpectLevels(Levels(bitmap, x, y), want, "marker");
            EXPECT_EQ(Pixel(bitmap, x, y).a, 0xFFFF) << aspect;
        }
        // No marker comes near this corner, so it must hold zero in every channel, alpha included.
        BMM_Color_64 background = Pixel(bitmap, 127, 0);
        EXPECT_EQ(background, BMM_Color_64{});
    }
    ip->SetRenderSettings(RenderSettings{});
}

// Nodes are drawn in the order they were created, so swapping the creation order shows that depth
// decides and not the drawing sequence.
TEST_F(ZBufferRendererTest, NearerMarkersHideFartherOnesWhateverTheOrder) {
    for (bool nearFirst : {true, false}) {
        // Without a reset the second round would still contain the first round's quads.
        standin::ResetScene(ip);
        auto nearQuad = [&] { Quad({0, 0, 2}, 1.0f)->SetNodeMaterial(Glowing({1, 0, 0})); };
        auto farQuad = [&] { Quad({0, 0, -2}, 8.0f)->SetNodeMaterial(Glowing({0, 1, 0})); };
        if (nearFirst) {
            nearQuad();
            farQuad();
        } else {
            farQuad();
            nearQuad();
        }
        INode* camera = Camera(TransMatrix(Point3(0, 0, 10)));
        Bitmap* bitmap = NewBitmap(64, 64);
        ASSERT_TRUE(Render(camera, bitmap));
        // The near quad at depth 8 reaches 32 / 8 = 4 pixels from the centre and the far one at
        // depth 12 about 21, so row 16 lies outside the first and inside the second.
        ExpectLevels(Levels(bitmap, 32, 32), {255, 0, 0}, "near in front");
        ExpectLevels(Levels(bitmap, 32, 16), {0, 255, 0}, "far around it");
    }
}

TEST_F(ZBufferRendererTest, GeometryAroundAndBehindTheCameraIsClippedNotSmeared) {
    // A floor that runs from far ahead to far behind the camera, and a wall wholly behind it.
    INode* floor = Quad({0, 0, 0}, 100.0f);
    // Replaces the transform that Quad set: the square is laid flat two units below the eye, from
    // 110 units ahead to 90 behind.
    floor->SetNodeTransform(0, RotateXMatrix(-kHalfPi) * TransMatrix(Point3(0, -2, 0)));
    floor->SetNodeMaterial(Glowing({1, 1, 1}));
    // At depth -10 this wall would project over the whole image if points behind the eye were
    // divided by their depth instead of being clipped.
    Quad({0, 0, 20}, 50.0f)->SetNodeMaterial(Glowing({1, 0, 0}));
    INode* camera = Camera(TransMatrix(Point3(0, 0, 10)));
    Bitmap* bitmap = NewBitmap(64, 48);
    ASSERT_TRUE(Render(camera, bitmap));
    // The eye looks level, so the horizon is the middle line, 24, and nothing may appear above it.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(Pixel(bitmap, x, y).a, 0) << x << "," << y;
    for (int y = 26; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(Pixel(bitmap, x, y).a, 0xFFFF) << x << "," << y;
            ExpectLevels(Levels(bitmap, x, y), {255, 255, 255}, "floor");
        }
}

// Two ids on one quad must give two colours, split along the shared diagonal.
TEST_F(ZBufferRendererTest, FacesTakeTheirSubMaterialByMaterialId) {
    // Face 0 (lower right half) and face 1 (upper left half) of each quad.
    struct Case {
        std::vector<int> ids;
        Rgb lowerRight, upperLeft;
    };
    const Case cases[] = {
        {{0, 1}, {255, 0, 0}, {0, 255, 0}},
        {{1, 0}, {0, 255, 0}, {255, 0, 0}},
        {{2, 3}, {255, 0, 0}, {0, 255, 0}},  // ids wrap round the sub-material count
    };
    for (const Case& c : cases) {
        standin::ResetScene(ip);
        MultiMtl* multi = NewDefaultMultiMtl();
        multi->SetSubMaterialCount(2);
        multi->SetSubMaterial(0, Glowing({1, 0, 0}));
        multi->SetSubMaterial(1, Glowing({0, 1, 0}));
        Quad({0, 0, 0}, 4.0f, c.ids)->SetNodeMaterial(multi);
        INode* camera = Camera(TransMatrix(Point3(0, 0, 10)));
        Bitmap* bitmap = NewBitmap(64, 64);
        ASSERT_TRUE(Render(camera, bitmap));
        // The quad covers about pixels 19 to 45 each way, and the two probes lie inside it on
        // opposite sides of the diagonal.
        ExpectLevels(Levels(bitmap, 40, 40), c.lowerRight, "face 0");
        ExpectLevels(Levels(bitmap, 24, 24), c.upperLeft, "face 1");
    }
}

// Drawn unlit, because lighting from the eye would dim the result: the face centres lie off the
// axis, with a cosine of about 0.98, and 200 would become 196.
TEST_F(ZBufferRendererTest, ANodeWithoutMaterialShowsItsWireColour) {
    Quad({0, 0, 0}, 4.0f)->SetWireColor(RGB(200, 40, 10));
    INode* camera = Camera(TransMatrix(Point3(0, 0, 10)));
    Bitmap* bitmap = NewBitmap(32, 32);
    ASSERT_TRUE(Render(camera, bitmap, nullptr, false));
    ExpectLevels(Levels(bitmap, 16, 16), {200, 40, 10}, "wire colour, draft");
}

// Each case puts one light over a small matte face at the origin and compares the result with the
// cosine of the angle of incidence.
TEST_F(ZBufferRendererTest, LightsShineByKindPlaceAndCone) {
    struct Case {
        const char* what;
        int type;
        Matrix3 tm;
        float expected;  // of the red channel of a white matte face
    };
    Matrix3 above = TransMatrix(Point3(0, 0, 5));
    // A directional light's place has no effect, so this case differs from the one above by its
    // turn alone: cos 60 = 0.5, or about 127 in red.
    Matrix3 tilted = RotateYMatrix(-1.0471976f) * TransMatrix(Point3(0, 0, 5));  // 60 degrees off
    // The spot still points straight down, so the face is about 84 degrees off its axis.
    Matrix3 aside = TransMatrix(Point3(50, 0, 5));
    const Case cases[] = {
        {"omni above", OMNI_LIGHT, above, 1.0f},
        {"directional down", DIR_LIGHT, above, 1.0f},
        {"directional at 60 degrees", DIR_LIGHT, tilted, 0.5f},
        {"spot down", FSPOT_LIGHT, above, 1.0f},
        {"spot aside, face outside its cone", FSPOT_LIGHT, aside, 0.0f},
        {"directional from behind", DIR_LIGHT, RotateXMatrix(3.1415927f) * TransMatrix(Point3(0, 0, -5)), 0.0f},
    };
    for (const Case& c : cases) {
        standin::ResetScene(ip);
        StdMat* matte = NewDefaultStdMat();
        matte->SetDiffuseColour(Color(1, 1, 1), 0);
        // With no ambient reflection a face that gets no light is truly black, as the zero cases
        // expect.
        matte->SetAmbientColour(Color(0, 0, 0), 0);
        // Lighting is taken at the face centres, about 0.24 from the origin; from 5 units above
        // the cosine is still 0.999, within the tolerance of 2 levels.
        Quad({0, 0, 0}, 0.5f)->SetNodeMaterial(matte);
        LightObject* light = NewLight(c.type);
        light->SetRGBColor(0, Color(1, 0.5f, 0));
        INode* lightNode = ip->CreateObjectNode(light);
        lightNode->SetNodeTransform(0, c.tm);
        INode* camera = Camera(TransMatrix(Point3(0, 0, 10)));
        Bitmap* bitmap = NewBitmap(32, 32);
        ASSERT_TRUE(Render(camera, bitmap));
        Rgb got = Levels(bitmap, 16, 16);
        EXPECT_NEAR(got.r, 255 * c.expected, 2) << c.what;
        EXPECT_NEAR(got.g, 127 * c.expected, 2) << c.what;
        // The light has no blue, so the white face cannot show any.
        EXPECT_EQ(got.b, 0) << c.what;
    }
}

// A 90 degree square view from the middle of the room sees exactly one wall. All twelve face
// centres are equally far from the eye and at the same angle, so every pixel of every view must be
// identical.
TEST_F(ZBufferRendererTest, ASceneWithoutLightsIsLitAlikeInEveryDirectionFromOnePoint) {
    // Six walls of a room round the camera, seen through six turns of 90 degrees.
    const Matrix3 walls[] = {
        TransMatrix(Point3(0, 0, -5)),
        RotateXMatrix(3.1415927f) * TransMatrix(Point3(0, 0, 5)),
        RotateXMatrix(kHalfPi) * TransMatrix(Point3(0, -5, 0)),
        RotateXMatrix(-kHalfPi) * TransMatrix(Point3(0, 5, 0)),
        RotateYMatrix(kHalfPi) * TransMatrix(Point3(-5, 0, 0)),
        RotateYMatrix(-kHalfPi) * TransMatrix(Point3(5, 0, 0)),
    };
    for (const Matrix3& tm : walls) {
        INode* wall = Quad({0, 0, 0}, 5.0f);
        wall->SetNodeTransform(0, tm);
        wall->SetWireColor(RGB(180, 120, 60));
    }
    const Matrix3 views[] = {
        Matrix3(),
        RotateYMatrix(kHalfPi),
        RotateYMatrix(3.1415927f),
        RotateYMatrix(-kHalfPi),
        RotateXMatrix(kHalfPi),
        RotateXMatrix(-kHalfPi),
    };
    INode* camera = Camera(Matrix3());
    BMM_Color_64 first{};
    for (const Matrix3& view : views) {
        camera->SetNodeTransform(0, view);
        Bitmap* bitmap = NewBitmap(16, 16);
        ASSERT_TRUE(Render(camera, bitmap));
        // Alpha 0 marks the reference as not yet taken; the first view supplies it and later views
        // are held against it.
        if (first.a == 0) first = Pixel(bitmap, 0, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(Pixel(bitmap, x, y), first) << x << "," << y;
    }
    // A reference that was background would make all comparisons pass on an empty image, hence the
    // check for coverage.
    EXPECT_EQ(first.a, 0xFFFF);
    // The order of the wire colour's channels, 180, 120 and 60, has to survive the shading.
    EXPECT_GT(first.r, first.g);
    EXPECT_GT(first.g, first.b);
    EXPECT_GT(first.b, 0);
}

// Records each report of the renderer and answers 0, which asks it to stop, once the given line
// count is reached.
class CountingProgress : public RendProgressCallback {
public:
    explicit CountingProgress(int stopAt) : stopAt(stopAt) {}
    void SetTitle(const TCHAR* text) override { title = text; }
    int Progress(int done, int total) override {
        calls.push_back(done);
        totals = total;
        return done == stopAt ? 0 : 1;
    }
    int stopAt;
    std::string title;
    std::vector<int> calls;
    int totals = 0;
};

TEST_F(ZBufferRendererTest, ProgressComesEveryLineAndZeroStopsTheRender) {
    Quad({0, 0, 0}, 4.0f);
    INode* camera = Camera(TransMatrix(Point3(0, 0, 10)));
    // Counts are never negative, so -1 lets the render run to its end.
    CountingProgress whole(-1);
    EXPECT_EQ(Render(camera, NewBitmap(20, 12), &whole), 1);
    EXPECT_EQ(whole.calls, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(whole.totals, 12);
    EXPECT_FALSE(whole.title.empty());
    CountingProgress stopped(3);
    EXPECT_EQ(Render(camera, NewBitmap(20, 12), &stopped), 0);
    // No further report may follow the one answered with 0, and the frame then counts as failed.
    EXPECT_EQ(stopped.calls, (std::vector<int>{1, 2, 3}));
}

// Odd sizes put the middle of pixel (18, 11) exactly on the view axis, and a mix-up of width and
// height would show in the last corner.
TEST_F(ZBufferRendererTest, RendersIntoThirtyTwoAndSixtyFourBitStoragesAtTheirSize) {
    Quad({0, 0, 0}, 1.0f)->SetNodeMaterial(Glowing({1, 0.5f, 0}));
    INode* camera = Camera(TransMatrix(Point3(0, 0, 10)));
    for (int type : {BMM_TRUE_32, BMM_TRUE_64}) {
        Bitmap* bitmap = NewBitmap(37, 23, type);
        ASSERT_TRUE(Render(camera, bitmap)) << type;
        ExpectLevels(Levels(bitmap, 18, 11), {255, 127, 0}, "centre");
        // Just the upper byte is compared, as the 32-bit storage keeps eight bits per channel.
        EXPECT_EQ(Pixel(bitmap, 18, 11).a >> 8, 0xFF) << type;
        EXPECT_EQ(Pixel(bitmap, 0, 0).a, 0) << type;
        EXPECT_EQ(Pixel(bitmap, 36, 22).a, 0) << type;
    }
}

// One opening serves both frames, and the second must replace the time that the first left on the
// bitmap.
TEST_F(ZBufferRendererTest, TheRenderedBitmapCarriesTheFramesRenderInformation) {
    INode* camera = Camera(TransMatrix(Point3(0, 0, 10)));
    Bitmap* bitmap = NewBitmap(8, 8);
    EXPECT_EQ(bitmap->Storage()->GetRenderInfo(), nullptr);
    ZBufferRenderer renderer(true);
    ASSERT_EQ(renderer.Open(ip->RootNode(), camera), 1);
    for (TimeValue t : {0, 320}) {
        ASSERT_EQ(renderer.RenderFrame(t, bitmap), 1);
        const RenderInfo* info = bitmap->Storage()->GetRenderInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->projType, 0);
        EXPECT_EQ(info->fieldRender, 0);
        EXPECT_EQ(info->renderTime[0], t);
    }
    renderer.Close();
}

TEST_F(ZBufferRendererTest, AViewportNamingACameraTakesItsViewAtTheCurrentTime) {
    INode* camera = Camera(TransMatrix(Point3(0, 0, 10)));
    ViewExp* view = ip->GetViewport(2);
    view->SetViewCamera(camera);
    ip->ReleaseViewport(view);
    // With animation on, the move at 160 becomes a key and the place at time 0 stays as it was.
    AnimateOn();
    camera->SetNodeTransform(160, TransMatrix(Point3(0, 0, 20)));
    AnimateOff();
    // 90 degrees across 640 pixels: one unit aside at a distance of 10 is 32 pixels from the centre.
    const struct {
        TimeValue t;
        // At time 160 the camera is at z = 20, so one unit aside is 320 / 20 = 16 pixels, giving
        // 336. The point at z = 15 is in front of the eye then, but would be behind it at time 0.
        Point3 world;
        float x, y;
    } cases[] = {
        {0, {0, 0, 0}, 320, 240},   {0, {1, 0, 0}, 352, 240},    {0, {0, 1, 0}, 320, 208},
        {160, {1, 0, 0}, 336, 240}, {160, {0, 0, 15}, 320, 240},
    };
    for (const auto& c : cases) {
        ip->SetTime(c.t, 0);
        ViewExp* v = ip->GetViewport(2);
        ASSERT_TRUE(v->IsPerspective());
        Point3 screen;
        ASSERT_TRUE(v->ProjectToScreen(c.world, screen)) << c.t;
        EXPECT_NEAR(screen.x, c.x, 1e-3f) << c.t;
        EXPECT_NEAR(screen.y, c.y, 1e-3f) << c.t;
        ip->ReleaseViewport(v);
    }
    // The loop ends at time 160, where the point below is already at 336. Going back to time 0,
    // where it is at 352, makes the redraw prove itself.
    ip->SetTime(0, 0);
    ip->ReleaseViewport(ip->GetViewport(2));
    // A redraw at a time draws the camera's view of that time.
    ip->RedrawViewports(160);
    Point3 screen;
    ASSERT_TRUE(view->ProjectToScreen(Point3(1, 0, 0), screen));
    EXPECT_NEAR(screen.x, 336.0f, 1e-3f);
}

// Opening with a node that is not a camera succeeds, and the failure comes with the frame.
TEST_F(ZBufferRendererTest, FailsWithoutCameraBitmapOrOpening) {
    INode* box = Quad({0, 0, 0}, 1.0f);
    INode* camera = Camera(TransMatrix(Point3(0, 0, 10)));
    Bitmap* bitmap = NewBitmap(8, 8);
    ZBufferRenderer renderer(true);
    EXPECT_EQ(renderer.RenderFrame(0, bitmap), 0);
    ASSERT_EQ(renderer.Open(ip->RootNode(), box), 1);
    EXPECT_EQ(renderer.RenderFrame(0, bitmap), 0);
    renderer.Close();
    ASSERT_EQ(renderer.Open(ip->RootNode(), camera), 1);
    EXPECT_EQ(renderer.RenderFrame(0, nullptr), 0);
    // A frame refused for want of a bitmap leaves the renderer open and usable.
    EXPECT_EQ(renderer.RenderFrame(0, bitmap), 1);
    renderer.Close();
    // A second Close must do no harm.
    renderer.Close();
    EXPECT_FALSE(renderer.IsOpen());
}

// The saved bytes are compared as a whole, so a light added for a scene without lights, or any
// other trace of the render, would show. The quads take both the material and the wire colour
// path.
TEST_F(ZBufferRendererTest, RenderingLeavesTheSceneUnchanged) {
    Quad({0, 0, 0}, 1.0f)->SetNodeMaterial(Glowing({1, 0, 0}));
    Quad({1, 1, -3}, 2.0f);
    INode* camera = Camera(TransMatrix(Point3(0, 0, 10)));
    std::vector<uint8_t> before, after;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, before, &error)) << error;
    ASSERT_TRUE(Render(camera, NewBitmap(32, 32)));
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, after, &error)) << error;
    EXPECT_EQ(before, after);
}

}  // namespace

namespace {

TEST_F(ZBufferRendererTest, TheInterfaceRendersThroughTheCurrentRendererItOpened) {
    Quad({0, 0, 0}, 4.0f)->SetWireColor(RGB(200, 40, 10));
    INode* camera = Camera(TransMatrix(Point3(0, 0, 10)));
    Bitmap* bitmap = NewBitmap(16, 16);
    ASSERT_NE(ip->GetProductionRenderer(), nullptr);
    ASSERT_NE(ip->GetDraftRenderer(), nullptr);
    EXPECT_NE(ip->GetProductionRenderer(), ip->GetDraftRenderer());
    EXPECT_EQ(ip->GetCurrentRenderer(), ip->GetProductionRenderer());
    // A frame needs OpenCurrentRenderer first; choosing a renderer is not enough.
    EXPECT_EQ(ip->RenderFrame(0, bitmap), 0);  // nothing open

    RenderSettings settings = ip->GetRenderSettings();
    // Switching to the draft renderer happens before opening, so the frame below must come from
    // that one: the lit renderer would give about 196 in red, outside the tolerance.
    settings.useDraft = 1;
    settings.frameList = "1,3-5";
    ip->SetRenderSettings(settings);
    EXPECT_EQ(ip->GetRenderSettings().frameList, "1,3-5");
    EXPECT_EQ(ip->GetCurrentRenderer(), ip->GetDraftRenderer());
    ASSERT_EQ(ip->OpenCurrentRenderer(camera), 1);
    ASSERT_EQ(ip->RenderFrame(0, bitmap), 1);
    ExpectLevels(Levels(bitmap, 8, 8), {200, 40, 10}, "the draft renderer, unlit");
    ip->CloseCurrentRenderer();
    ip->CloseCurrentRenderer();
    // After closing, frames are refused as they were at the start.
    EXPECT_EQ(ip->RenderFrame(0, bitmap), 0);
}

}  // namespace

namespace {

// Takes the rotation through Euler angles and back, as a quarter turn of a view would, and then
// restores the quaternion kept at the start.
TEST_F(ZBufferRendererTest, TurningACameraNodeTurnsItAboutItsPlaceAndBack) {
    INode* camera = Camera(RotateXMatrix(0.4f) * TransMatrix(Point3(1, 2, 3)));
    Quat kept = camera->GetNodeRotation(0);
    float angles[3];
    QuatToEuler(kept, angles);
    angles[1] -= kHalfPi;
    Quat turned;
    EulerToQuat(angles, turned);
    camera->SetNodeRotation(0, turned);
    Matrix3 tm = camera->GetNodeTransform(0);
    // Setting the rotation must not swing the node about the world origin, so its place is
    // compared exactly.
    EXPECT_EQ(tm.GetTrans(), Point3(1, 2, 3));
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is held against 1.
    EXPECT_NEAR(std::fabs(QuatDotProd(camera->GetNodeRotation(0), turned)), 1.0f, 1e-5f);
    camera->SetNodeRotation(0, kept);
    EXPECT_NEAR(std::fabs(QuatDotProd(camera->GetNodeRotation(0), kept)), 1.0f, 1e-6f);
}

}  // namespace
