// The helpers as a user makes them, read by Coin3D: drawn out by clicks, filled through their
// script words, kept by the scene file, then exported.
#include <gtest/gtest.h>

#include <vector>

#include "classids.h"
#include "coinread.h"
#include "creation.h"
#include "exportfixture.h"
#include "iconhelper.h"
#include "interfacecontrols.h"
#include "resource.h"
#include "scenefile.h"
#include "scriptcommand.h"
#include "viewport.h"

namespace {

using HelpersByHand = ExportTest;

// Takes three triangles and two helpers through creation, scripting, saving, loading and export,
// then checks the file as Coin3D parses it, not as text. The scene is emptied between saving and
// loading, so what is exported can come only from the saved bytes.
TEST_F(HelpersByHand, ClickedAndFilledHelpersComeBackFromTheSceneFileAsCoinReadsThem) {
    for (const char* name : {"L100", "L10", "L50"}) Add(Triangle(), name);
    ViewExp view(640, 480);
    view.SetOrthographic(0.5f);  // a drag of 20 pixels is 10 units
    std::string error;
    INode* lod =
        CreateByClicks(ip, FindModuleClass(HelperSuperClass, LodClassID), &view, {{320, 240}, {340, 240}}, &error);
    INode* world =
        CreateByClicks(ip, FindModuleClass(HelperSuperClass, InlineClassID), &view, {{200, 240}, {220, 240}}, &error);
    ASSERT_TRUE(lod && world) << error;
    auto* lodWords = dynamic_cast<ScriptCommandTarget*>(lod->GetObjectRef());
    auto* worldWords = dynamic_cast<ScriptCommandTarget*>(world->GetObjectRef());
    ASSERT_TRUE(lodWords && worldWords);
    std::string out;
    // Added out of order on purpose of the check below: the file must list the levels nearest
    // first.
    for (const char* distance : {"100", "10", "50"})
        EXPECT_EQ(lodWords->RunScriptCommand({"add", std::string("L") + distance, distance}, out), "");
    EXPECT_EQ(worldWords->RunScriptCommand({"set", "url", "my world.wrl"}, out), "");

    // Copied now, because the reset below removes the node.
    const std::string worldName = world->GetNodeName();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    standin::ResetScene(ip);
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    INode* loaded = ip->GetINodeByName(worldName.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_NEAR(static_cast<IconHelper*>(loaded->GetObjectRef())->IconSize(), 10.0f, 1e-4f);

    Export([](HWND d) {
        SetCheck(d, IDC_SHOW_PROGRESS, false);
        SelectItem(d, IDC_LANGUAGE, "VRML 1.0");
    });
    const CoinRead coin = ReadWithCoin(file);
    ASSERT_TRUE(coin.read) << (coin.errors.empty() ? "" : coin.errors.front());
    const std::vector<const CoinNode*> lods = coin.OfType("LOD");
    // An ASSERT, since the lines below index the first element.
    ASSERT_EQ(lods.size(), 1u);
    // A VRML 1.0 LOD has one range fewer than children: 10 parts L10 from L50 and 50 parts L50
    // from L100, so the greatest distance, 100, is not written.
    EXPECT_EQ(lods[0]->fields.at("range"), "[ 10, 50 ]");
    EXPECT_EQ(lods[0]->children, (std::vector<std::string>{"L10", "L50", "L100"}));
    const std::vector<const CoinNode*> inlines = coin.OfType("WWWInline");
    ASSERT_EQ(inlines.size(), 1u);
    EXPECT_EQ(inlines[0]->fields.at("name"), "\"my world.wrl\"");
    EXPECT_EQ(inlines[0]->fields.at("bboxSize"), "5 5 5");
}

}  // namespace
