// Scenes of meshes, materials, primitives, cameras and lights, exported and read with Coin3D (and
// with our reader): each written node's frame in Coin is the host's world frame, each shape has
// the triangles of the visible faces in their sub-materials' colours, and cameras and spots look
// and shine where the host's do.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cameraobject.h"
#include "coinread.h"
#include "exportfixture.h"
#include "interfacecontrols.h"
#include "lightobject.h"
#include "material.h"
#include "readback.h"
#include "resource.h"
#include "simpleobject.h"
#include "targetobject.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// A unit cube of twelve triangles, material ids 0 to 5 by side.
TriObject* Cube() {
    TriObject* t = CreateNewTriObject();
    Mesh& m = t->mesh;
    m.setNumVerts(8);
    // The bits of the index are the coordinates: vertex 5, binary 101, is at (1, 0, 1).
    for (int i = 0; i < 8; ++i) m.setVert(i, float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1));
    // Each side runs counter-clockwise seen from outside, so the normals point outward; the
    // clockwise expectations of the frame test build on this. The order is low Z, high Z, low Y,
    // high Y, low X, high X.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    m.setNumFaces(12);
    for (int q = 0; q < 6; ++q) {
        // Side q becomes faces 2q and 2q + 1, split along the diagonal from its first to its third
        // corner. Face 3 is thus the second half of side 1.
        m.faces[2 * q].setVerts(quads[q][0], quads[q][1], quads[q][2]);
        m.faces[2 * q + 1].setVerts(quads[q][0], quads[q][2], quads[q][3]);
        for (int k = 0; k < 2; ++k) {
            m.faces[2 * q + k].setMatID(MtlID(q));
            // One smoothing group for each side, so that no normal is shared across an edge.
            m.faces[2 * q + k].setSmGroup(1u << q);
        }
    }
    return t;
}

// The host's frame as the Y-up file holds it: (x, y, z) becomes (x, z, -y) on both sides.
std::array<std::array<float, 4>, 4> FileFrame(const Matrix3& w) {
    auto swap = [](const Point3& p) { return Point3(p.x, p.z, -p.y); };
    // Vectors are rows, with the translation last. The file's Y axis is the host's Z and its Z
    // axis the host's negative Y, so rows 1 and 2 change places and one is negated. An identity
    // frame stays an identity, which a swap of the coordinates alone would not give.
    const Point3 rows[4] = {swap(w.GetRow(0)), swap(w.GetRow(2)), -swap(w.GetRow(1)), swap(w.GetRow(3))};
    std::array<std::array<float, 4>, 4> f{};
    for (int r = 0; r < 4; ++r) f[r] = {rows[r].x, rows[r].y, rows[r].z, r == 3 ? 1.0f : 0.0f};
    return f;
}

// The tolerance grows with the value: 0.002 where 0 is wanted, about 0.2 where 100 is.
void ExpectFrame(const CoinNode& coin, const Matrix3& host, const std::string& what) {
    const auto want = FileFrame(host);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(coin.frame[r][c], want[r][c], 2e-3f * (1.0f + std::fabs(want[r][c])))
                << what << " row " << r << " column " << c;
}

// Same change of axes as in FileFrame, for a direction: the host's up, (0, 0, 1), becomes (0, 1,
// 0). It is brought to unit length because the directions read with Coin are too.
std::array<float, 3> FileDirection(const Point3& host) {
    const Point3 d = Normalize(host);
    return {d.x, d.z, -d.y};
}

void ExpectNear(const std::array<float, 3>& a, const std::array<float, 3>& b, const std::string& what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 2e-3f) << what << " [" << i << "]";
}

// Settings shared by most exports here. The comparisons allow errors of a few thousandths or less,
// so the numbers in the file must not be rounded coarsely.
void Precise(HWND d) {
    ExportTest::SetCheck(d, IDC_SHOW_PROGRESS, false);
    ExportTest::SelectItem(d, IDC_PRECISION, "6");
}

StdMat* Coloured(const Color& c) {
    StdMat* m = NewDefaultStdMat();
    m->SetDiffuseColour(c, 0);
    return m;
}

// Reads the export with Coin and with ours; both must read it whole, with the same Separators.
CoinRead ReadBoth(const std::string& file) {
    CoinRead coin = ReadWithCoin(file);
    EXPECT_TRUE(coin.read);
    // Compared with an empty vector, not tested with empty(), so that a failure prints the
    // messages themselves.
    EXPECT_EQ(coin.errors, std::vector<std::string>());
    const ReadBack ours = ReadBackExport(file);
    EXPECT_EQ(ours.errors, std::vector<std::string>());
    std::string separators;
    // A stack of its own instead of recursion. Children are pushed last to first, so they are
    // popped in file order, the order in which Coin's nodes are listed.
    std::vector<std::pair<const ReadBackNode*, int>> pending;
    for (auto it = ours.root.children.rbegin(); it != ours.root.children.rend(); ++it) pending.push_back({&*it, 0});
    while (!pending.empty()) {
        // A copy of the pair, since pop_back destroys the element it came from.
        auto [node, depth] = pending.back();
        pending.pop_back();
        // Other groups are not entered, the same rule that CoinRead::Separators applies; the two
        // texts could not agree otherwise.
        if (node->type != "Separator") continue;
        // Two spaces for each level make the nesting part of the comparison: a node with the right
        // name under the wrong parent fails too.
        separators += std::string(2 * depth, ' ') + node->name + "\n";
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) pending.push_back({&*it, depth + 1});
    }
    EXPECT_EQ(coin.Separators(), separators);
    return coin;
}

}  // namespace

using CoinReads = ExportTest;

// Each row places a cube under a parent that is not written as a shape and compares the cube's
// frame in Coin with its world frame in the host. Mirrored rows also check that the vertex order
// is turned round.
TEST_F(CoinReads, FramesUnderFoldedAndHiddenParentsAreTheHostsWorldFrames) {
    struct Row {
        const char* what;
        bool dummy;  // the parent is a folded dummy, else a hidden mesh
        Matrix3 parent, child;
        // True where the mirrors are odd in number. In "folded double mirror" parent and child
        // each mirror once, the determinants -1 and -1 multiply to 1, and the order stays.
        bool clockwise;
    };
    const Matrix3 turn = RotateZMatrix(0.5f) * RotateXMatrix(0.3f);
    const Row rows[] = {
        {"folded stretch", true, ScaleMatrix(Point3(1, 3, 1)) * TransMatrix(Point3(1, 2, 3)),
         turn * TransMatrix(Point3(2, 0, 1)), false},
        {"hidden stretch", false, ScaleMatrix(Point3(2, 1, 0.5f)) * RotateYMatrix(0.4f) * TransMatrix(Point3(-1, 0, 2)),
         turn * ScaleMatrix(Point3(1, 1.5f, 1)) * TransMatrix(Point3(0, 3, 0)), false},
        {"folded mirror", true, ScaleMatrix(Point3(-1, 1, 1)) * TransMatrix(Point3(4, 0, 0)), turn, true},
        {"hidden mirror", false, ScaleMatrix(Point3(1, -2, 1)), turn * TransMatrix(Point3(0, 0, 1)), true},
        {"folded double mirror", true, ScaleMatrix(Point3(-1, 1, 1)), ScaleMatrix(Point3(1, 1, -1)) * turn, false},
        {"huge", true, Matrix3(), ScaleMatrix(Point3(1e30f, 1e30f, 1e30f)), false},
    };
    for (const Row& r : rows) {
        standin::ResetScene(ip);
        INode* parent = Add(r.dummy ? static_cast<Object*>(new TestDummy()) : Cube(), "Parent", nullptr, r.parent);
        if (!r.dummy) parent->HideNode(1);
        // The child's matrix is relative to the parent; with row vectors the parent's goes on the
        // right to give the world frame.
        INode* child = Add(Cube(), "Child", parent, r.child * r.parent);
        const std::string text = Export(Precise);
        const CoinRead coin = ReadBoth(file);
        // A folded dummy shares one Separator with its child, under the dummy's name. The frame
        // found there is still compared with the child's, as it is the matrix after the group's
        // last child.
        const CoinNode* sep = coin.Named(r.dummy ? "Parent" : "Child");
        ASSERT_NE(sep, nullptr) << r.what << "\n" << text;
        // Checked by its text alone: a product of two such factors, 1e60, is far beyond the float
        // limit of about 3.4e38.
        if (std::string(r.what) == "huge") {
            EXPECT_NE(text.find("Scale { scaleFactor 1e+30 1e+30 1e+30 }"), std::string::npos) << text;
            continue;
        }
        ExpectFrame(*sep, child->GetNodeTM(0), r.what);
        const size_t orders = coin.OfType("ShapeHints").size();
        // The root's ShapeHints, and one more where the child's faces turn round.
        EXPECT_EQ(orders, r.clockwise ? 2u : 1u) << r.what << "\n" << text;
        EXPECT_EQ(text.find("vertexOrdering CLOCKWISE\n") != std::string::npos, r.clockwise) << r.what;
        // Named returns a pointer into coin.nodes, so the difference is the node's index, which
        // the parent links use.
        int index = static_cast<int>(sep - coin.nodes.data());
        EXPECT_EQ(coin.TrianglesBelow(index), 12) << r.what;
    }
}

// One cube has three sub-materials and a hidden face, the other a single material. The colours are
// compared triangle by triangle, so the written faces must also keep the mesh's order.
TEST_F(CoinReads, TrianglesAreTheVisibleFacesInTheirSubMaterialsColours) {
    const Color colours[3] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    MultiMtl* multi = NewDefaultMultiMtl();
    multi->SetSubMaterialCount(3);
    for (int i = 0; i < 3; ++i) multi->SetSubMaterial(i, Coloured(colours[i]));
    TriObject* cube = Cube();
    // Second triangle of side 1, which would be green; 11 of the 12 remain.
    cube->mesh.faces[3].Hide();
    INode* node = Add(cube, "Multi", nullptr, TransMatrix(Point3(5, 0, 0)));
    node->SetNodeMaterial(multi);
    INode* plain = Add(Cube(), "Plain");
    plain->SetNodeMaterial(Coloured(Color(1, 1, 0)));
    Export(Precise);
    const CoinRead coin = ReadBoth(file);
    for (INode* n : {node, plain}) {
        const CoinNode* sep = coin.Named(n->GetNodeName());
        ASSERT_NE(sep, nullptr);
        const int index = static_cast<int>(sep - coin.nodes.data());
        std::vector<std::array<float, 3>> expected, read;
        const Mesh& mesh = static_cast<TriObject*>(n->GetObjectRef())->mesh;
        for (const Face& f : mesh.faces) {
            if (f.Hidden()) continue;
            // Six material ids meet three sub-materials, so the id wraps round: 4 takes colour 1,
            // green.
            const Color c = n == node ? colours[f.getMatID() % 3] : Color(1, 1, 0);
            expected.push_back({c.r, c.g, c.b});
        }
        // Runs to the end of the list, so it may also pick up the shapes of nodes that come later.
        for (size_t i = index; i < coin.nodes.size(); ++i)
            if (coin.nodes[i].type == "IndexedFaceSet")
                for (const auto& c : coin.nodes[i].colours) read.push_back(c);
        EXPECT_EQ(coin.TrianglesBelow(index), static_cast<int>(expected.size())) << n->GetNodeName();
        // Keeps only the first colours, which are this node's own. If the plain cube follows, 11 +
        // 12 = 23 colours are cut to 11; a wrong number of triangles is caught by the count above.
        read.resize(std::min(read.size(), expected.size()));
        EXPECT_EQ(read, expected) << n->GetNodeName();
        ExpectFrame(*sep, n->GetNodeTM(0), n->GetNodeName());
    }
}

// Camera and spots get the same aim, once at the top level and once under a node with a transform
// key. A light must be written once, and in its world place, whether or not its parent moves.
TEST_F(CoinReads, CamerasLookAndSpotsShineWhereTheHostsDo) {
    const Matrix3 aims[] = {
        RotateXMatrix(kPi / 2) * TransMatrix(Point3(0, -10, 2)),
        RotateXMatrix(1.1f) * RotateZMatrix(0.7f) * TransMatrix(Point3(3, 4, 5)),
        RotateYMatrix(0.4f) * RotateXMatrix(-0.3f) * RotateZMatrix(2.5f) * TransMatrix(Point3(-2, 1, 0)),
    };
    for (const Matrix3& aim : aims) {
        standin::ResetScene(ip);
        auto* camera = new CameraObject();
        camera->SetFOV(0, 1.0f);
        INode* cam = Add(camera, "Cam", nullptr, aim);
        LightObject* spot = NewLight(FSPOT_LIGHT);
        spot->SetHotspot(0, 20);
        spot->SetFallsize(0, 50);
        INode* still = Add(spot, "Still", nullptr, aim);
        INode* mover = Add(Cube(), "Mover", nullptr, TransMatrix(Point3(1, 1, 1)));
        // A single key that holds the place the node already has: it gives the controller a key
        // without moving the light from where it is expected.
        mover->GetTransformController().AddKey({0, Point3(1, 1, 1), Quat(), Point3(1, 1, 1), Quat()});
        LightObject* carried = NewLight(FSPOT_LIGHT);
        carried->SetFallsize(0, 30);
        INode* moving = Add(carried, "Carried", mover, aim);
        Export([](HWND d) {
            Precise(d);
            SelectItem(d, IDC_CAMERA_LIST, "Cam");
        });
        const CoinRead coin = ReadBoth(file);
        // Host cameras and lights look down their own negative Z, so this is the direction
        // expected in the file.
        const auto looks = FileDirection(cam->GetNodeTM(0).VectorTransform(Point3(0, 0, -1)));
        for (const char* name : {"Cam", "Cam_Animated"}) {
            const CoinNode* c = coin.Named(name);
            ASSERT_NE(c, nullptr) << name;
            ExpectNear(c->direction, looks, name);
            // The host's angle spans the width and the file's the height, related through the
            // tangent of the half angle at an aspect of 4 to 3: a width angle of 1 radian gives
            // about 0.778.
            EXPECT_NEAR(std::stof(c->fields.at("heightAngle")), 2 * std::atan(std::tan(0.5) * 0.75), 1e-4) << name;
        }
        for (INode* light : {still, moving}) {
            const CoinNode* c = coin.Named(light->GetNodeName());
            ASSERT_NE(c, nullptr) << light->GetNodeName();
            ExpectNear(c->direction, FileDirection(light->GetNodeTM(0).VectorTransform(Point3(0, 0, -1))),
                       light->GetNodeName());
            const Point3 at = light->GetNodeTM(0).GetTrans();
            ExpectNear(c->location, {at.x, at.z, -at.y}, light->GetNodeName());
            // The host holds the whole cone in degrees, the file half of it in radians: 50 becomes
            // 25 degrees or 0.436, and 30 becomes 15 degrees or 0.262.
            const float falloff = static_cast<LightObject*>(light->GetObjectRef())->GetFallsize(0);
            EXPECT_NEAR(std::stof(c->fields.at("cutOffAngle")), falloff / 2 * kPi / 180, 1e-4) << light->GetNodeName();
        }
        // Catches a light written both in place and again with its moving parent.
        EXPECT_EQ(coin.OfType("SpotLight").size(), 2u);
    }
}

TEST_F(CoinReads, PrimitivesHaveTheHostsSizeAndPlace) {
    struct Row {
        Class_ID id;
        // Pairs of parameter index and value. For the box, 0 becomes the file's depth, 1 its width
        // and 2 its height.
        std::vector<std::pair<int, float>> values;
        const char* type;
        std::vector<std::pair<const char*, float>> fields;
        // Host shapes stand on their base while the file's are centred, so the centre lies half
        // the height up: 15 for the box of 30, and -5 for the heights of -10. The sphere is
        // centred in both.
        Point3 centre;  // in the host's frame of the node
    };
    const Row rows[] = {
        {Class_ID(0x10, 0),
         {{0, 10}, {1, 20}, {2, 30}},
         "Cube",
         {{"width", 20}, {"height", 30}, {"depth", 10}},
         Point3(0, 0, 15)},
        {Class_ID(0xA86C23DD, 0),
         {{0, 5}, {1, 0}, {2, -10}},
         "Cone",
         {{"bottomRadius", 5}, {"height", 10}},
         Point3(0, 0, -5)},
        {Class_ID(0x12, 0), {{0, 3}, {1, -10}}, "Cylinder", {{"radius", 3}, {"height", 10}}, Point3(0, 0, -5)},
        {Class_ID(0x11, 0), {{0, 7}}, "Sphere", {{"radius", 7}}, Point3()},
    };
    const Matrix3 place = RotateZMatrix(0.6f) * TransMatrix(Point3(2, 3, 4));
    for (const Row& r : rows) {
        // Without this the shape of the row before would still be in the scene, and OfType or
        // Named could find it.
        standin::ResetScene(ip);
        auto* o = static_cast<Object*>(ip->CreateInstance(GeomObjectSuperClass, r.id));
        ASSERT_NE(o, nullptr) << r.type;
        for (auto [i, v] : r.values) o->GetParamBlock()->GetParamBlock()->SetValue(i, 0, v);
        INode* node = Add(o, "Shape", nullptr, place);
        Export(Precise);
        const CoinRead coin = ReadBoth(file);
        const std::vector<const CoinNode*> shapes = coin.OfType(r.type);
        ASSERT_EQ(shapes.size(), 1u) << r.type;
        for (auto [field, value] : r.fields)
            EXPECT_NEAR(std::stof(shapes[0]->fields.at(field)), value, 1e-4) << r.type << " " << field;
        const Point3 centre = r.centre * node->GetNodeTM(0);
        // Row 3 of the shape's frame is its origin in the file's world, compared with the host's
        // centre after the change of axes.
        ExpectNear({shapes[0]->frame[3][0], shapes[0]->frame[3][1], shapes[0]->frame[3][2]},
                   {centre.x, centre.z, -centre.y}, r.type);
        EXPECT_GT(shapes[0]->triangles, 0) << r.type;
        if (std::string(r.type) == "Cone") {
            // The apex points down the host's Z, as the host's cone of negative height does.
            const auto& f = shapes[0]->frame;
            // Row 1 is the shape's own Y axis, on which the file's cone has its apex. A negative
            // height has to be written as a turn, as the height field itself stays at 10.
            ExpectNear({f[1][0], f[1][1], f[1][2]}, FileDirection(node->GetNodeTM(0).VectorTransform(Point3(0, 0, -1))),
                       "cone axis");
        }
    }
}

// 20,000 nested nodes would need as many nested calls in an exporter that recurses. The result is
// checked as text and is not handed to either reader.
TEST_F(CoinReads, ADeepChainExportsWithoutExhaustingTheStack) {
    // Built by local transforms, as a world transform costs the host the depth.
    INode* parent = ip->GetRootNode();
    const int depth = 20000;
    for (int i = 0; i < depth; ++i) {
        INode* link = ip->CreateObjectNode(new TestGeom());
        link->SetNodeName("Link");
        parent->AttachChild(link, 0);
        link->GetTransformController().SetValue(0, TransMatrix(Point3(0, 0, 1)), 0);
        parent = link;
    }
    // Without indentation: indented, the file itself grows with the square of the depth.
    const std::string text = Export([](HWND d) {
        SetCheck(d, IDC_SHOW_PROGRESS, false);
        SetCheck(d, IDC_INDENT, false);
    });
    size_t separators = 0;
    for (size_t at = text.find("Separator {"); at != std::string::npos; at = text.find("Separator {", at + 1))
        ++separators;
    // One Separator for each link and one for the root.
    EXPECT_EQ(separators, static_cast<size_t>(depth) + 1);
    // All links share one name, so the export has to number them; this number shows that it kept
    // on doing so far down the chain.
    EXPECT_NE(text.find("DEF Link_019998 Separator {\n"), std::string::npos);
}

// The nodes are given places but no rotation, so the expected direction can only come from the
// target: its position minus that of the node looking at it.
TEST_F(CoinReads, TargetCamerasAndSpotsLookAtTheirTargets) {
    INode* camera = Add(new TargetCameraObject(), "Cam", nullptr, TransMatrix(Point3(-20, -30, 15)));
    INode* camTarget = Add(new TargetObject(), "Cam.Target", nullptr, TransMatrix(Point3(5, 10, 2)));
    ASSERT_TRUE(camera->SetTarget(camTarget));
    INode* spot = Add(NewLight(TSPOT_LIGHT), "Spot", nullptr, TransMatrix(Point3(10, -5, 40)));
    INode* spotTarget = Add(new TargetObject(), "Spot.Target", nullptr, TransMatrix(Point3(0, 0, 0)));
    ASSERT_TRUE(spot->SetTarget(spotTarget));
    Add(new TargetObject(), "Lonely");
    // VRML 1.0 declares the extension nodes it writes even with declarations off; DUDU writes
    // them as asked (without, only readers of DUDU read the file).
    const std::pair<const char*, bool> dialects[] = {{"DUDU", true}, {"VRML 1.0", false}};
    for (auto [language, fields] : dialects) {
        const std::string text = Export([&](HWND d) {
            Precise(d);
            SelectItem(d, IDC_LANGUAGE, language);
            SetCheck(d, IDC_FIELDS, fields);
        });
        const CoinRead coin = ReadBoth(file);
        const CoinNode* cam = coin.Named("Cam_Animated");
        ASSERT_NE(cam, nullptr) << language;
        // The difference is (25, 40, -13), of length about 48.9; in the file's axes this is near
        // (0.511, -0.266, -0.818).
        ExpectNear(cam->direction, FileDirection(Point3(5, 10, 2) - Point3(-20, -30, 15)), "camera");
        const CoinNode* light = coin.Named("Spot");
        ASSERT_NE(light, nullptr) << language;
        ExpectNear(light->direction, FileDirection(Point3(0, 0, 0) - Point3(10, -5, 40)), "spot");
        // Each target has its separator and names the node that looks at it; a target nothing
        // looks at is left out.
        EXPECT_NE(coin.Named("Cam_Target"), nullptr) << language;
        // The dot in the host's name is an underscore in the file, so "Spot.Target" is looked up
        // as "Spot_Target".
        EXPECT_NE(coin.Named("Spot_Target"), nullptr) << language;
        EXPECT_EQ(coin.Named("Lonely"), nullptr) << language;
        EXPECT_NE(text.find("AimTarget_brl_ext {\n      fields [ SFString aimer ]\n      aimer \"Cam_Animated\"\n"),
                  std::string::npos)
            << language << "\n"
            << text;
        EXPECT_NE(text.find("aimer \"Spot\"\n"), std::string::npos) << language;
    }
}
