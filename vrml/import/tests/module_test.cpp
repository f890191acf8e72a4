// The real module through the host's loader, the import command, and the reader's fuzz corpus
// through the whole import.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commandtable.h"
#include "importfixture.h"
#include "interfacecontrols.h"
#include "moduleloader.h"
#include "shellsession.h"

namespace {

// Runs the built importer from end to end: loaded by the host's module loader, driven by the
// shell's import command, and fed the fuzz corpus. The loader test checks that the module
// registers its one class under the expected ids. The command test writes its input files first,
// runs the command and then looks in the scene for the result, an empty string from RunCommand
// meaning success. The corpus test accepts success or failure but demands that the meshes left
// behind have no bad indices.
TEST(WorldReaderModule, LoadsThroughTheHostsLoader) {
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(std::string(MODULE_DIR) + "/worldreader.so", error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->description, "VRML scene importer (Brontal)");
    ASSERT_EQ(module->classes.size(), 1u);
    const RegisteredClass* found = registry.Find(0xA10, Class_ID(0x35DA0F0A, 0x10CE4AF8));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->className, "WorldReader");
}

class ImportCommand : public ImportFixture {};

TEST_F(ImportCommand, ImportsThroughTheRealModule) {
    const std::string file = Write("tri.wrl",
                                   "#VRML V2.0 utf8\nShape { geometry DEF Tri IndexedFaceSet {\n"
                                   "  coord Coordinate { point [0 0 0, 2 0 0, 0 3 0] } coordIndex [0 1 2] } }\n");
    std::ostringstream out, err;
    ShellSession session(out, err, MODULE_DIR);
    EXPECT_EQ(RunCommand(session, {"import", file, "1018=off"}), "");
    EXPECT_NE(out.str().find("imported " + file), std::string::npos);
    Mesh* mesh = MeshOf("Tri");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getNumFaces(), 1);
    EXPECT_EQ(RunCommand(session, {"import", Write("x.obj", "")}), "no importer reads \"obj\" files");
    // A gzip-compressed file named .wrl.gz reads as a .wrz does.
    const std::string packed = (folder / "packed.wrl.gz").string();
    gzFile stream = gzopen(packed.c_str(), "wb");
    const std::string text =
        "#VRML V1.0 ascii\nDEF Packed Separator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } "
        "IndexedFaceSet { coordIndex [0, 1, 2, -1] } }\n";
    gzwrite(stream, text.data(), static_cast<unsigned>(text.size()));
    // Closing writes out the compressed data still buffered, so it must come before the import
    // reads the file.
    gzclose(stream);
    EXPECT_EQ(RunCommand(session, {"import", packed, "quiet"}), "");
    EXPECT_NE(Node("Packed"), nullptr);
    EXPECT_EQ(RunCommand(session, {"import", folder.string() + "/missing.wrl", "quiet"}),
              "import of \"" + folder.string() + "/missing.wrl\" failed");
}

TEST_F(ImportCommand, FuzzCorpusImportsWithoutHarm) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS_DIR)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Otherwise nodes from the previous seed could be checked under this seed's name.
        standin::ResetScene(ip);
        const int ok = Import(Write("seed.wrl", text.str()), true, files % 2, 1);
        // A malformed seed may fail the import; what counts is that it returns one of its two
        // results.
        EXPECT_TRUE(ok == 0 || ok == 1);
        for (INode* node : ip->AllNodes()) {
            if (auto* tri = dynamic_cast<TriObject*>(node->GetNodeObject())) {
                EXPECT_EQ(tri->mesh.CountBadIndices(), 0) << entry.path();
            }
        }
        ++files;
    }
    // An empty corpus folder would otherwise pass without testing anything.
    EXPECT_GT(files, 0);
}

}  // namespace
