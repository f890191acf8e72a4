/*
 * Turns the file names met while reading into queued records for inline and texture files. Each
 * name is resolved against the folder of the inline file being read, or else of the main file,
 * before its record is pushed. Inline names are first compared by key with the main file and the
 * taken files; textures are queued without that check.
 */
#include "qvfilenames.h"

#include <cstring>
#include <new>
#include <string>

#include "qvreader.h"
#include "windows.h"

namespace {

constexpr size_t kNamePart = 256;

const char* LastSeparator(const char* name) {
    const char* slash = std::strrchr(name, '/');
    const char* backslash = std::strrchr(name, '\\');
    return slash > backslash ? slash : backslash;
}

// The folder of the file being read: the inline file's name, or the main file's.
const char* BaseName(const QvReader& reader) {
    return reader.currentInlineName ? reader.currentInlineName : reader.currentFileName;
}

int Queue(CyDQueue& queue, const char* name, const char* base, QvNode* first, QvNode* second) {
    auto* record = new (std::nothrow) QueuedFileRecord;
    if (!record) return 0;
    record->firstNode = first;
    record->secondNode = second;
    record->name = ResolveRelativeName(name, base);
    if (queue.PushBack(record) != 1) {
        // The name is an allocation of its own, so a refused push has to release it before the
        // record.
        delete[] record->name;
        delete record;
        return 0;
    }
    return 1;
}

}  // namespace

void FileNamePart(const char* name, char* buffer) {
    const char* separator = LastSeparator(name ? name : "");
    const char* part = separator ? separator + 1 : (name ? name : "");
    std::strncpy(buffer, part, kNamePart - 1);
    // strncpy writes no terminator when the part has 255 characters or more.
    buffer[kNamePart - 1] = '\0';
}

char* ResolveRelativeName(const char* name, const char* base) {
    std::string result = name ? name : "";
    const bool absolute =
        result.find(':') != std::string::npos || result.rfind('/', 0) == 0 || result.rfind('\\', 0) == 0;
    const char* separator = base ? LastSeparator(base) : nullptr;
    // The range runs one past the separator to keep the slash: "maps/town.wrl" and "tree.wrl" give
    // "maps/tree.wrl".
    if (!absolute && separator) result = std::string(base, separator + 1) + result;
    char* copy = new char[result.size() + 1];
    std::memcpy(copy, result.c_str(), result.size() + 1);
    return copy;
}

std::string FileKey(const char* name) {
    // Given size 0, the call returns the length with the terminator; the second call returns it
    // without, so the resize drops the extra zero.
    std::string mapped(GetFullPathName(name, 0, nullptr, nullptr), '\0');
    mapped.resize(GetFullPathName(name, static_cast<DWORD>(mapped.size()), mapped.data(), nullptr));
    for (char& c : mapped) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return mapped;
}

int SameFile(const char* a, const char* b) {
    if (!a || !b || !*a || !*b) return 0;
    return FileKey(a) == FileKey(b) ? 1 : 0;
}

int QueueInlineFile(QvReader& reader, const char* name, QvNode* vrml1Inline, QvNode* vrml2Inline) {
    if (!name || !*name) return 0;
    char* resolved = ResolveRelativeName(name, BaseName(reader));
    const int taken = SameFile(resolved, reader.currentFileName) || reader.takenFiles.count(FileKey(resolved));
    delete[] resolved;
    if (taken) return 0;
    // Queue resolves the name itself; passing the resolved text would add a relative folder twice,
    // as in "maps/maps/tree.wrl".
    if (!Queue(reader.inlineQueue, name, BaseName(reader), vrml1Inline, vrml2Inline)) return 0;
    // The record just pushed is the back item, so its depth is set before another push.
    static_cast<QueuedFileRecord*>(reader.inlineQueue.back->item)->depth = reader.fileDepth + reader.NodeDepth();
    return 1;
}

int QueueTextureFile(QvReader& reader, const char* name, QvNode* imageTexture, QvNode* texture2) {
    if (!name || !*name) return 0;
    return Queue(reader.textureQueue, name, BaseName(reader), imageTexture, texture2);
}
