// A fresh scene for stair tests: the module's resources under the program's handle, the class
// table as the scene file's class lookup, master scale 1 and reset straight-stair defaults. The
// rollups a test opens are closed again, and no control interface or root node is left out.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "classdesc.h"
#include "interface.h"
#include "iparamm.h"
#include "modulescene.h"
#include "stairs.h"
#include "straightstair.h"

class StairScene : public ModuleScene {
protected:
    StairScene() : ModuleScene(hInstance) {}
    void SetUp() override;
    void TearDown() override;

    // A straight stair of the given length in a node of the scene.
    INode* AddStair(float length = 120.0f);
    StraightStair* StairOf(INode* node) { return static_cast<StraightStair*>(node->GetNodeObject()); }
    // The stair's rollups opened as for editing, and closed again.
    void Edit(StraightStair* stair);
    void EndEdit(StraightStair* stair);
    HWND Page(StraightStair::Rollup r);
    // Acting as the user on the open rollups.
    void Spin(StraightStair::Rollup r, int spinId, float value);
    void Click(StraightStair::Rollup r, int id);
    void Press(StraightStair::Rollup r, int id);
    bool Enabled(StraightStair::Rollup r, int id);
    // Every parameter value at time 0, ints and floats as stored.
    std::vector<double> Values(StraightStair* stair);
    std::vector<INode*> ChildrenNamed(INode* node, const std::string& suffix);

    StraightStair* edited = nullptr;
};

// The scene for the tests of one stair class: the class's creation defaults reset before each
// test; after it the rollups of the stair being edited are closed and no creation of the class
// is left under way.
template <class Stair>
class ClassScene : public StairScene {
protected:
    explicit ClassScene(PluginClassDescriptor& descriptor) : desc(descriptor) {}
    void SetUp() override {
        StairScene::SetUp();
        desc.ResetClassDefaults(FALSE);
    }
    void TearDown() override {
        EndStairEdit();
        StairScene::TearDown();
        EXPECT_EQ(Stair::state.creationPhase, 0);
    }

    static Stair* Of(INode* node) { return static_cast<Stair*>(node->GetNodeObject()); }
    // The stair's rollups opened as for editing, and closed again.
    void EditStair(Stair* s) {
        editing = s;
        s->BeginEditParams(ip, 0, nullptr);
    }
    void EndStairEdit() {
        if (editing) editing->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        editing = nullptr;
    }
    static HWND PageOf(typename Stair::Rollup r) { return Stair::rollups[r]->GetHWnd(); }

    PluginClassDescriptor& desc;
    Stair* editing = nullptr;
};
