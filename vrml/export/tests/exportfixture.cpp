/*
 * Runs the exporter as a user would, with the same clock and version each time. Export makes a new
 * exporter, installs a driver that sets the options dialog and presses OK or Cancel, and returns
 * the text of the file at the given path. SetCheck and SelectItem are meant for the controls
 * callback, which runs while that dialog is open.
 */
#include "exportfixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless.h"
#include "simpleobject.h"
#include "worldwriter.h"

namespace {
bool FixedVersion(float* version, float* revision) {
    *version = 2.01f;
    *revision = 1.0f;
    return true;
}
}  // namespace

std::time_t ExportTest::FixedClock(std::time_t* out) {
    if (out) *out = kNow;
    return kNow;
}

ExportTest::ExportTest() : ModuleScene(hInstance) {}

void ExportTest::SetUp() {
    ModuleScene::SetUp();
    headless::ClearMessageBoxes();
    file = testing::TempDir() + "worldwriter_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".wrl";
    // A file left by an earlier run would otherwise pass for this test's output.
    std::remove(file.c_str());
}

void ExportTest::TearDown() {
    headless::SetDialogDriver(nullptr);
    exporter.reset();
    ModuleScene::TearDown();
}

Object* ExportTest::Triangle() {
    TriObject* tri = CreateNewTriObject();
    tri->mesh.setNumVerts(3);
    tri->mesh.setVert(0, 0, 0, 0);
    tri->mesh.setVert(1, 1, 0, 0);
    tri->mesh.setVert(2, 0, 1, 0);
    tri->mesh.setNumFaces(1);
    tri->mesh.faces[0].setVerts(0, 1, 2);
    return tri;
}

INode* ExportTest::Add(Object* obj, const char* name, INode* parent, const Matrix3& world) {
    INode* node = ip->CreateObjectNode(obj);
    node->SetNodeName(name);
    // Attached first, so that the world transform is set with the parent already in place.
    if (parent) parent->AttachChild(node, 0);
    node->SetNodeTransform(0, world);
    return node;
}

std::string ExportTest::Export(const std::function<void(HWND)>& controls, int* result, std::string path,
                               bool cancel) {
    if (path.empty()) path = file;
    exporter = std::make_unique<DUDUExport>();
    exporter->clock = FixedClock;
    exporter->moduleVersion = FixedVersion;
    int depth = 0;
    headless::SetDialogDriver([&](HWND dialog) {
        // Only the first dialog of a run gets the controls and the button; later calls of the
        // driver do nothing.
        if (depth++ > 0) return;
        if (controls) controls(dialog);
        SendMessage(dialog, WM_COMMAND, cancel ? IDCANCEL : IDOK, 0);
    });
    int r = exporter->DoExport(path.c_str(), nullptr, ip, FALSE);
    headless::SetDialogDriver(nullptr);
    if (result) *result = r;
    return ReadFile(path);
}

void ExportTest::SetCheck(HWND dialog, int id, bool on) {
    // Clicks only when the state differs, because a click toggles the box.
    if ((IsDlgButtonChecked(dialog, id) == BST_CHECKED) != on) SendMessage(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void ExportTest::SelectItem(HWND dialog, int id, const char* text) {
    HWND list = GetDlgItem(dialog, id);
    ASSERT_NE(SendMessage(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)), CB_ERR) << text;
    // CB_SELECTSTRING sends no notification, so the dialog is told of the new choice by hand.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

std::string ExportTest::ReadFile(const std::string& path) {
    // Devices such as /dev/full read without end.
    if (!std::filesystem::is_regular_file(path)) return "";
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
