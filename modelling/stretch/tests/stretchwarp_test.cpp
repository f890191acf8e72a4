#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxobject.h"
#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "modstack.h"
#include "scenefile.h"
#include "stretch.h"
#include "pluginexports.h"
#include "stretchwarp.h"
#include "interfacecontrols.h"
#include "modulescene.h"

namespace {

class StretchWarpScene : public ModuleScene {
protected:
    StretchWarpScene() : ModuleScene(hInstance) {}
    StretchWarpObject* NewWarp(float stretch) {
        auto* warp = static_cast<StretchWarpObject*>(
            static_cast<Animatable*>(stretchWarpDesc.CreateInstanceForHost(FALSE)));
        warp->mod->pblock->SetValue(kStretch, 0, stretch);
        return warp;
    }
    Box3 Bounds(INode* node) {
        Box3 box;
        for (const Point3& p : static_cast<TriObject*>(node->EvalWorldState(0).obj)->mesh.verts) box += p;
        return box;
    }
};

}  // namespace

TEST_F(StretchWarpScene, CreationFormsAndClone) {
    auto* loading = static_cast<StretchWarpObject*>(static_cast<Animatable*>(stretchWarpDesc.CreateInstanceForHost(TRUE)));
    EXPECT_EQ(loading->mod, nullptr);
    loading->DeleteThis();

    StretchWarpObject* warp = NewWarp(0.25f);
    ASSERT_NE(dynamic_cast<StretchMod*>(warp->mod), nullptr);
    EXPECT_EQ(warp->GetParameterName(0).str(), "Stretch");
    RemapDir remap;
    auto* copy = static_cast<StretchWarpObject*>(warp->Clone(remap));
    ASSERT_NE(copy->mod, warp->mod);
    EXPECT_EQ(copy->mod->pblock->GetFloat(kStretch, 0), 0.25f);
    ASSERT_NE(copy->pblock, warp->pblock);
    EXPECT_EQ(copy->GizmoBox(0).pmax, warp->GizmoBox(0).pmax);
    copy->DeleteThis();
    warp->DeleteThis();
}

TEST_F(StretchWarpScene, BoundNodeFollowsTheWarpAndSurvivesTheSceneFile) {
    // A 10 x 10 x 10 box whose base is at the warp's origin; the warp's box is 20 high, so the
    // box lies in its upper half and is stretched away from the warp's centre.
    auto* box = new BoxObject();
    INode* node = ip->CreateObjectNode(box);
    StretchWarpObject* warp = NewWarp(1.0f);
    warp->pblock->SetValue(2, 0, 20.0f);
    INode* warpNode = ip->CreateObjectNode(warp);
    EXPECT_EQ(BindToSpaceWarp(node, node), 0);
    EXPECT_EQ(BindToSpaceWarp(warpNode, node), 0);
    ASSERT_EQ(BindToSpaceWarp(node, warpNode), 1);
    Box3 bounds = Bounds(node);
    EXPECT_NEAR(bounds.pmin.z, 0, 1e-4f);
    EXPECT_NEAR(bounds.pmax.z, 20, 1e-4f);

    // Moving the warp up by 10 puts the box's top at the warp's centre: the box now lies in the
    // warp's lower half and the base goes down to -10 in the warp's space, 0 in the world.
    Matrix3 tm;
    tm.SetTrans(Point3(0, 0, 10));
    warpNode->SetNodeTransform(0, tm);
    bounds = Bounds(node);
    EXPECT_NEAR(bounds.pmax.z, 10, 1e-4f);
    EXPECT_NEAR(bounds.pmin.z, -10, 1e-4f);

    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    INode* loaded = ip->GetINodeByName("Box01");
    ASSERT_NE(loaded, nullptr);
    bounds = Bounds(loaded);
    EXPECT_NEAR(bounds.pmax.z, 10, 1e-4f);
    EXPECT_NEAR(bounds.pmin.z, -10, 1e-4f);

    // A binding whose warp node is gone leaves the object as it is.
    INode* loadedWarp = ip->GetINodeByName("Stretch01");
    ASSERT_NE(loadedWarp, nullptr);
    ip->DeleteNode(loadedWarp);
    bounds = Bounds(loaded);
    EXPECT_NEAR(bounds.pmax.z, 10, 1e-4f);
    EXPECT_NEAR(bounds.pmin.z, 0, 1e-4f);
}
