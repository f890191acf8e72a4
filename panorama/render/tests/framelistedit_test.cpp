/*
 * Types into a frame list edit and checks which characters arrive, then removes the filter and
 * checks that the edit is as before. The separators come from the resource module, which the
 * fixture therefore installs for each test.
 */
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "ModuleHandles.h"
#include "framelistedit.h"

namespace {

std::string TextOf(HWND edit) {
    char text[64] = {};
    GetWindowText(edit, text, sizeof text);
    return text;
}

void Type(HWND edit, const std::string& keys) {
    for (char c : keys) SendMessage(edit, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 0);
}

// An edit with the resource module's separators, comma and hyphen.
class FrameListEdit : public testing::Test {
protected:
    void SetUp() override {
        // Saved before the first assertion, because gtest runs TearDown even after SetUp has
        // failed.
        savedResources = ResourceModule;
        ResourceModule = resources = LoadLibrary(MODULE_DIR "/vistacastres.dll");
        ASSERT_NE(resources, nullptr);
        edit = CreateWindowEx(0, "EDIT", "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(edit, nullptr);
    }
    void TearDown() override {
        DestroyWindow(edit);
        ResourceModule = savedResources;
        FreeLibrary(resources);
    }

    HWND edit = nullptr;
    HMODULE resources = nullptr;
    HMODULE savedResources = nullptr;
};

TEST_F(FrameListEdit, TakesOnlyFrameListCharacters) {
    const LONG_PTR plain = GetWindowLongPtr(edit, GWLP_WNDPROC);
    SubclassFrameListEdit(edit);
    // The second call must change nothing: one restore below has to bring back the plain window
    // procedure.
    SubclassFrameListEdit(edit);
    // The spaces, the semicolon and the x are dropped; the backspace passes and removes the 0 of
    // 20, and the 1 follows the 2.
    Type(edit, "1, 5-9;x 20\b1");
    EXPECT_EQ(TextOf(edit), "1,5-921");
    SetWindowText(edit, "a b");
    EXPECT_EQ(TextOf(edit), "a b") << "only typed characters are filtered";
    RestoreFrameListEdit(edit);
    EXPECT_EQ(GetWindowLongPtr(edit, GWLP_WNDPROC), plain);
    EXPECT_EQ(GetWindowLongPtr(edit, GWLP_USERDATA), 0);
    // Puts the caret after the third character, so that the typed x lands at the end.
    SendMessage(edit, EM_SETSEL, 3, 3);
    Type(edit, "x");
    EXPECT_EQ(TextOf(edit), "a bx");
}

}  // namespace
