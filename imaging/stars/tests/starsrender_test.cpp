/*
 * Renders star fields into a small image and checks the resulting pixels, mostly through the red
 * channel. The fixture builds a 64 by 48 black image, a log and a temporary folder for each test;
 * the test then adds cameras, writes a star database and calls Render, which hands the current
 * settings, image and scene to the filter. Stars add to what the image already holds, so a second
 * render needs Blacken first. Expected positions come from the camera's projection, and expected
 * brightness from the share of a pixel that a star covers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "animate.h"
#include "bitmapstorage.h"
#include "cameranodes.h"
#include "cameraobject.h"
#include "inode.h"
#include "interfacecontrols.h"
#include "kit/moduleinstance.h"
#include "modulescene.h"
#include "starsfilter.h"
#include "systemlog.h"
#include "test_storage.h"

namespace {

constexpr float DegreesToRadians = 0.017453292f;

struct Direction {
    float x, y, z, magnitude;
};

// Writes the float's bits lowest byte first whatever the host's byte order: 1.0f is 0x3F800000 and
// becomes 00 00 80 3F.
void PutFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
}

// Builds a database image: a 4-byte count, lowest byte first, then 17 bytes per star, made of four
// floats and one more byte. One star therefore takes 4 + 17 = 21 bytes, and the error cases depend
// on that exact length.
std::vector<uint8_t> Database(const std::vector<Direction>& stars)
{
    std::vector<uint8_t> bytes;
    const uint32_t count = static_cast<uint32_t>(stars.size());
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(count >> (8 * i)));
    }
    for (const Direction& star : stars) {
        for (float value : {star.x, star.y, star.z, star.magnitude}) {
            PutFloat(bytes, value);
        }
        bytes.push_back(0x5A);
    }
    return bytes;
}

class StarsRender : public ModuleScene {
protected:
    StarsRender() : ModuleScene(hInstance) {}

    void SetUp() override
    {
        ModuleScene::SetUp();
        standin::TheSystemLog()->Clear();
        // Process id and test name keep tests that run at the same time in separate folders.
        folder =
            std::filesystem::temp_directory_path() /
            ("stars-" + std::to_string(getpid()) + "-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        BitmapInfo info;
        info.SetWidth(64);
        info.SetHeight(48);
        auto* storage = new CurvedStorage;
        storage->AllocateStorage(&info, nullptr, 2);
        image = std::make_unique<Bitmap>(nullptr, storage);
        Blacken();
        renderInfo = RenderInfo{};
        image->Storage()->SetRenderInfo(&renderInfo);
        // Starts from the defaults, so a star has size 1.5 and hence radius 0.75. Motion blur is
        // switched off to give tests whole, unstreaked stars unless they ask for streaks.
        config = StarsConfig{};
        std::strcpy(config.camera, "Sky");
        config.motionBlur = 0;
    }

    void TearDown() override
    {
        // The map paths are cleared while the scene interface is still up, so this comes before
        // the base class's TearDown.
        standin::SetMapPaths(ip, {});
        // A failed assertion can leave a test between AnimateOn and AnimateOff; this ends the mode
        // for the next one.
        AnimateOff();
        image.reset();
        std::filesystem::remove_all(folder);
        ModuleScene::TearDown();
    }

    // Makes a camera with its field of view given in degrees and its transform set at time 0. With
    // the default transform it looks down -Z, so a star at (0, 0, -1) falls on the image centre.
    INode* Camera(const char* name, float fovDegrees, const Matrix3& tm = Matrix3())
    {
        auto* camera = new CameraObject();
        camera->SetFOV(0, fovDegrees * DegreesToRadians);
        INode* node = ip->CreateObjectNode(camera);
        node->SetNodeName(name);
        node->SetNodeTransform(0, tm);
        return node;
    }

    std::string WriteDatabase(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (folder / name).string();
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }

    // Changes only the settings, so it must follow any Fresh call, which resets them. The name may
    // be a full path or a bare file name to be searched for.
    void UseDatabase(const std::string& name)
    {
        config.database = 1;
        std::snprintf(config.databaseName, sizeof(config.databaseName), "%s", name.c_str());
    }

    // A scene and an image of its own, for the next row of a table.
    void Fresh()
    {
        // Cameras, settings, database files and log entries made before this call are gone
        // afterwards. The test framework's own TearDown later matches the last SetUp here.
        TearDown();
        SetUp();
    }

    void Blacken()
    {
        const BMM_Color_64 black{};
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                image->PutPixels(x, y, 1, &black);
            }
        }
    }

    // The image's total red. Compared with the sum expected from the stars, it reveals light drawn
    // anywhere else without checking each pixel.
    uint64_t RedSum()
    {
        uint64_t sum = 0;
        for (uint16_t red : Reds()) {
            sum += red;
        }
        return sum;
    }

    BOOL Render()
    {
        // The settings are handed over again on each call, so a change to config counts from the
        // next Render on.
        EXPECT_TRUE(filter.ReadConfigBlock(&config));
        filter.SetSource(image.get());
        filter.SetInterface(ip);
        return filter.RenderFilter(nullptr);
    }

    uint16_t Red(int x, int y)
    {
        BMM_Color_64 pixel{};
        image->GetPixels(x, y, 1, &pixel);
        return pixel.r;
    }

    std::vector<uint16_t> Reds()
    {
        // Row by row, so pixel (x, y) is found at index y * 64 + x.
        std::vector<uint16_t> reds;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                reds.push_back(Red(x, y));
            }
        }
        return reds;
    }

    // Returns the newest log text, or an empty string when nothing was logged, and checks the
    // entry's type, title and dialogue flag on the way. These are EXPECT checks because ASSERT
    // cannot be used in a function that returns a value.
    std::string LastError()
    {
        const auto& entries = standin::TheSystemLog()->Entries();
        if (entries.empty()) {
            return "";
        }
        const LogSysEntry& last = entries.back();
        EXPECT_EQ(last.type, 1u);
        EXPECT_TRUE(last.dialogue);
        EXPECT_EQ(last.title, "Starfield Error");
        return last.text;
    }

    std::filesystem::path folder;
    RenderInfo renderInfo;
    std::unique_ptr<Bitmap> image;
    StarsConfig config;
    StarsFilter filter;
};

TEST_F(StarsRender, DatabaseStarsLandWhereTheCameraProjectsThem)
{
    struct Case {
        std::vector<Direction> stars;
        std::vector<std::pair<int, int>> corners;  // the pixel corner each star falls on
    };
    // 90 degrees across 64 pixels: a direction (x, y, -1) falls at (32 + 32 x, 24 - 32 y).
    const Case cases[] = {
        {{{0, 0, -1, 0}}, {{32, 24}}},
        {{{0, 0, -1, 0}, {0.25f, 0, -1, 0}}, {{32, 24}, {40, 24}}},
        {{{0, 0, -2, 0}, {0, -0.25f, -1, 0}, {-0.5f, 0.25f, -1, 0}},
         {{32, 24}, {32, 32}, {16, 16}}},
        {{{0, 0, 1, 0}, {1, 0, 0, 0}, {0.5f, 0, -1, 0}}, {{48, 24}}},  // behind and beside: unseen
    };
    // Used for the trace first and raised only when the file name is built, so both show the same
    // number.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        Fresh();
        Camera("Sky", 90.0f);
        UseDatabase(WriteDatabase("case" + std::to_string(index++) + ".stb", Database(c.stars)));
        ASSERT_TRUE(Render()) << LastError();
        // A disc of radius 0.75 on a pixel corner: each of the four pixels gets 0.375 of 255.
        const int part = 95 * 0xFF00 / 255;
        // 0.375 of 255 is 95 in whole levels, and 95 * 0xFF00 / 255 = 24320 in 16 bits. The
        // corners lie at least 8 pixels apart, so no pixel is shared and the stars' light can
        // simply be added up.
        uint64_t expected = 0;
        for (auto [x, y] : c.corners) {
            for (auto [px, py] : {std::pair{x - 1, y - 1}, {x, y - 1}, {x - 1, y}, {x, y}}) {
                EXPECT_NEAR(Red(px, py), part, 256) << px << "," << py;
            }
            expected += 4 * part;
        }
        // The tolerance is 256 for each of the four pixels of a star. An unseen star drawn by
        // mistake would add 4 * 24320 = 97280 and exceed it by far.
        EXPECT_NEAR(static_cast<double>(RedSum()), static_cast<double>(expected),
                    4.0 * 256 * c.corners.size());
    }
}

TEST_F(StarsRender, SmallStarsAreBoxesOfThePixelAspect)
{
    struct Case {
        float size;
        float aspect;
        int level;  // what each of the four pixels round the star's corner gets of 255
    };
    // A disc of radius 0.75 covers 0.375 of each; a box of 0.5 by 0.5 a sixteenth, by 0.5 x 2 an
    // eighth.
    const Case cases[] = {{1.5f, 1.0f, 95}, {0.5f, 1.0f, 15}, {0.5f, 2.0f, 31}};
    // The level is the covered share of 255 in whole numbers. A 0.5 by 0.5 box centred on a corner
    // puts 0.25 * 0.25 = 1/16 in each pixel, giving 15; at aspect 2 it is 1 tall, so 0.25 * 0.5 =
    // 1/8 gives 31.
    for (const Case& c : cases) {
        Fresh();
        // The aspect belongs to the bitmap info used for allocation, so the fixture's image is
        // replaced by a new one. Its new storage needs the render information set again, or
        // rendering would end with an error.
        BitmapInfo info;
        info.SetWidth(64);
        info.SetHeight(48);
        info.SetAspect(c.aspect);
        auto* storage = new CurvedStorage;
        storage->AllocateStorage(&info, nullptr, 2);
        image = std::make_unique<Bitmap>(nullptr, storage);
        Blacken();
        image->Storage()->SetRenderInfo(&renderInfo);
        Camera("Sky", 90.0f);
        config.size = c.size;
        UseDatabase(WriteDatabase("small.stb", Database({{0, 0, -1, 0}})));
        ASSERT_TRUE(Render()) << LastError();
        for (auto [x, y] : {std::pair{31, 23}, {32, 23}, {31, 24}, {32, 24}}) {
            EXPECT_NEAR(Red(x, y), c.level * 0xFF00 / 255, 256)
                << c.size << " " << c.aspect << " " << x << "," << y;
        }
        EXPECT_NEAR(static_cast<double>(RedSum()), 4.0 * c.level * 256, 4.0 * 256)
            << c.size << " " << c.aspect;
    }
}

TEST_F(StarsRender, PixelsAreReadAndWrittenInTheSameSpace)
{
    // A storage whose gamma reads are half its stored red and green: stars add to what is stored,
    // and pixels no star touches stay bit for bit.
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The ramps stay low enough that adding a star cannot saturate: red is at most 200 *
            // 63 = 12600, and 12600 + 24320 is well below 65535.
            const BMM_Color_64 pixel{static_cast<uint16_t>(200 * x), static_cast<uint16_t>(300 * y),
                                     1000, 0};
            image->PutPixels(x, y, 1, &pixel);
        }
    }
    const std::vector<uint16_t> before = Reds();
    Camera("Sky", 90.0f);
    UseDatabase(WriteDatabase("space.stb", Database({{0, 0, -1, 0}})));
    ASSERT_TRUE(Render()) << LastError();
    const std::vector<uint16_t> after = Reds();
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool touched = (x == 31 || x == 32) && (y == 23 || y == 24);
            const uint16_t expected =
                touched ? static_cast<uint16_t>(200 * x + 95 * 256) : before[y * 64 + x];
            // At x = 31 the stored red is 6200, so 30520 is expected. A star added to the halved
            // reading would give about 27420, outside the tolerance of 256. Untouched pixels get
            // no tolerance at all.
            EXPECT_NEAR(after[y * 64 + x], expected, touched ? 256 : 0) << x << "," << y;
        }
    }
}

TEST_F(StarsRender, TheCamerasTurnChoosesTheStarsInView)
{
    // Turned a quarter about Y, the camera looks down world -X or +X: one of the three stars.
    Camera("Sky", 90.0f, RotateYMatrix(90.0f * DegreesToRadians));
    UseDatabase(WriteDatabase("turn.stb", Database({{-1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, -1, 0}})));
    ASSERT_TRUE(Render()) << LastError();
    EXPECT_NEAR(Red(32, 24), 95 * 256, 256);
    // The total equals one star's light, which shows that the star behind the camera and the one
    // at its side add nothing.
    EXPECT_NEAR(static_cast<double>(RedSum()), 4.0 * 95 * 256, 4.0 * 256);
}

TEST_F(StarsRender, TwoRendersOfTheDefaultsAreEqual)
{
    INode* camera = Camera("Sky", 60.0f);
    // The camera turns, so the stars streak.
    AnimateOn();
    // With animation on, this sets a key at 160 and leaves the pose at 0 as it was, so the camera
    // moves between the two times.
    camera->SetNodeTransform(160, RotateYMatrix(0.02f));
    AnimateOff();
    renderInfo.renderTime[0] = renderInfo.renderTime[1] = 160;
    image->Storage()->SetRenderInfo(&renderInfo);
    // Undoes the fixture's changes, so motion blur is on again and the stars come from the seed
    // instead of a database. The camera name has to be filled in again.
    config = StarsConfig{};
    std::strcpy(config.camera, "Sky");
    ASSERT_TRUE(Render()) << LastError();
    const std::vector<uint16_t> first = Reds();
    // Two black images would also be equal, so the first render must have drawn something.
    EXPECT_GT(RedSum(), 0u);
    Blacken();
    ASSERT_TRUE(Render()) << LastError();
    EXPECT_EQ(Reds(), first);
}

TEST_F(StarsRender, AFieldOfViewOfZeroIsATenthOfADegree)
{
    Camera("Sky", 0.0f);
    UseDatabase(WriteDatabase("narrow.stb",
                              Database({{0, 0, -1, 0}, {0.0005f, 0, -1, 0}, {0.01f, 0, -1, 0}})));
    ASSERT_TRUE(Render()) << LastError();
    // The centre star on its corner; 0.0005 to the side lands 32 x 0.0005 / tan(0.05 degrees) =
    // 18.3 columns to the right; 0.01 to the side is far off the image.
    EXPECT_NEAR(Red(32, 24), 95 * 256, 256);
    EXPECT_GT(Red(50, 23), 0);
    EXPECT_GT(Red(50, 24), 0);
    // The star's centre lies near column 50.3 and its radius is 0.75, so it ends near 51.1 and
    // does not reach column 52.
    EXPECT_EQ(Red(52, 24), 0);
}

TEST_F(StarsRender, FieldsDrawEachMotionOnItsOwnLines)
{
    // The camera turns at an even pace: the star moves the same way from 0 to 80 and 80 to 160.
    INode* camera = Camera("Sky", 90.0f);
    AnimateOn();
    camera->SetNodeTransform(80, RotateYMatrix(0.2f));
    camera->SetNodeTransform(160, RotateYMatrix(0.4f));
    AnimateOff();
    config.motionBlur = 1;
    config.blurAmount = 100;
    config.dimming = 0;
    UseDatabase(WriteDatabase("fields.stb", Database({{0, 0, -1, 0}})));
    double centres[2][2] = {};  // [field order][line parity]
    for (int fieldOdd : {0, 1}) {
        // The image is cleared between the two field orders, since the second streak would
        // otherwise be added to the first. Fresh would not do here, because it would also remove
        // the animated camera.
        Blacken();
        // The two fields have their own render times, 80 and 160; only the field order changes
        // between the passes.
        renderInfo = {0, 1, fieldOdd, {80, 160}};
        image->Storage()->SetRenderInfo(&renderInfo);
        ASSERT_TRUE(Render()) << LastError();
        for (int parity : {0, 1}) {
            // The brightness-weighted mean column of the lines of one parity tells where that
            // field's streak lies. A star in column 10 with twice the light of one in column 40
            // would give (2 * 10 + 40) / 3 = 20.
            double weight = 0.0;
            double sum = 0.0;
            for (int y = parity; y < 48; y += 2) {
                for (int x = 0; x < 64; ++x) {
                    weight += Red(x, y);
                    sum += x * static_cast<double>(Red(x, y));
                }
            }
            // Stops the test before a field without any light causes a division by zero.
            ASSERT_GT(weight, 0.0) << fieldOdd << " " << parity;
            centres[fieldOdd][parity] = sum / weight;
        }
    }
    // Each field's streak lies on its side of the position at 80, about 6.5 columns long.
    EXPECT_GT(std::fabs(centres[0][0] - centres[0][1]), 4.0);
    // Reversing the field order must swap the streaks between even and odd lines, so the centres
    // match crosswise.
    EXPECT_NEAR(centres[0][0], centres[1][1], 0.5);
    EXPECT_NEAR(centres[0][1], centres[1][0], 0.5);
}

// Each row breaks one thing in a scene that would otherwise render, then expects its own message
// and an unchanged image.
TEST_F(StarsRender, ErrorsAreLoggedAndNothingIsDrawn)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* message;
    };
    const Case cases[] = {
        {"no render information", [this] { image->Storage()->SetRenderInfo(nullptr); },
         "No rendering info"},
        {"not perspective",
         [this] {
             renderInfo.projType = 1;
             image->Storage()->SetRenderInfo(&renderInfo);
         },
         "Not a perspective view"},
        {"no such camera", [this] { std::strcpy(config.camera, "Nowhere"); }, "Camera not found"},
        {"no database", [this] { UseDatabase("missing.stb"); }, "Can't locate star database file"},
        {"a database one byte long",
         [this] {
             std::vector<uint8_t> bytes = Database({{0, 0, -1, 0}});
             // One star takes 21 bytes, so this file has 22 and its length no longer fits its
             // count.
             bytes.push_back(0);
             UseDatabase(WriteDatabase("long.stb", bytes));
         },
         "Error in star database file"},
        {"a database of no stars", [this] { UseDatabase(WriteDatabase("none.stb", Database({}))); },
         "Error in star database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Camera("Sky", 90.0f);
        // Runs after Fresh and Camera, because Fresh would wipe out the change it makes. The
        // pixels are copied only after that, so they show what Render itself does.
        c.prepare();
        const std::vector<uint16_t> before = Reds();
        EXPECT_FALSE(Render());
        EXPECT_EQ(LastError(), c.message);
        EXPECT_EQ(Reds(), before);
    }
}

TEST_F(StarsRender, TheDatabaseIsFoundOnTheMapPaths)
{
    Camera("Sky", 90.0f);
    WriteDatabase("mapped.stb", Database({{0, 0, -1, 0}}));
    // The first folder does not exist, so the search has to go on to the second. The bare name in
    // the settings gives no hint where the file is.
    standin::SetMapPaths(ip, {(folder / "elsewhere").string(), folder.string()});
    UseDatabase("mapped.stb");
    ASSERT_TRUE(Render()) << LastError();
    EXPECT_NEAR(Red(32, 24), 95 * 256, 256);
}

TEST_F(StarsRender, TheCameraWalkVisitsChildrenDepthFirstAndStops)
{
    INode* a = Camera("A", 45.0f);
    INode* b = Camera("B", 45.0f);
    INode* c = Camera("C", 45.0f);
    // Builds the chain A, B, C with D beside A under the root. Visiting children before siblings
    // gives A, B, C, D; going level by level would give A, D, B, C.
    a->AttachChild(b);
    b->AttachChild(c);
    Camera("D", 45.0f);
    INode* root = ip->RootNode();
    std::vector<std::string> seen;
    EXPECT_TRUE(FindCameraNode(root, [&](INode* node) {
        seen.emplace_back(node->GetNodeName());
        return true;
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "D"}));
    seen.clear();
    EXPECT_FALSE(FindCameraNode(root, [&](INode* node) {
        seen.emplace_back(node->GetNodeName());
        // True asks for the next camera and false ends the walk. The second camera makes the size
        // 2, so the walk stops there and returns false itself.
        return seen.size() < 2;
    }));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(FindCameraByName(root, "C"), c);
    EXPECT_EQ(CameraNames(root), (std::vector<std::string>{"A", "B", "C", "D"}));
    // The root node is given back only after the last walk that uses it.
    ip->ReleaseTempNode(root);
}

}  // namespace
