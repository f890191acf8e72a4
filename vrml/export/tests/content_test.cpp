// What the exporter writes inside a node's separator: materials and textures, meshes, the host's
// primitives, cameras and lights, with the values the host holds.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "animate.h"
#include "cameraobject.h"
#include "coinread.h"
#include "dudunodes.h"
#include "exportfixture.h"
#include "exportoptions.h"
#include "interfacecontrols.h"
#include "iparamb.h"
#include "lightobject.h"
#include "material.h"
#include "readback.h"
#include "resource.h"
#include "simpleobject.h"
#include "vrmlstring.h"

namespace {

// Each export test builds a small scene, sets the dialog's controls through Written and searches
// the returned text for exact fragments. Written also reads the file with Coin and with our own
// reader, so a fragment that looks right in a broken file still fails. The Coin result stays in
// the fixture for tests that need it. Tests that export several scenes reset the scene in between,
// so text from an earlier one cannot satisfy a later check. The last two tests call the string and
// node-type functions directly, without a scene.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Expected fragments span several lines, and leading spaces would break the match, so indentation
// is switched off.
void Flat(HWND d) {
    ExportTest::SetCheck(d, IDC_SHOW_PROGRESS, false);
    ExportTest::SetCheck(d, IDC_INDENT, false);
}

// A unit square of two triangles in the host's XY plane, material ids 0 and 1.
TriObject* Square() {
    TriObject* t = CreateNewTriObject();
    Mesh& m = t->mesh;
    m.setNumVerts(4);
    m.setVert(0, 0, 0, 0);
    m.setVert(1, 1, 0, 0);
    m.setVert(2, 1, 1, 0);
    m.setVert(3, 0, 1, 0);
    m.setNumFaces(2);
    // Both faces run counter-clockwise seen from +Z, so their normals point along +Z of the host.
    m.faces[0].setVerts(0, 1, 2);
    m.faces[1].setVerts(0, 2, 3);
    // Sharing one smoothing group makes the square smooth throughout; the normals test changes one
    // face to break that.
    m.faces[0].setSmGroup(1);
    m.faces[1].setSmGroup(1);
    m.faces[1].setMatID(1);
    return t;
}

Object* Primitive(Class_ID id) {
    return static_cast<Object*>(GetCOREInterface()->CreateInstance(GeomObjectSuperClass, id));
}

StdMat* Material(const Color& diffuse) {
    StdMat* m = NewDefaultStdMat();
    m->SetDiffuseColour(diffuse, 0);
    return m;
}

BitmapTex* Bitmap(const char* file) {
    BitmapTex* b = NewDefaultBitmapTex();
    b->SetBitmapFileName(file);
    return b;
}

StdMat* Textured(const char* file) {
    StdMat* m = Material(Color(1, 1, 1));
    // Slot 1 is the one whose bitmap the tests expect to find in the file as Texture2.
    m->SetSubTexmap(1, Bitmap(file));
    return m;
}

}  // namespace

// Every file these tests write also reads whole with Coin3D and with our reader.
class Content : public ExportTest {
protected:
    // The checks are EXPECT and not ASSERT, because a fatal GoogleTest assertion cannot be used in
    // a function that returns a value.
    std::string Written(const std::function<void(HWND)>& controls) {
        std::string text = Export(controls);
        coin = ReadWithCoin(file);
        EXPECT_TRUE(coin.read) << text;
        // Images Coin cannot open are listed in missingTextures and not here, so tests can name
        // textures that do not exist.
        EXPECT_EQ(coin.errors, std::vector<std::string>()) << text;
        EXPECT_EQ(ReadBackExport(file).errors, std::vector<std::string>()) << text;
        return text;
    }
    // This holds the result of the latest Written call and is overwritten by the next.
    CoinRead coin;
};

TEST_F(Content, PrimitivesMatchTheHostsShapes) {
    struct Row {
        const char* what;
        Class_ID id;
        // Each pair is a parameter index and the value to set there at time 0.
        std::vector<std::pair<int, float>> floats;
        std::vector<std::pair<int, int>> ints;
        std::vector<const char*> lines;
    };
    // The host's solids stand on their base while VRML centres its own, so each is moved by half
    // its height along y: 30 gives 15 and -10 gives -5. VRML heights are positive, so the cone of
    // height -10 is first turned by pi about x; the following translation of 5 then acts in the
    // turned frame and ends at -5. The box's first three parameters come out as depth, width and
    // height.
    const Row rows[] = {
        {"sphere", Class_ID(0x11, 0), {{0, 7.0f}}, {}, {"Sphere { radius 7 }"}},
        {"cylinder of height -10",
         Class_ID(0x12, 0),
         {{0, 3.0f}, {1, -10.0f}},
         {},
         {"Translation { translation 0 -5 0 }", "Cylinder { radius 3 height 10 }"}},
        {"cone of height -10",
         Class_ID(0xA86C23DD, 0),
         {{0, 5.0f}, {1, 0.0f}, {2, -10.0f}},
         {},
         {"Rotation { rotation 1 0 0 3.142 }", "Translation { translation 0 5 0 }",
          "Cone { bottomRadius 5 height 10 }"}},
        {"box of 10 x 20 x 30",
         Class_ID(0x10, 0),
         {{0, 10.0f}, {1, 20.0f}, {2, 30.0f}},
         {},
         {"Translation { translation 0 15 0 }", "Cube { width 20 height 30  depth 10 }"}},
    };
    for (const Row& r : rows) {
        standin::ResetScene(ip);
        Object* o = Primitive(r.id);
        ASSERT_NE(o, nullptr) << r.what;
        IParamBlock* block = o->GetParamBlock()->GetParamBlock();
        for (auto [i, v] : r.floats) block->SetValue(i, 0, v);
        for (auto [i, v] : r.ints) block->SetValue(i, 0, v);
        Add(o, "Shape");
        const std::string text = Written(Flat);
        // The line break added to each line fixes its end, but the lines may stand anywhere and in
        // any order.
        for (const char* line : r.lines)
            EXPECT_TRUE(Contains(text, std::string(line) + "\n")) << r.what << ": " << line << "\n" << text;
        // Without this, a shape written both as a primitive and as a mesh would pass.
        EXPECT_FALSE(Contains(text, "IndexedFaceSet")) << r.what;
    }
}

TEST_F(Content, PrimitivesThatVRMLCannotShowExactlyAreMeshes) {
    Object* box = Primitive(Class_ID(0x10, 0));
    // Parameter 5 is not one of the three sizes that the Cube row sets; the value 2 here is enough
    // to make the box a mesh.
    box->GetParamBlock()->GetParamBlock()->SetValue(5, 0, 2);
    Add(box, "Segmented");
    Object* cone = Primitive(Class_ID(0xA86C23DD, 0));
    // Parameter 1 was 0 for the pointed cone. Any other value cuts the tip off, and VRML's Cone
    // has only a bottom radius.
    cone->GetParamBlock()->GetParamBlock()->SetValue(1, 0, 2.0f);
    Add(cone, "Frustum");
    std::string text = Written(Flat);
    EXPECT_FALSE(Contains(text, "Cube {"));
    EXPECT_FALSE(Contains(text, "Cone {"));
    EXPECT_TRUE(Contains(text, "IndexedFaceSet"));

    standin::ResetScene(ip);
    Add(Primitive(Class_ID(0x11, 0)), "Ball");
    // Written takes a single function, so Flat is called inside it before the extra control is
    // set.
    text = Written([](HWND d) {
        Flat(d);
        SetCheck(d, IDC_PRIMITIVES, false);
    });
    EXPECT_FALSE(Contains(text, "Sphere {"));
    EXPECT_TRUE(Contains(text, "IndexedFaceSet"));
}

TEST_F(Content, MaterialsAndTextures) {
    INode* plain = Add(Square(), "Plain");
    // This node gets no material, so its wire colour has to serve as the diffuse colour: 255, 0, 0
    // is written as 1 0 0.
    plain->SetWireColor(RGB(255, 0, 0));
    INode* standard = Add(Square(), "Standard");
    StdMat* s = Material(Color(0, 0.5f, 1));
    s->SetOpacity(1.0f, 0);
    standard->SetNodeMaterial(s);
    INode* glowing = Add(Square(), "Glowing");
    StdMat* g = Material(Color(1, 0.5f, 0));
    // The emissive colour is the diffuse colour times the self-illumination: (1, 0.5, 0) times 0.5
    // gives 0.5 0.25 0. Transparency is one minus opacity, so 0.25 gives 0.75.
    g->SetSelfIllumination(0.5f, 0);
    g->SetOpacity(0.25f, 0);
    g->SetMaterialOption(1);
    glowing->SetNodeMaterial(g);
    const std::string text = Written(Flat);
    EXPECT_TRUE(Contains(
        text,
        "DEF Plain Separator {\nTranslation { translation 0 0 0 }\nMaterial {\ndiffuseColor 1 0 0\n}\nTexture2 {}\n"))
        << text;
    EXPECT_TRUE(Contains(text, "diffuseColor 0 0.5 1\nspecularColor 0.9 0.9 0.9\nshininess 0.1\ntransparency 0\n}\n"))
        << text;
    EXPECT_TRUE(Contains(text, "transparency 0.75\nemissiveColor 0.5 0.25 0\n}\n")) << text;
    // Equal first and last positions mean a single occurrence, and the check above has shown there
    // is one. Materials that do not glow must therefore leave the field out.
    EXPECT_EQ(text.find("emissiveColor"), text.rfind("emissiveColor"));
    EXPECT_TRUE(Contains(text, "ShapeHints {\nshapeType UNKNOWN_SHAPE_TYPE\n}\nIndexedFaceSet")) << text;
}

TEST_F(Content, TextureNamesAndPlacement) {
    struct Row {
        const char* what;
        const char* file;
        bool usePrefix;
        const char* prefix;
        const char* filename;
        const char* url;
    };
    // The folders of the host's path are dropped and the prefix is joined with exactly one slash,
    // whether or not it ends in one; an empty prefix adds none. In the quoted row the file holds
    // escaped quotes, while the name Coin reads back has them plain.
    const Row rows[] = {
        {"prefix", "c:\\maps\\brick.jpg", true, "../maps", "filename \"../maps/brick.jpg\"", "../maps/brick.jpg"},
        {"prefix with slash", "c:\\maps\\brick.jpg", true, "../maps/", "filename \"../maps/brick.jpg\"",
         "../maps/brick.jpg"},
        {"no prefix", "c:\\maps\\brick.jpg", false, "../maps", "filename \"brick.jpg\"", "brick.jpg"},
        {"empty prefix", "c:\\maps\\brick.jpg", true, "", "filename \"brick.jpg\"", "brick.jpg"},
        {"quoted name", "c:\\maps\\say \"hi\".jpg", false, "", "filename \"say \\\"hi\\\".jpg\"", "say \"hi\".jpg"},
    };
    for (const Row& r : rows) {
        standin::ResetScene(ip);
        Add(Square(), "Wall")->SetNodeMaterial(Textured(r.file));
        const std::string text = Written([&](HWND d) {
            Flat(d);
            SetCheck(d, IDC_USE_PREFIX, r.usePrefix);
            SetDlgItemText(d, IDC_TEXT_1, r.prefix);
        });
        EXPECT_TRUE(Contains(text, std::string("Texture2 {\n") + r.filename + "\n}\n")) << r.what << "\n" << text;
        // Coin looks for the file of the name the URL gives.
        EXPECT_EQ(coin.missingTextures, std::vector<std::string>{r.url}) << r.what;
        // A bitmap with untouched placement gets no transform node at all.
        EXPECT_FALSE(Contains(text, "Texture2Transform")) << r.what;
    }

    standin::ResetScene(ip);
    StdMat* m = Textured("brick.jpg");
    // The cast holds because Textured has just put a BitmapTex in this slot.
    UVGen* uv = static_cast<BitmapTex*>(m->GetSubTexmap(1))->GetUVGenerator();
    uv->SetUOffset(0.25f, 0);
    uv->SetVTiling(2.0f, 0);
    uv->SetAngle(0.5f, 0);
    Add(Square(), "Placed")->SetNodeMaterial(m);
    const std::string text = Written(Flat);
    // Only one component of offset and tiling was set; the other keeps its default, 0 for the
    // offset and 1 for the tiling.
    EXPECT_TRUE(Contains(text, "Texture2Transform {\ntranslation 0.25 0\nrotation 0.5\nscaleFactor 1 2\n}\n")) << text;
}

TEST_F(Content, MultiMaterialsGiveEveryFaceItsSubMaterial) {
    // Without textures: one Material whose lists hold every sub-material, indexed per face;
    // an id past the sub-materials repeats them.
    MultiMtl* multi = NewDefaultMultiMtl();
    multi->SetSubMaterialCount(2);
    multi->SetSubMaterial(0, Material(Color(1, 0, 0)));
    multi->SetSubMaterial(1, Material(Color(0, 1, 0)));
    TriObject* square = Square();
    // Ids wrap by the number of sub-materials: 3 modulo 2 is 1, the same as face 1's own id, so
    // both entries of materialIndex are 1.
    square->mesh.faces[0].setMatID(3);
    Add(square, "Multi")->SetNodeMaterial(multi);
    std::string text = Written(Flat);
    EXPECT_TRUE(Contains(text, "diffuseColor [ 1 0 0, 0 1 0 ]\n")) << text;
    EXPECT_TRUE(Contains(text, "MaterialBinding { value PER_FACE_INDEXED }\n")) << text;
    EXPECT_TRUE(Contains(text, "materialIndex [\n1,\n1]\n")) << text;

    // With a textured sub-material: one face set per sub-material, each of its own faces.
    multi->SetSubMaterial(1, Textured("grass.png"));
    // The mesh is changed in place under the node already in the scene. Id 2 wraps to sub-material
    // 0 while face 1 keeps 1, so the two triangles now fall into separate face sets.
    square->mesh.faces[0].setMatID(2);
    text = Written(Flat);
    EXPECT_EQ(text.find("PER_FACE_INDEXED"), std::string::npos);
    // Each set keeps the vertex numbers of the whole mesh, so the indices are not renumbered from
    // 0.
    EXPECT_TRUE(Contains(text, "IndexedFaceSet { coordIndex [\n0, 1, 2, -1]\n}\n")) << text;
    EXPECT_TRUE(Contains(text, "IndexedFaceSet { coordIndex [\n0, 2, 3, -1]\n}\n")) << text;
    // Flat leaves the prefix controls alone, so the folder comes from the values the dialog starts
    // with.
    EXPECT_TRUE(Contains(text, "filename \"../maps/grass.png\"")) << text;
}

TEST_F(Content, FacesThatCannotBeShownAreLeftOut) {
    struct Row {
        const char* what;
        void (*spoil)(Mesh&);
        const char* coordIndex;
        bool textured;
    };
    // With four vertices the valid indices are 0 to 3, so index 4 costs the mesh that face. A
    // fault in the texture mapping, such as index 9 or a missing texture face, costs no face but
    // removes the texture coordinates of the whole mesh.
    const Row rows[] = {
        {"sound", [](Mesh&) {}, "coordIndex [\n0, 1, 2, -1,\n0, 2, 3, -1]\n", true},
        {"hidden face", [](Mesh& m) { m.faces[0].Hide(); }, "coordIndex [\n0, 2, 3, -1]\n", true},
        {"vertex out of range", [](Mesh& m) { m.faces[1].v[2] = 4; }, "coordIndex [\n0, 1, 2, -1]\n", true},
        {"texture vertex out of range", [](Mesh& m) { m.tvFace[0].t[1] = 9; },
         "coordIndex [\n0, 1, 2, -1,\n0, 2, 3, -1]\n", false},
        {"texture faces missing", [](Mesh& m) { m.setNumTVFaces(1, true); },
         "coordIndex [\n0, 1, 2, -1,\n0, 2, 3, -1]\n", false},
    };
    for (const Row& r : rows) {
        standin::ResetScene(ip);
        TriObject* square = Square();
        Mesh& m = square->mesh;
        m.setNumTVerts(4);
        // The corner positions serve as texture coordinates too, so the mapping is complete before
        // it is spoiled.
        for (int i = 0; i < 4; ++i) m.setTVert(i, m.verts[i]);
        m.setNumTVFaces(2);
        m.tvFace[0].setTVerts(0, 1, 2);
        m.tvFace[1].setTVerts(0, 2, 3);
        // Spoiling comes last, so each row differs from the sound square in one respect only.
        r.spoil(m);
        Add(square, "Square")->SetNodeMaterial(Textured("brick.jpg"));
        const std::string text = Written(Flat);
        EXPECT_TRUE(Contains(text, r.coordIndex)) << r.what << "\n" << text;
        EXPECT_EQ(Contains(text, "TextureCoordinate2"), r.textured) << r.what;
        EXPECT_EQ(Contains(text, "textureCoordIndex"), r.textured) << r.what;
    }
}

TEST_F(Content, NormalsOnlyWhereSmoothingVaries) {
    Add(Square(), "Smooth");
    auto normals = [](HWND d) {
        Flat(d);
        SetCheck(d, IDC_NORMALS, true);
    };
    std::string text = Written(normals);
    EXPECT_FALSE(Contains(text, "Normal {"));
    standin::ResetScene(ip);
    TriObject* creased = Square();
    // Group 0 means no smoothing. Face 0 stays in group 1, so the smoothing now varies across the
    // mesh and normals have to be written.
    creased->mesh.faces[1].setSmGroup(0);
    Add(creased, "Creased");
    text = Written(normals);
    // Both faces face +Z of the host, +Y of the file: one normal for every corner.
    EXPECT_TRUE(Contains(text, "Normal { vector [\n0 1 0,\n] }\nNormalBinding { value PER_VERTEX_INDEXED }\n")) << text;
    // Every corner refers to the single shared vector 0, and -1 ends each face.
    EXPECT_TRUE(Contains(text, "normalIndex [\n0, 0, 0, -1,\n0, 0, 0, -1,\n]\n")) << text;
}

TEST_F(Content, MeshesAreReadAtTheStartOfTheRange) {
    Object* ball = Primitive(Class_ID(0x11, 0));
    IParamBlock* block = ball->GetParamBlock()->GetParamBlock();
    // Values set while animating become keys, so the radius is 5 at time 0 and 9 at time 4800;
    // without this the second call would not leave two different radii.
    AnimateOn();
    block->SetValue(0, 0, 5.0f);
    block->SetValue(0, 4800, 9.0f);
    AnimateOff();
    Add(ball, "Ball");
    // The range starts on the second key. A mesh taken at time 0 would put the pole at -5 instead
    // of -9.
    ip->SetAnimRange(Interval(4800, 9600));
    const std::string text = Written([](HWND d) {
        Flat(d);
        // As a primitive the ball would have no Coordinate3 to look at.
        SetCheck(d, IDC_PRIMITIVES, false);
    });
    // The vertices lie on the radius the sphere has at the start, 9: the first is its pole.
    EXPECT_TRUE(Contains(text, "Coordinate3 { point [\n0 -9 0,\n")) << text.substr(0, 600);
}

TEST_F(Content, SpotConesAndDropOff) {
    struct Row {
        float hotspot, falloff;
        const char* cutOff;
        const char* dropOff;
    };
    // The cut-off is half the falloff in radians: 45 degrees gives 22.5, or 0.3927. The drop-off
    // is one minus hotspot over falloff: 43/45 gives 0.04444 and 20/40 gives 0.5. A hotspot wider
    // than the falloff, 60 over 40, gives 0 and not -0.5, and a falloff of 0 must not lead to a
    // division.
    const Row rows[] = {
        {43, 45, "cutOffAngle 0.3927", "dropOffRate 0.04444"}, {45, 45, "cutOffAngle 0.3927", "dropOffRate 0"},
        {60, 40, "cutOffAngle 0.3491", "dropOffRate 0"},       {0, 0, "cutOffAngle 0", "dropOffRate 0"},
        {20, 40, "cutOffAngle 0.3491", "dropOffRate 0.5"},
    };
    for (const Row& r : rows) {
        standin::ResetScene(ip);
        LightObject* spot = NewLight(FSPOT_LIGHT);
        spot->SetHotspot(0, r.hotspot);
        spot->SetFallsize(0, r.falloff);
        Add(spot, "Spot");
        const std::string text = Written(Flat);
        EXPECT_TRUE(Contains(text, std::string(r.cutOff) + "\n")) << r.hotspot << "/" << r.falloff << "\n" << text;
        // The line break matters here: without it "dropOffRate 0" would also match 0.04444.
        EXPECT_TRUE(Contains(text, std::string(r.dropOff) + "\n")) << r.hotspot << "/" << r.falloff << "\n" << text;
    }
}

TEST_F(Content, LightsThatNothingAnimatesAreWrittenOnceAtTheTop) {
    LightObject* omni = NewLight(OMNI_LIGHT);
    omni->SetIntensity(0, 0.5f);
    omni->SetRGBColor(0, Color(1, 0.5f, 0));
    Add(omni, "Omni", nullptr, TransMatrix(Point3(1, 2, 3)));
    const std::string text = Written(Flat);
    // The location is the node's place in file axes, (1, 2, 3) becoming 1 3 -2, and the light
    // carries the node's own name.
    EXPECT_TRUE(Contains(text, "DEF Omni PointLight {\nintensity 0.5\ncolor 1 0.5 0\nlocation 1 3 -2\non TRUE\n}\n"))
        << text;
    EXPECT_EQ(text.find("Omni_TopLevel"), std::string::npos);
}

TEST_F(Content, CamerasAreAlwaysInTheHierarchyAndTheInitialViewOnceAtTheTop) {
    auto* cam = new CameraObject();
    // The camera is turned before it is moved. A quarter turn about x makes it look along the
    // host's +y, which is -z in the file, where a VRML camera looks by default; hence the zero
    // rotation expected below.
    Add(cam, "Cam", nullptr, RotateXMatrix(1.5707963f) * TransMatrix(Point3(0, -10, 2)));
    const std::string text = Written([](HWND d) {
        Flat(d);
        SelectItem(d, IDC_CAMERA_LIST, "Cam");
    });
    // The host's default field of view, 45 degrees across, is 34.5 degrees high at 4:3.
    EXPECT_TRUE(
        Contains(text, "DEF Cam PerspectiveCamera {\nposition 0 2 10\norientation 0 1 0 0\nheightAngle 0.6024\n}\n"))
        << text;
    EXPECT_TRUE(Contains(text, "DEF Cam_TopLevel Separator {\n")) << text;
    // The chosen camera is written a second time under a name of its own, at the origin and turned
    // by -90 degrees about x.
    EXPECT_TRUE(Contains(text,
                         "DEF Cam_Animated PerspectiveCamera {\nposition 0 0 0\nheightAngle 0.6024\n"
                         "orientation 1 0 0 -1.571\n}\n"))
        << text;
    EXPECT_EQ(text.find("DEF Cam PerspectiveCamera"), text.rfind("DEF Cam PerspectiveCamera"));
}

TEST_F(Content, ABadStoredPrecisionFallsBackToFour) {
    // The option is stored before the export, which has to cope with a value it does not accept.
    SetExportOption(ip, OptPrecision, "9");
    Add(new TestGeom(), "Box", nullptr, TransMatrix(Point3(1.234567f, 0, 0)));
    const std::string text = Written(Flat);
    // Precision counts significant digits, not decimals: 1.234567 becomes 1.235, where four
    // decimals would give 1.2346.
    EXPECT_TRUE(Contains(text, "translation 1.235 0 0 }\n")) << text;
    char buffer[kOptionBuffer];
    // The export also replaces the stored value. The default passed here is empty, so the 4 cannot
    // come from it.
    EXPECT_STREQ(GetExportOption(ip, OptPrecision, "", buffer), "4");
}

TEST(VrmlStrings, OnlyQuotesAreEscaped) {
    // A quote gets a backslash before it, but backslashes are not doubled, so paths stay as they
    // are. A backslash at the end is followed by a space to keep it off the closing quote. A
    // backslash and a quote therefore come out as two backslashes and a quote.
    const std::pair<const char*, const char*> rows[] = {
        {"plain", "plain"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"c:\\maps\\a.jpg", "c:\\maps\\a.jpg"},
        {"ends with \\", "ends with \\ "},
        {"\\\"", "\\\\\""},
        {"", ""},
    };
    for (auto [text, written] : rows) EXPECT_EQ(VrmlString(text), written) << text;
}

TEST(DuduNodes, TheSetDeclaresEveryType) {
    const DuduNodeType* hide = FindDuduNodeType("HideKey");
    ASSERT_NE(hide, nullptr);
    // The text is compared exactly, including the space and line break at its end.
    EXPECT_STREQ(hide->declaration, "fields [ SFLong frame] \n");
    EXPECT_EQ(DuduTypeName(*hide), "HideKey_brl_ext");
    // Separator belongs to VRML itself, so the set of extension nodes must not know it.
    EXPECT_EQ(FindDuduNodeType("Separator"), nullptr);
    // These three are marked for both dialects, unlike PositionKey below.
    for (const char* both : {"AimTarget", "MorphShape", "MorphForm"}) {
        const DuduNodeType* t = FindDuduNodeType(both);
        ASSERT_NE(t, nullptr) << both;
        EXPECT_TRUE(t->bothDialects) << both;
        EXPECT_EQ(std::string(t->declaration).rfind("fields [", 0), 0u) << both;
    }
    EXPECT_FALSE(FindDuduNodeType("PositionKey")->bothDialects);
    EXPECT_NE(std::string(FindDuduNodeType("AnimationStyle")->declaration).find("SFBitMask splineUse"),
              std::string::npos);
    // One non-zero argument, in either place, is enough for a declaration; two zeros give none.
    EXPECT_TRUE(WritesDeclaration(1, 0));
    EXPECT_TRUE(WritesDeclaration(0, 1));
    EXPECT_FALSE(WritesDeclaration(0, 0));
}
