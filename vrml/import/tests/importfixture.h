// Imports VRML texts written to a temporary folder into the host's scene, and reads the scene
// back: nodes by name, their meshes, materials and world transforms.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "headless.h"
#include "inode.h"
#include "interface.h"
#include "material.h"
#include "mesh.h"
#include "modulescene.h"
#include "sceneimport.h"
#include "simpleobject.h"
#include "systemlog.h"

class ImportFixture : public ModuleScene {
protected:
    ImportFixture();
    void SetUp() override;
    void TearDown() override;

    // Writes the text as a file of the temporary folder and gives its path.
    std::string Write(const std::string& name, const std::string& text);
    // Imports the file with prompts suppressed (quiet) or through the options dialog, which the
    // driver confirms with OK; the importer's options are the given ones.
    int Import(const std::string& path, bool quiet = true, int kvt = 0, int reset = 1);
    int ImportText(const std::string& text, bool quiet = true, int kvt = 0);

    INode* Node(const std::string& name);
    std::vector<std::string> Names();
    Mesh* MeshOf(const std::string& name);
    std::vector<LogSysEntry> LogEntries() const;

    std::filesystem::path folder;
    // The "Create Primitives" option of the next imports; on in every fresh test.
    int createPrimitives = 1;
};
