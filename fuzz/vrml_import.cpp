// The whole VRML import over any input, into a fresh scene each time: the bytes as the main file
// and again as an inline file of a VRML 1.0 and a VRML 2.0 main file, plain and gzip-compressed.
// Every mesh the import builds must index only its own vertices, and no vertex may be NaN.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <zlib.h>

#include "importer.h"
#include "inode.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "resload.h"
#include "sceneimport.h"
#include "simpleobject.h"
#include "systemlog.h"
#include "windows.h"

namespace {

// One folder per process, removed when it ends.
struct TemporaryFolder {
    TemporaryFolder()
        : path(std::filesystem::temp_directory_path() / ("fuzz_vrml_import_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

const std::filesystem::path& Folder() {
    static const TemporaryFolder folder;
    return folder.path;
}

std::string Write(const std::string& name, const uint8_t* data, size_t size, bool compress) {
    const std::string path = (Folder() / name).string();
    gzFile out = gzopen(path.c_str(), compress ? "wb6" : "wbT");
    if (out) {
        if (size > 0) gzwrite(out, data, static_cast<unsigned>(size));
        gzclose(out);
    }
    return path;
}

void CheckScene(Interface* ip) {
    for (INode* node : ip->AllNodes()) {
        auto* tri = dynamic_cast<TriObject*>(node->GetNodeObject());
        if (!tri) continue;
        if (tri->mesh.CountBadIndices() != 0) std::abort();
        for (int i = 0; i < tri->mesh.getNumVerts(); ++i) {
            const Point3& p = tri->mesh.getVert(i);
            if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) std::abort();
        }
    }
}

void Import(Interface* ip, const std::string& path, int kvt) {
    standin::ResetScene(ip);
    ResetSceneOption = 1;
    KvtCoordinatesOption = kvt;
    CreatePrimitivesOption = 1;
    {
        WorldReaderImporter importer;
        ImportSceneInterface import(ip);
        importer.ImportScene(path.c_str(), &import, ip, TRUE);
    }
    CheckScene(ip);
    standin::ResetScene(ip);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetModuleInstance(GetModuleHandle(nullptr));
    Interface* ip = GetCOREInterface();
    const std::string main1 = "#VRML V1.0 ascii\nSeparator { WWWInline { name \"part.wrz\" } }\n";
    const std::string main2 = "#VRML V2.0 utf8\nTransform { children Inline { url \"part.wrz\" } }\n";
    for (bool compress : {false, true}) {
        // The file an input names as its inline is the input itself.
        Write("part.wrz", data, size, compress);
        Import(ip, Write("main.wrz", data, size, compress), compress ? 1 : 0);
        for (const std::string& main : {main1, main2})
            Import(ip, Write("holder.wrl", reinterpret_cast<const uint8_t*>(main.data()), main.size(), false), 0);
    }
    standin::TheSystemLog()->Clear();
    return 0;
}
