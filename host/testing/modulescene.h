// A scene for a module's tests: the module attached once (its entry function with the test
// program's handle), the scene and the undo stacks empty before and after every test, and the
// scene finding the module's classes by id (creation, CreateInstance, loading). For the test
// programs that link one module's code, which define the entry points it calls.
#pragma once

#include <gtest/gtest.h>

#include "classdesc.h"
#include "interface.h"
#include "wintypes.h"

class ModuleScene : public testing::Test {
protected:
    // The module's own handle, set by its entry function: attached when it is not null.
    explicit ModuleScene(HINSTANCE& moduleInstance) : moduleInstance(moduleInstance) {}
    void SetUp() override;
    void TearDown() override;

    IObjParam* ip = nullptr;

private:
    HINSTANCE& moduleInstance;
};

// The module's class with these ids, null when it offers none.
PluginClassDescriptor* FindModuleClass(SClass_ID superClass, Class_ID classId);
