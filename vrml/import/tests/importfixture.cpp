/*
 * Carries a VRML text from a string to the host's scene and hands back what the import made of it.
 * Write puts the text in a folder of the test's own, Import sets the global options and runs the
 * importer on that path, and the lookups then read the same scene through ip. SetUp clears the log
 * and the drivers, which are shared between tests, and TearDown drops them again with the folder.
 */
#include "importfixture.h"

#include <algorithm>
#include <fstream>

#include "importer.h"
#include "kit/moduleinstance.h"
#include "systemlog.h"

ImportFixture::ImportFixture() : ModuleScene(hInstance) {}

void ImportFixture::SetUp() {
    ModuleScene::SetUp();
    standin::TheSystemLog()->Clear();
    headless::ClearMessageBoxes();
    headless::SetMessageBoxDriver(nullptr);
    headless::SetDialogDriver(nullptr);
    // A parameterised test's name holds a slash: the folder is one level all the same, so that
    // TearDown removes all of it.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    folder = std::filesystem::temp_directory_path() / ("wrimport_" + std::to_string(::getpid()) + "_" + test);
    std::filesystem::create_directories(folder);
}

void ImportFixture::TearDown() {
    ModuleScene::TearDown();
    // Drivers set by a test may capture its locals by reference, and those are gone by now.
    headless::SetMessageBoxDriver(nullptr);
    headless::SetDialogDriver(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string ImportFixture::Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder / name;
    // The stream is a temporary, so the file is flushed and closed before the path is returned. A
    // file of the same name is replaced.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

int ImportFixture::Import(const std::string& path, bool quiet, int kvt, int reset) {
    ResetSceneOption = reset;
    KvtCoordinatesOption = kvt;
    CreatePrimitivesOption = createPrimitives;
    WorldReaderImporter importer;
    ImportSceneInterface import(ip);
    return importer.ImportScene(path.c_str(), &import, ip, quiet ? TRUE : FALSE);
}

int ImportFixture::ImportText(const std::string& text, bool quiet, int kvt) {
    // The reset argument is left at its default of 1, so each call replaces the scene. Tests that
    // import in a loop under one node name depend on this.
    return Import(Write("main.wrl", text), quiet, kvt);
}

INode* ImportFixture::Node(const std::string& name) {
    return ip->GetINodeByName(name.c_str());
}

std::vector<std::string> ImportFixture::Names() {
    std::vector<std::string> names;
    for (INode* n : ip->AllNodes()) names.emplace_back(n->GetNodeName());
    return names;
}

// Gives null both for a missing node and for an object that isn't a TriObject. The pointer leads
// into the node's own object, so it must not be used after the scene is reset.
Mesh* ImportFixture::MeshOf(const std::string& name) {
    INode* node = Node(name);
    auto* tri = node ? dynamic_cast<TriObject*>(node->GetNodeObject()) : nullptr;
    return tri ? &tri->mesh : nullptr;
}

std::vector<LogSysEntry> ImportFixture::LogEntries() const {
    return standin::TheSystemLog()->Entries();
}
