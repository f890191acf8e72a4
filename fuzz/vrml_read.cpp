// The VRML reader with the module's node classes and PROTO machinery over any input: read from
// memory, then the same bytes through zlib's gzip reader (as given, and gzip-compressed), each
// time as a main file followed by an inline file read with the same reader, routes bound after
// each file and the inline root handed to the first inline node, as the import driver does.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <zlib.h>

#include "qv2nodes.h"
#include "qvbuiltins.h"
#include "qvnode.h"
#include "qvnodefactory.h"
#include "qvnodenames.h"
#include "qvnodes1.h"
#include "qvproto.h"
#include "qvreader.h"
#include "qvstatements.h"
#include "readerrors.h"
#include "resload.h"
#include "systemlog.h"
#include "windows.h"

namespace {

standin::SystemLog fuzzLog;

QvNodeFactory& Factory()
{
    static QvNodeFactory factory = [] {
        QvNodeFactory f;
        RegisterBuiltInNodeClasses(f);
        return f;
    }();
    return factory;
}

std::vector<uint8_t> Gzip(const uint8_t* data, size_t size)
{
    z_stream z{};
    std::vector<uint8_t> out(compressBound(size) + 64);
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A gzip stream over the bytes, through an anonymous in-memory file.
gzFile OpenGzip(const std::vector<uint8_t>& bytes)
{
    const int fd = memfd_create("vrml_read", 0);
    if (fd < 0)
        return nullptr;
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return nullptr;
    }
    gzFile stream = gzdopen(fd, "rb");
    if (!stream)
        close(fd);
    return stream;
}

// The inline file's root goes to the inline node of the first queued record.
void AttachToFirstInline(QvReader& reader, QvNode* root)
{
    auto* record = static_cast<QueuedFileRecord*>(reader.inlineQueue.ItemAt(0));
    if (!record)
        return;
    if (auto* v1 = dynamic_cast<QvWWWInline*>(record->firstNode))
        v1->AttachInlineRoot(root, 0);
    else if (auto* v2 = dynamic_cast<Qv2Inline*>(record->secondNode))
        v2->AttachInlineRoot(root, 0);
}

template <class Attach>
void ReadImport(Attach attach)
{
    QvNode* mainRoot = nullptr;
    {
        QvReader reader(nullptr, nullptr);
        reader.SetNodeFactory(&Factory());
        QvProtoReader protos(reader);
        for (int file = 0; file < 2; ++file) {
            if (!attach(reader))
                break;
            reader.currentFileName = file == 0 ? "fuzz.wrl" : "inline.wrl";
            reader.currentInlineName = file == 0 ? nullptr : "sub/inline.wrl";
            const int queuedBefore = reader.inlineQueue.count;
            QvNode* root = nullptr;
            const int ok = ReadVrmlFile(reader, root);
            reader.ResolveRoutes();
            reader.navigationTaken = 1;
            if (file == 0) {
                // The driver holds the main root, so that a later file's USE cannot free it.
                if (!ok) {
                    DestroyUnowned(root);
                    break;
                }
                mainRoot = root;
                if (mainRoot)
                    mainRoot->AddRef();
            } else if (ok && root && mainRoot && queuedBefore > 0) {
                AttachToFirstInline(reader, root);
                DestroyUnowned(root);
            } else {
                DestroyUnowned(root);
            }
        }
    }
    if (mainRoot)
        mainRoot->Release();
    FreeNodeDictionaries();
    fuzzLog.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetModuleInstance(GetModuleHandle(nullptr));
    BeginImportMessages(&fuzzLog);
    SetImportFileName("fuzz.wrl");

    ReadImport([&](QvReader& reader) {
        reader.SetInput(reinterpret_cast<const char*>(data), size);
        return true;
    });

    const std::vector<uint8_t> plain(data, data + size);
    const std::vector<uint8_t> packed = Gzip(data, size);
    for (const std::vector<uint8_t>* bytes : {&plain, &packed}) {
        std::vector<gzFile> streams;
        ReadImport([&](QvReader& reader) {
            gzFile stream = OpenGzip(*bytes);
            if (!stream)
                return false;
            streams.push_back(stream);
            reader.SetInput(stream);
            return true;
        });
        for (gzFile stream : streams)
            gzclose(stream);
    }
    BeginImportMessages(nullptr);
    return 0;
}
