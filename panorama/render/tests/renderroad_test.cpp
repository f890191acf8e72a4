/*
 * Runs the panorama render against a host scene, from single cube faces up to the whole command
 * with its progress dialog. The fixture swaps in its own bitmap manager, resource module and
 * render settings, which are globals, and restores them afterwards. Tests at the lower level make
 * the face bitmap, open the host's renderer, render faces into the bitmap and close the renderer,
 * in that order. The derived fixture runs the command instead, and a dialog driver acts on the
 * progress dialog and reads its controls before it goes. Results are judged by pixels, camera
 * data, files in a temporary folder and window state.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <commctrl.h>
#include <unistd.h>

#include "FaceBitmap.h"
#include "ModuleHandles.h"
#include "animate.h"
#include "bitmap.h"
#include "bitmapmanager.h"
#include "cameraobject.h"
#include "cubefaceview.h"
#include "customcontrols.h"
#include "gamma.h"
#include "gvoxpan.h"
#include "gvoxrendercontext.h"
#include "gvoxrenderjob.h"
#include "gvoxrenderprogress.h"
#include "gvoxscenebuilder.h"
#include "gvrpequirect.h"
#include "gvrpobjectfactory.h"
#include "headless.h"
#include "hold.h"
#include "hostfaces.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "material.h"
#include "moduleloader.h"
#include "panoramawindow.h"
#include "progressresources.h"
#include "rendercommand.h"
#include "rollup.h"
#include "simpleobject.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

class QuietProgress : public RenderProgress {
public:
    void SetStatusText(uint32_t) override {}
    void ShowPhase(int32_t) override {}
    // True tells the projection to go on; an aborted progress object answers false.
    bool ReportProgress(int32_t, int32_t) override { return true; }
};

// The host's scene with a camera inside six coloured walls, the resource module, and bitmaps
// from the storages that the pixstore module publishes; all put back after each test.
class RenderRoad : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Made once for the suite, so the module is loaded a single time and its classes serve all
        // the tests.
        registry = new ClassRegistry;
        loader = new ModuleLoader(*registry);
        std::string error;
        ASSERT_NE(loader->Load(std::string(MODULE_DIR) + "/pixstore.so", error), nullptr) << error;
    }
    static void TearDownTestSuite() {
        // The loader was given the registry by reference, so it is deleted first.
        delete loader;
        delete registry;
    }
    void SetUp() override {
        ip = GetCOREInterface();
        standin::ResetScene(ip);
        // Saved before draft mode is switched on, so TearDown gives the host back its earlier
        // settings.
        savedSettings = ip->GetRenderSettings();
        RenderSettings draft;
        draft.useDraft = 1;
        ip->SetRenderSettings(draft);
        savedManager = TheManager;
        // The manager gets the registry before it becomes the global one, so bitmaps can find the
        // module's storages from the start.
        manager.SetClassRegistry(registry);
        TheManager = &manager;
        savedResources = ResourceModule;
        ResourceModule = resources = LoadLibrary(MODULE_DIR "/vistacastres.dll");
        ASSERT_NE(resources, nullptr);
        // The progress dialog's bars and rollup control, as the module's entry makes them.
        InitCommonControls();
        InitCustomControls(resources);
        // The process id and the test's name keep runs that happen at the same time out of each
        // other's folders.
        folder =
            std::filesystem::temp_directory_path() / ("renderroad_" + std::to_string(getpid()) + "_" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run is emptied first; tests that
        // list the outputs depend on that.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // A later test expects exactly one message box, so the record must start empty.
        headless::ClearMessageBoxes();
        AnimateOff();
    }
    void TearDown() override {
        // The driver goes first, because its lambda may refer to the test. The renderer, face
        // bitmap and preview are then closed while this test's manager and resource module are
        // still the global ones, and only after that are the globals restored and the library
        // freed.
        headless::SetDialogDriver(nullptr);
        ip->CloseCurrentRenderer();
        theFaceBitmap.Release();
        ThePanoramaWindow().Close();
        TheManager = savedManager;
        ResourceModule = savedResources;
        FreeLibrary(resources);
        AnimateOff();
        ip->SetRenderSettings(savedSettings);
        standin::ResetScene(ip);
        std::filesystem::remove_all(folder);
        gammaMgr.SetDitherTrue(0);
        gammaMgr.SetDitherPaletted(0);
    }

    // A square of the colour, its front towards the origin, centred at distance along the
    // direction of pan (from +Y towards +X) and tilt (up).
    void Square(double pan, double tilt, double distance, float half, const Color& colour) {
        const Point3 d = Direction(pan, tilt);
        // The local z axis points back along the direction, so the face's normal looks at the
        // origin.
        const Point3 z = -d;
        // The cross product with world up vanishes for a vertical z, so steep squares use the Y
        // axis. At tilt Pi / 2, z is (0, 0, -1) and its product with (0, 0, 1) would be zero,
        // which cannot be normalised.
        Point3 x = std::abs(z.z) > 0.9f ? CrossProd(Point3(0, 1, 0), z) : CrossProd(Point3(0, 0, 1), z);
        x = Normalize(x);
        const Point3 y = CrossProd(z, x);
        TriObject* obj = CreateNewTriObject();
        Mesh& mesh = obj->mesh;
        mesh.setNumVerts(4);
        mesh.setVert(0, -half, -half, 0);
        mesh.setVert(1, half, -half, 0);
        mesh.setVert(2, half, half, 0);
        mesh.setVert(3, -half, half, 0);
        mesh.setNumFaces(2);
        // Both triangles run anticlockwise seen from local +z, which puts their fronts on the
        // origin's side.
        mesh.faces[0].setVerts(0, 1, 2);
        mesh.faces[1].setVerts(0, 2, 3);
        INode* node = ip->CreateObjectNode(obj);
        Matrix3 tm;
        tm.SetRow(0, x);
        tm.SetRow(1, y);
        tm.SetRow(2, z);
        tm.SetTrans(d * float(distance));
        node->SetNodeTransform(0, tm);
        StdMat* material = NewDefaultStdMat();
        material->SetDiffuseColour(colour, 0);
        // With full self-illumination the colour does not depend on lights, and the marker test
        // finds its squares by colour.
        material->SetSelfIllumination(1.0f, 0);
        node->SetNodeMaterial(material);
    }
    static Point3 Direction(double pan, double tilt) {
        // A unit vector: pan 0 gives +Y, pan 90 degrees gives +X, and tilt 90 degrees gives +Z
        // whatever the pan.
        return Point3(float(std::cos(tilt) * std::sin(pan)), float(std::cos(tilt) * std::cos(pan)),
                      float(std::sin(tilt)));
    }
    void Walls() {
        const double walls[6][2] = {{0, 0}, {Pi / 2, 0}, {Pi, 0}, {-Pi / 2, 0}, {0, Pi / 2}, {0, -Pi / 2}};
        // At distance 10 a half side of 10 would just meet the neighbours; 10.5 makes the walls
        // overlap and closes the edges. Green 0.1 and blue 0.3 keep the walls well away from the
        // marker colours, whose channels are 0 or 1.
        for (int i = 0; i < 6; ++i) Square(walls[i][0], walls[i][1], 10.0, 10.5f, Color(0.2f + 0.1f * i, 0.1f, 0.3f));
    }
    // A camera at the origin looking level at pan (from +Y towards +X), then tilted up.
    INode* Camera(double pan, double tilt) {
        auto* camera = new CameraObject();
        camera->SetFOV(0, 0.8f);
        INode* node = ip->CreateObjectNode(camera);
        // A camera looks along its own -Z. The X rotation of 90 degrees turns that to +Y, with the
        // tilt added, and the Z rotation then swings it towards +X. Row vectors apply the left
        // matrix first, so swapping the two would tilt about the wrong axis.
        node->SetNodeTransform(0, RotateXMatrix(float(Pi / 2 + tilt)) * RotateZMatrix(float(-pan)));
        return node;
    }
    // The common starting job: a 256 x 128 panorama that is written to the test's folder and not
    // shown. Tests change fields on the returned copy.
    GvOxRenderJob Job(INode* camera) {
        GvOxRenderJob job(ip, 1);
        job.camera = camera;
        job.ip = ip;
        job.outputName = (folder / "pan.hlgv").string().c_str();
        job.saveOutput = 1;
        job.showResult = 0;
        job.width = 256;
        job.height = 128;
        return job;
    }
    // Fills the description before Create, since the bitmap takes its size and type from it. The
    // result is the global face bitmap that HostFaces is then given.
    bool MakeFaceBitmap(int32_t side) {
        theFaceBitmap.description.SetWidth(side);
        theFaceBitmap.description.SetHeight(side);
        theFaceBitmap.description.SetType(BMM_TRUE_32);
        theFaceBitmap.description.SetFlags(BMM_FLAG_ALPHA);
        return theFaceBitmap.Create() != nullptr;
    }
    // The panorama of the camera at time 0 through the host's renderer.
    bool RenderPanorama(GvOxRenderJob& job, GvRpEquiRect& projection) {
        // The bitmap must have the side that the projection asks for, because HostFaces refuses
        // another size. For 256 x 128 that side is 64.
        if (!MakeFaceBitmap(FaceSide(job.RenderWidth(), job.RenderHeight()))) return false;
        if (!ip->OpenCurrentRenderer(job.camera)) return false;
        HostFaces faces(job, 0, theFaceBitmap.bitmap);
        QuietProgress quiet;
        const bool rendered = projection.Render(faces, quiet);
        // Closed after a failed projection too; when opening failed, the function has already
        // returned.
        ip->CloseCurrentRenderer();
        return rendered;
    }
    std::vector<std::string> Outputs() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    static ClassRegistry* registry;
    static ModuleLoader* loader;
    IObjParam* ip = nullptr;
    // The global manager pointer refers to this member during a test, so TearDown must put the old
    // pointer back before the fixture is destroyed.
    BitmapManager manager;
    BitmapManager* savedManager = nullptr;
    RenderSettings savedSettings;
    HMODULE resources = nullptr;
    HMODULE savedResources = nullptr;
    std::filesystem::path folder;
};

ClassRegistry* RenderRoad::registry = nullptr;
ModuleLoader* RenderRoad::loader = nullptr;

// The pixel (top-down) of the flipped panorama.
uint32_t PanoramaPixel(const EquirectView& image, int32_t x, int32_t y) {
    // Rows are stored from the bottom up, four bytes to a pixel. With height 128, y = 0 reads
    // stored row 127.
    const uint8_t* row = image.pixels + size_t(image.height - 1 - y) * size_t(image.width) * 4;
    uint32_t pixel;
    std::memcpy(&pixel, row + size_t(x) * 4, 4);
    return pixel;
}

// Within a few levels in every channel: the seam's sampling may round.
bool Near(uint32_t a, uint32_t b) {
    // Covers the four bytes, alpha included. A difference of 12 still passes and 13 does not.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12) return false;
    return true;
}

// Renders six coloured markers from five camera poses. The mean position of the pixels in a
// marker's colour is compared with the position computed from the camera's own matrix.
TEST_F(RenderRoad, MarkersLandWhereTheCameraPredicts) {
    Walls();
    struct Marker {
        double pan, tilt;
        Color colour;
    };
    const double deg = Pi / 180;
    const Marker markers[] = {
        {0, 0, Color(1, 0, 0)},
        {70 * deg, 10 * deg, Color(0, 1, 0)},
        {160 * deg, -25 * deg, Color(0, 0, 1)},
        {-110 * deg, 35 * deg, Color(1, 1, 0)},
        {-40 * deg, -55 * deg, Color(0, 1, 1)},
        {20 * deg, 65 * deg, Color(1, 0, 1)},
    };
    // At distance 6 the markers stand in front of the walls at 10. A half side of 0.35 spans about
    // 6.7 degrees, which is between four and five columns of a 256 wide image.
    for (const Marker& m : markers) Square(m.pan, m.tilt, 6.0, 0.35f, m.colour);
    const double cameras[][2] = {{0, 0}, {120 * deg, 0}, {-150 * deg, 0}, {0, 20 * deg}, {120 * deg, 20 * deg}};
    for (const auto& at : cameras) {
        SCOPED_TRACE(testing::Message() << "camera pan " << at[0] / deg << " tilt " << at[1] / deg);
        INode* camera = Camera(at[0], at[1]);
        GvOxRenderJob job = Job(camera);
        GvRpEquiRect projection(256, 128);
        ASSERT_TRUE(RenderPanorama(job, projection));
        const EquirectView& image = projection.Image();
        // The walls close off every direction, so a pixel without full alpha means a hole in the
        // projection.
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
                ASSERT_EQ(PanoramaPixel(image, x, y) >> 24, 0xFFu) << x << "," << y;
        Matrix3 inverse = camera->GetNodeTransform(0);
        // Directions are transformed, not points, so only the camera's rotation matters.
        inverse.NoTrans();
        inverse = Inverse(inverse);
        for (const Marker& m : markers) {
            const Point3 local = VectorTransform(inverse, Direction(m.pan, m.tilt));
            // View coordinates: x right, y down, z forward.
            const double vx = local.x, vy = -local.y, vz = -local.z;
            // Longitude is 0 straight ahead and grows to the right; latitude grows downwards, as
            // the rows do.
            const double lon = std::atan2(vx, vz);
            const double lat = std::asin(vy / std::sqrt(vx * vx + vy * vy + vz * vz));
            // For the marker at pan 70, tilt 10 and the level camera at pan 0, px is 128 + 70 *
            // 256 / 360, about 177.8.
            const double px = image.width / 2 + lon * image.width / (2 * Pi);
            // The last term adds a slant of one row over the full width. For the same marker py is
            // 64 - 7.1 + 0.7, about 57.6.
            const double py = image.height / 2 + lat * image.height / Pi + px / image.width;
            // Packed as alpha, red, green, blue from the top byte down: Color(1, 1, 0) becomes
            // 0xFFFFFF00.
            const uint32_t want = 0xFF000000u | uint32_t(m.colour.r * 255) << 16 | uint32_t(m.colour.g * 255) << 8 |
                                  uint32_t(m.colour.b * 255);
            double sumX = 0, sumY = 0;
            int count = 0;
            for (int32_t y = 0; y < image.height; ++y)
                for (int32_t x = 0; x < image.width; ++x)
                    if (Near(PanoramaPixel(image, x, y), want)) {
                        // Columns wrap: take the one nearest the prediction.
                        double cx = x;
                        // With px = 255 and a matching pixel at x = 2, the distance of 253 exceeds
                        // 128, so the column counts as 258. Without this, a marker on the seam
                        // would average to somewhere near the middle.
                        if (cx - px > image.width / 2) cx -= image.width;
                        if (px - cx > image.width / 2) cx += image.width;
                        sumX += cx;
                        sumY += y;
                        ++count;
                    }
            // Stops before the divisions below when the colour was not found.
            ASSERT_GT(count, 0) << "marker " << m.pan / deg << "," << m.tilt / deg;
            EXPECT_NEAR(sumX / count, px, 1.5) << "marker " << m.pan / deg << "," << m.tilt / deg;
            EXPECT_NEAR(sumY / count, py, 1.5) << "marker " << m.pan / deg << "," << m.tilt / deg;
        }
        // Removed so that the next pose starts without this camera in the scene.
        ip->DeleteSceneNode(camera, 0);
    }
}

// The controller's keys and the field of view's, as bits.
std::vector<uint8_t> CameraBits(INode* node) {
    std::vector<uint8_t> bits;
    const auto add = [&bits](const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        bits.insert(bits.end(), bytes, bytes + size);
    };
    PRSController& transform = node->GetTransformController();
    // Static values and keys are both taken, because either could change while the other stays the
    // same.
    const Quat rotation = transform.Rotation().Static();
    add(&rotation, sizeof rotation);
    for (const auto& key : transform.Rotation().Keys()) add(&key, sizeof key);
    const Point3 position = transform.Position().Static();
    add(&position, sizeof position);
    for (const auto& key : transform.Position().Keys()) add(&key, sizeof key);
    auto* camera = static_cast<CameraObject*>(node->GetObjectRef());
    // The animated case sets its keys at 1600, so these times fall before, on and after them. The
    // sampled values also cover what the controllers compute between keys.
    for (TimeValue t : {0, 800, 1600, 2400}) {
        const float fov = camera->GetFOV(t);
        add(&fov, sizeof fov);
        const Matrix3 tm = node->GetNodeTransform(t);
        for (int row = 0; row < 4; ++row) {
            const Point3 p = tm.GetRow(row);
            add(&p, sizeof p);
        }
    }
    // Field of view keys enter only by their number and by the samples above.
    const int keys[2] = {transform.KeyCount(), camera->NumFOVKeys()};
    add(keys, sizeof keys);
    return bits;
}

// Tries the four combinations of Animate on or off and a camera with or without keys, and renders
// two panoramas in each. Camera data, the Animate switch and the undo count must come out as they
// went in.
TEST_F(RenderRoad, TheCameraIsPutBackBitForBitWithAnimateOnAndOff) {
    Walls();
    for (const bool animating : {false, true}) {
        for (const bool keyed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "animate " << animating << " keyed " << keyed);
            INode* camera = Camera(0.3, 0.2);
            if (keyed) {
                // Animate is on just for these two calls, so they set keys at 1600. It goes off
                // again so that the animating flag alone decides the state during the render.
                AnimateOn();
                camera->SetNodeTransform(1600,
                                         RotateXMatrix(1.2f) * RotateZMatrix(0.7f) * TransMatrix(Point3(1, 2, 0.5f)));
                static_cast<CameraObject*>(camera->GetObjectRef())->SetFOV(1600, 1.1f);
                AnimateOff();
            }
            if (animating) AnimateOn();
            // Taken after Animate has its final state and before the first render, so only the
            // renders lie between the two snapshots.
            const std::vector<uint8_t> before = CameraBits(camera);
            const int undoSteps = theHold.UndoCount();
            GvOxRenderJob job = Job(camera);
            // Time 800 lies halfway to the keys at 1600, so the keyed camera is rendered from an
            // in-between pose as well.
            for (TimeValue t : {0, 800}) {
                ASSERT_TRUE(MakeFaceBitmap(64));
                ASSERT_TRUE(ip->OpenCurrentRenderer(camera));
                GvRpEquiRect projection(256, 128);
                HostFaces faces(job, t, theFaceBitmap.bitmap);
                QuietProgress quiet;
                EXPECT_TRUE(projection.Render(faces, quiet));
                ip->CloseCurrentRenderer();
            }
            EXPECT_EQ(CameraBits(camera), before);
            EXPECT_EQ(Animating() != 0, animating);
            EXPECT_EQ(theHold.UndoCount(), undoSteps);
            // Needed before the next round, whose Camera call must not set keys.
            AnimateOff();
            ip->DeleteSceneNode(camera, 0);
        }
    }
}

TEST_F(RenderRoad, AFaceBitmapOfAnotherSizeIsRefused) {
    Walls();
    INode* camera = Camera(0, 0);
    GvOxRenderJob job = Job(camera);
    ASSERT_TRUE(MakeFaceBitmap(60));
    ASSERT_TRUE(ip->OpenCurrentRenderer(camera));
    // The view is 64 square and the bitmap 60, so the face is refused. The same HostFaces then
    // accepts a 60 square view, so the refusal depends on size and does not stick.
    CubeFaceView face(64, 64, 0);
    HostFaces faces(job, 0, theFaceBitmap.bitmap);
    EXPECT_FALSE(faces.RenderFace(face));
    CubeFaceView fitting(60, 60, 0);
    EXPECT_TRUE(faces.RenderFace(fitting));
}

TEST_F(RenderRoad, AnAbortedHostRenderFailsTheFaceAndClosesTheRenderer) {
    Walls();
    INode* camera = Camera(0, 0);
    GvOxRenderJob job = Job(camera);
    GvOxRenderProgress progress(ip, (folder / "vistacast.ini").string());
    job.progress = &progress;
    ASSERT_TRUE(MakeFaceBitmap(64));
    ASSERT_TRUE(ip->OpenCurrentRenderer(camera));
    HostFaces faces(job, 0, theFaceBitmap.bitmap);
    CubeFaceView face(64, 64, 1);
    // A first face succeeds with this progress object attached, so the later failure comes from
    // the abort.
    EXPECT_TRUE(faces.RenderFace(face));
    progress.Abort();
    EXPECT_FALSE(faces.RenderFace(face));
    // The test does not close the renderer itself. The host answers 0 here because the failed face
    // has already closed it.
    EXPECT_EQ(ip->RenderFrame(0, theFaceBitmap.bitmap), 0);
}

TEST_F(RenderRoad, FaceSidesFollowTheRenderedSize) {
    struct Case {
        int32_t width, height, side;
    };
    // The side is the larger of a quarter of the width and half the height: 1000 x 700 compares
    // 250 with 350 and gives 350. For 1026 x 514 half the height would be 257, so the expected 256
    // shows that the rendered size is used and not the size asked for.
    const Case cases[] = {{1024, 512, 256}, {1000, 700, 350}, {1026, 514, 256}, {1030, 200, 257}, {8, 4, 2}};
    for (const Case& c : cases) {
        GvOxRenderJob job(ip, 1);
        job.width = c.width;
        job.height = c.height;
        EXPECT_EQ(FaceSide(job.RenderWidth(), job.RenderHeight()), c.side) << c.width << "x" << c.height;
    }
}

TEST_F(RenderRoad, TheJobListHoldsOnePanoramaRenderPerFrame) {
    INode* camera = Camera(0, 0);
    struct Case {
        int32_t timeType;
        const char* list;
        int32_t start, end, everyNth;
        std::vector<std::string> names;
        bool built;
    };
    const std::string base = (folder / "f.hlgv").string();
    const std::string stem = (folder / "f").string();
    // Type 2 steps through the range: 10 to 20 by 3 gives 10, 13, 16 and 19, since 22 is past the
    // end. Type 0 keeps the plain name without a number. Type 3 reads the list and ignores
    // everyNth. An empty list, a backward span such as 6-5, a range with its start after its end
    // and an unlisted type build nothing, even if another entry, like the 4, would do.
    const Case cases[] = {
        {2, "", 10, 20, 3, {stem + "0010.hlgv", stem + "0013.hlgv", stem + "0016.hlgv", stem + "0019.hlgv"}, true},
        {0, "", 0, 0, 1, {base}, true},
        {3, "2,5-6", 0, 0, 7, {stem + "0002.hlgv", stem + "0005.hlgv", stem + "0006.hlgv"}, true},
        {3, "", 0, 0, 1, {}, false},
        {3, "4,6-5", 0, 0, 1, {}, false},
        {2, "", 20, 10, 1, {}, false},
        {9, "", 0, 0, 1, {}, false},
    };
    const int ticks = ip->GetTicksPerFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.timeType << " list " << c.list);
        GvOxRenderJob job = Job(camera);
        job.outputName = base.c_str();
        job.timeType = c.timeType;
        job.frameList = c.list;
        // The table counts in frames, while the job's range is in ticks.
        job.rangeStart = c.start * ticks;
        job.rangeEnd = c.end * ticks;
        job.everyNth = c.everyNth;
        // Declared before the builder that points to it, so it is destroyed after it.
        GvRpObjectFactory factory;
        GvOxSceneBuilder builder(&factory);
        EXPECT_EQ(builder.BuildJobList(job), c.built);
        std::vector<std::string> names;
        for (const auto& pan : builder.Objects()) {
            // The name is optional; a missing one becomes an empty string and shows up as a
            // mismatch in the list.
            names.push_back(pan->Name().value_or(""));
            EXPECT_EQ(pan->ChildCount(), 1u);
        }
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(RenderRoad, NoCameraOrAReservedFieldBuildsNothing) {
    GvOxRenderJob job = Job(nullptr);
    GvRpObjectFactory factory;
    GvOxSceneBuilder builder(&factory);
    EXPECT_FALSE(builder.BuildJobList(job));
    // The job now has a camera, so the reserved field is what makes the second build fail.
    job.camera = Camera(0, 0);
    job.reserved = 1;
    EXPECT_FALSE(builder.BuildJobList(job));
    EXPECT_TRUE(builder.Objects().empty());
}

TEST_F(RenderRoad, AnAbortWhileTheListIsBuiltEndsIt) {
    GvOxRenderJob job = Job(Camera(0, 0));
    job.timeType = 2;
    job.rangeEnd = 1000 * ip->GetTicksPerFrame();
    GvOxRenderProgress progress(ip, (folder / "vistacast.ini").string());
    // Aborted before the build starts, so the long range must leave no objects behind, not even a
    // partial list.
    progress.Abort();
    job.progress = &progress;
    GvRpObjectFactory factory;
    GvOxSceneBuilder builder(&factory);
    EXPECT_FALSE(builder.BuildJobList(job));
    EXPECT_TRUE(builder.Objects().empty());
}

TEST_F(RenderRoad, PauseHoldsTheRendererUntilResumeAndAbortEndsThePause) {
    GvOxRenderProgress progress(ip, (folder / "vistacast.ini").string());
    EXPECT_TRUE(progress.ReportProgress(1, 2));
    // The resumed round comes first because an abort lasts: after the second round the progress
    // object still answers false.
    for (const bool abort : {false, true}) {
        progress.TogglePause();
        ASSERT_TRUE(progress.Paused());
        // -1 stands for no answer yet, since Progress gives 0 or 1. It is atomic because the
        // renderer thread writes it while this thread reads it.
        std::atomic<int> answer{-1};
        std::thread renderer([&] { answer = progress.Progress(1, 2); });
        // The pause polls every 100 ms; well past that, the renderer is still held.
        Sleep(350);
        EXPECT_EQ(answer.load(), -1);
        if (abort)
            progress.Abort();
        else
            progress.TogglePause();
        // Joined before the answer is read, so the value is final. Aborting must also lift the
        // pause, or this join would not return.
        renderer.join();
        EXPECT_EQ(answer.load(), abort ? 0 : 1);
        EXPECT_FALSE(progress.Paused());
    }
    EXPECT_FALSE(progress.ReportProgress(1, 2));
}

// Renders the job through the render command; the driver answers the progress dialog.
class RenderCommand : public RenderRoad {
protected:
    void Render(const GvOxRenderJob& chosen, std::function<void(HWND)> answer = {}) {
        headless::SetDialogDriver([this, answer](HWND dialog) {
            // The driver is called for other dialogs too, and those are left alone.
            if (headless::GetDialogTemplateId(dialog) != DialogProgress) return;
            if (answer) answer(dialog);
            // Until the render thread's done message has ended it.
            while (IsWindowVisible(dialog)) {
                // The driver occupies the dialog's own thread, so it has to pump messages itself;
                // otherwise the done message would not be handled and the loop would not end.
                headless::PumpMessages();
                Sleep(1);
            }
            // The dialog is hidden by now but still exists, so its controls can be read. FALSE
            // asks the bar for its upper limit.
            stepRange = int32_t(SendDlgItemMessage(dialog, IdcTotalBar, PBM_GETRANGE, FALSE, 0));
            stepPosition = int32_t(SendDlgItemMessage(dialog, IdcTotalBar, PBM_GETPOS, 0, 0));
            char text[256] = {};
            GetDlgItemText(dialog, IdcMemory, text, sizeof text);
            memory = text;
            ended = true;
        });
        // This callback takes the place of the settings dialog: it fills in the job, and true
        // means render.
        DoRender(ip, (folder / "vistacast.ini").string(), [&chosen](GvOxRenderJob& job) {
            job = chosen;
            return true;
        });
        // The driver holds this fixture and the test's answer, so it is removed as soon as the
        // command returns.
        headless::SetDialogDriver(nullptr);
    }
    // The members below start with values that a finished dialog does not leave, so a driver that
    // did not run is noticed.
    int32_t stepRange = -1;
    int32_t stepPosition = -1;
    std::string memory;
    bool ended = false;
};

TEST_F(RenderCommand, FiveFramesSetTheStepBarTo35AndWriteFiveFiles) {
    Walls();
    GvOxRenderJob job = Job(Camera(0, 0));
    job.timeType = 2;
    job.rangeStart = 0;
    // The range includes its end, so 0 to 4 makes five frames.
    job.rangeEnd = 4 * ip->GetTicksPerFrame();
    job.width = 64;
    job.height = 32;
    const RenderSettings before = ip->GetRenderSettings();
    // Enter mid-render does not end the dialog.
    Render(job, [](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDOK, 0); });
    EXPECT_TRUE(ended);
    // Seven steps for each of the five frames; the position equals the range once the last step is
    // counted.
    EXPECT_EQ(stepRange, 35);
    EXPECT_EQ(stepPosition, 35);
    // The INI file is in the list because the progress dialog stores its placement in the same
    // folder.
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"pan0000.hlgv", "pan0001.hlgv", "pan0002.hlgv", "pan0003.hlgv",
                                                   "pan0004.hlgv", "vistacast.ini"}));
    // The command changes the host's settings for the job, so two of the fields are checked to be
    // back.
    EXPECT_EQ(ip->GetRenderSettings().width, before.width);
    EXPECT_EQ(ip->GetRenderSettings().timeType, before.timeType);
}

TEST_F(RenderCommand, ClosingTheDialogAbortsAndItStaysUntilTheThreadIsDone) {
    Walls();
    GvOxRenderJob job = Job(Camera(0, 0));
    job.timeType = 2;
    // Long enough that the close arrives well before the last frame.
    job.rangeEnd = 50 * ip->GetTicksPerFrame();
    job.width = 64;
    job.height = 32;
    bool visibleAfterClose = false;
    Render(job, [&visibleAfterClose](HWND dialog) {
        SendMessage(dialog, WM_CLOSE, 0, 0);
        // SendMessage returns once the close has been handled, so a visible window here shows that
        // closing only asks for the abort.
        visibleAfterClose = IsWindowVisible(dialog) != 0;
    });
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_TRUE(ended);
    // The INI file and at most the frame that was under way.
    EXPECT_LE(Outputs().size(), 2u);
}

TEST_F(RenderCommand, AbortWhilePausedEndsAfterTheCurrentStep) {
    Walls();
    GvOxRenderJob job = Job(Camera(0, 0));
    job.timeType = 2;
    job.rangeEnd = 50 * ip->GetTicksPerFrame();
    job.width = 64;
    job.height = 32;
    // Both commands arrive while the thread is at work. If the abort did not release the pause,
    // the thread would not finish and Render would wait for it without end.
    Render(job, [](HWND dialog) {
        SendMessage(dialog, WM_COMMAND, IdcPause, 0);
        SendMessage(dialog, WM_COMMAND, IdcAbort, 0);
    });
    EXPECT_TRUE(ended);
    EXPECT_LE(Outputs().size(), 2u);
}

TEST_F(RenderCommand, WithoutADriverTheCommandStillWaitsForTheThread) {
    Walls();
    GvOxRenderJob job = Job(Camera(0, 0));
    job.width = 64;
    job.height = 32;
    // Calls the command directly because Render would install a driver. A thread count of 0
    // afterwards shows that the command did not return early.
    DoRender(ip, (folder / "vistacast.ini").string(), [&job](GvOxRenderJob& chosen) {
        chosen = job;
        return true;
    });
    EXPECT_EQ(headless::LiveThreadCount(), 0);
}

TEST_F(RenderCommand, AFailedWriteLeavesTheOldFileAndIsReportedAfterTheRender) {
    Walls();
    GvOxRenderJob job = Job(Camera(0, 0));
    job.width = 64;
    job.height = 32;
    // A quality the JPEG writer refuses: the frame renders, its file is not written.
    job.format = 1;
    // JPEG quality ends at 100, so 101 fails in the writer, after the picture has been rendered.
    job.quality = 101;
    const std::filesystem::path old = folder / "pan.hlgv";
    {
        std::FILE* file = std::fopen(old.string().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // Twelve characters, written without a terminating zero. The size is still 12 after the
        // render if the file was neither truncated nor replaced.
        std::fputs("old panorama", file);
        std::fclose(file);
    }
    Render(job);
    EXPECT_TRUE(ended);
    EXPECT_EQ(std::filesystem::file_size(old), 12u);
    const std::vector<headless::MessageBoxRecord> boxes = headless::MessageBoxes();
    // SetUp cleared the record, so this one box belongs to the failed write, and its text must
    // name the file.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(old.string()), std::string::npos);
}

TEST_F(RenderCommand, TheInformationPageShowsTheJob) {
    Walls();
    GvOxRenderJob job = Job(Camera(0, 0));
    job.width = 64;
    job.height = 32;
    // Setting just the second flag gives "No,Yes", so mixed-up controls would be noticed. The two
    // dither options below differ for the same reason.
    job.hostFlags[1] = 1;
    gammaMgr.SetDitherTrue(1);
    gammaMgr.SetDitherPaletted(0);
    std::string camera, size, flags, output, gammaOptions;
    HFONT pageFont = nullptr;
    std::vector<HFONT> fonts;
    LONG outputWidth = -1, controlWidth = -1;
    Render(job, [&](HWND dialog) {
        IRollupWindow* rollup = GetIRollup(GetDlgItem(dialog, IdcRollup));
        // On failure this leaves the lambda, not the test; the strings then stay empty and the
        // checks after the render fail.
        ASSERT_NE(rollup, nullptr);
        HWND page = rollup->GetPanelDlg(0);
        // Pairs with GetIRollup. The page's window handle stays usable after the interface is
        // released.
        ReleaseIRollup(rollup);
        char text[MAX_PATH];
        const auto read = [page, &text](int id) {
            // The buffer is shared by the reads, so its text is copied into a string before the
            // next one.
            GetDlgItemText(page, id, text, sizeof text);
            return std::string(text);
        };
        camera = read(IdcCamera);
        size = read(IdcWidth) + "x" + read(IdcHeight) + " " + read(IdcImageAspect);
        flags = read(IdcFlag1) + "," + read(IdcFlag2);
        gammaOptions = read(IdcGammaDither) + "," + read(IdcGammaDitherPaletted);
        output = read(IdcOutput);
        pageFont = reinterpret_cast<HFONT>(SendMessage(page, WM_GETFONT, 0, 0));
        // The order matters: fonts[2] belongs to the output control and is used for measuring
        // below.
        for (int id : {IdcCamera, IdcRangeStart, IdcOutput, IdcGammaDither})
            fonts.push_back(reinterpret_cast<HFONT>(SendDlgItemMessage(page, id, WM_GETFONT, 0, 0)));
        HWND control = GetDlgItem(page, IdcOutput);
        RECT client{};
        GetClientRect(control, &client);
        controlWidth = client.right;
        HDC dc = GetDC(control);
        // A fresh device context has the default font, so the control's own font must be selected
        // to get the width as drawn. The earlier font is put back before the context is released.
        HGDIOBJ previous = SelectObject(dc, fonts[2]);
        SIZE extent{};
        GetTextExtentPoint32(dc, output.c_str(), int(output.size()), &extent);
        SelectObject(dc, previous);
        ReleaseDC(control, dc);
        outputWidth = extent.cx;
    });
    EXPECT_EQ(camera, "Camera01");
    EXPECT_EQ(size, "64x32 2.0000");
    EXPECT_EQ(flags, "No,Yes");
    EXPECT_EQ(gammaOptions, "Yes,No");
    // The output name is fitted to its control in the page's bold font: its end is kept.
    const std::string name = (folder / "pan.hlgv").string();
    // Guards the substr below, where size() - 8 would wrap round for a shorter text.
    ASSERT_GE(output.size(), 8u);
    EXPECT_EQ(output.substr(output.size() - 8), "pan.hlgv");
    EXPECT_LE(outputWidth, controlWidth);
    // The dots are expected only when the name was shortened; a short temporary path may fit
    // whole.
    if (output != name) {
        EXPECT_EQ(output.substr(0, 3), "...");
    }
    ASSERT_EQ(fonts.size(), 4u);
    EXPECT_NE(fonts[0], nullptr);
    // The four controls share one font, and it is not the font of the page itself.
    EXPECT_NE(fonts[0], pageFont);
    for (HFONT font : fonts) EXPECT_EQ(font, fonts[0]);
    // The page freed its bold font when it closed.
    EXPECT_FALSE(DeleteObject(fonts[0]));
}

TEST_F(RenderCommand, ThePhaseShowsTheMemoryInUse) {
    Walls();
    GvOxRenderJob job = Job(Camera(0, 0));
    job.width = 64;
    job.height = 32;
    Render(job);
    double physical = -1, swapped = -1;
    // sscanf returns the number of values it converted, so 2 means that the fixed text and both
    // figures were matched.
    ASSERT_EQ(std::sscanf(memory.c_str(), "Memory: %lf MB physical, %lf MB virtual", &physical, &swapped), 2) << memory;
    EXPECT_GT(physical, 0.0);
    EXPECT_GE(swapped, 0.0);
}

// The host's interface without a current renderer.
class NoRendererInterface : public Interface {
public:
    // Null here means that the host has no renderer to offer, which the dialog must handle before
    // it starts a thread.
    Renderer* GetCurrentRenderer() override { return nullptr; }
};

TEST_F(RenderRoad, WithoutARendererTheProgressDialogEndsAsAbortedAndStartsNoThread) {
    NoRendererInterface host;
    GvOxRenderProgress progress(&host, (folder / "vistacast.ini").string());
    progress.CopyJob(Job(Camera(0, 0)));
    // No driver is set, so the dialog has to end by itself. It returns the abort button's id, yet
    // Continuing stays true: the progress object is not marked as aborted.
    EXPECT_EQ(progress.RunProgressDialog(), IdcAbort);
    EXPECT_EQ(headless::LiveThreadCount(), 0);
    EXPECT_TRUE(progress.Continuing());
}

TEST_F(RenderCommand, TheResultIsShownInThePreviewWhileTheFaceWindowWaits) {
    Walls();
    GvOxRenderJob job = Job(Camera(0, 0));
    job.width = 64;
    job.height = 32;
    job.showResult = 1;
    bool faceWindowDisabled = false;
    Render(job, [&faceWindowDisabled](HWND) {
        // Read while the progress dialog is open. A missing bitmap or window leaves the flag
        // false, so the test fails instead of using a null pointer.
        HWND window = theFaceBitmap.bitmap ? theFaceBitmap.bitmap->GetWindow() : nullptr;
        faceWindowDisabled = window && !IsWindowEnabled(GetWindow(window, GW_CHILD));
    });
    EXPECT_TRUE(faceWindowDisabled);
    // The face bitmap outlives the command, and its child window must be enabled again.
    ASSERT_NE(theFaceBitmap.bitmap, nullptr);
    EXPECT_TRUE(IsWindowEnabled(GetWindow(theFaceBitmap.bitmap->GetWindow(), GW_CHILD)));
    // showResult has opened the preview; TearDown closes it.
    EXPECT_NE(ThePanoramaWindow().FrameWindow(), nullptr);
    EXPECT_NE(ThePanoramaWindow().Engine(), nullptr);
}

TEST_F(RenderCommand, TheDialogsPlacementIsKeptInTheIniFile) {
    Walls();
    GvOxRenderJob job = Job(Camera(0, 0));
    job.width = 64;
    job.height = 32;
    const std::string ini = (folder / "vistacast.ini").string();
    Render(job);
    // The default of -1 makes a missing key fail the comparison.
    EXPECT_GT(GetPrivateProfileInt("Render Progress", "mLocH", -1, ini.c_str()), 0);
    // The stored position is changed between the two renders, so the second dialog can reach 40,
    // 30 only by reading the file.
    WritePrivateProfileString("Render Progress", "mLocX", "40", ini.c_str());
    WritePrivateProfileString("Render Progress", "mLocY", "30", ini.c_str());
    RECT placed = {};
    // Measured while the dialog is open, since its window is gone after the command.
    Render(job, [&placed](HWND dialog) { GetWindowRect(dialog, &placed); });
    EXPECT_EQ(placed.left, 40);
    EXPECT_EQ(placed.top, 30);
}

TEST_F(RenderCommand, ASettingsDialogThatDoesNotRenderRendersNothing) {
    bool asked = false;
    DoRender(ip, (folder / "vistacast.ini").string(), [&asked](GvOxRenderJob&) {
        asked = true;
        // False means that the user did not choose to render. The asked flag shows that the
        // callback ran, so the missing bitmap is due to its answer.
        return false;
    });
    EXPECT_TRUE(asked);
    EXPECT_EQ(theFaceBitmap.bitmap, nullptr);
}

}  // namespace
