// A scene for the exporter's tests: small objects of the kinds the walk tells apart, and an
// export run through the options dialog as a user would run it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cameraobject.h"
#include "duduexport.h"
#include "interface.h"
#include "modulescene.h"
#include "object.h"

// A renderable geometric object; calls `onEval` whenever the walk evaluates it.
class TestGeom : public Object {
public:
    SClass_ID SuperClassID() override { return GeomObjectSuperClass; }
    Class_ID ClassID() override { return Class_ID(0x7E57AA01, 1); }
    const TCHAR* GetObjectName() override { return "Box"; }
    ObjectState Eval(TimeValue) override {
        if (onEval) onEval();
        return ObjectState(this);
    }
    std::function<void()> onEval;
};

// The host's dummy helper: not renderable.
class TestDummy : public Object {
public:
    SClass_ID SuperClassID() override { return HelperSuperClass; }
    Class_ID ClassID() override { return Class_ID(0x876234, 0); }
    const TCHAR* GetObjectName() override { return "Dummy"; }
    int IsRenderable() override { return 0; }
};

// The host's free camera.
class TestCamera : public CameraObject {};

// A new helper of the module's class with that id, as the host makes it; null when the module
// offers none.
template <class T>
T* NewHelper(Class_ID id) {
    PluginClassDescriptor* desc = FindModuleClass(HelperSuperClass, id);
    EXPECT_TRUE(desc);
    return desc ? static_cast<T*>(static_cast<Object*>(desc->CreateInstanceForHost())) : nullptr;
}

class ExportTest : public ModuleScene {
public:
    ExportTest();
    void SetUp() override;
    void TearDown() override;

    // A mesh object of one triangle.
    static Object* Triangle();
    // A node of the object under parent (the root when null) with the given world transform.
    INode* Add(Object* obj, const char* name, INode* parent = nullptr, const Matrix3& world = Matrix3());
    // Runs an export to `path` (the test's file when empty); `controls` sets the options dialog
    // before OK (Cancel with `cancel`). Returns the file's text; the export's result in `result`.
    std::string Export(const std::function<void(HWND)>& controls = {}, int* result = nullptr, std::string path = "",
                       bool cancel = false);
    static void SetCheck(HWND dialog, int id, bool on);
    static void SelectItem(HWND dialog, int id, const char* text);
    static std::string ReadFile(const std::string& path);

    std::string file;
    // The exporter of the last Export, kept until the next one.
    std::unique_ptr<DUDUExport> exporter;
    static std::time_t FixedClock(std::time_t* out);
    static constexpr std::time_t kNow = 850000000;
};
