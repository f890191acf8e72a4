// The codec manager is loaded by full path from the program's folder: a bare name would be
// looked for in the current folder first, which may be a panorama's folder holding a planted copy.
#include "CodecManager.h"

#include <string>

namespace {

std::string CodecManagerPath()
{
    // One byte longer than the length passed on and zeroed, so the path stays terminated even when
    // it fills the buffer.
    char path[MAX_PATH + 1] = {};
    GetModuleFileName(nullptr, path, MAX_PATH);
    std::string folder(path);
    size_t slash = folder.find_last_of("\\/");
    // The separator stays with the folder: "C:\Pano\viewer.exe" gives "C:\Pano\MSvfw32.dll".
    return (slash == std::string::npos ? std::string() : folder.substr(0, slash + 1)) + "MSvfw32.dll";
}

// The one binding that LoadCodecManager, UnloadCodecManager and BoundCodecManager share; Bind
// looks names up in its library, so the library must be set first.
CodecManager bound{};

template <typename Proc>
Proc Bind(const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(bound.library, name)));
}

}  // namespace

CodecDecompressor LoadCodecDecompressor()
{
    CodecDecompressor decompressor{};
    decompressor.library = LoadLibrary(CodecManagerPath().c_str());
    if (decompressor.library == nullptr)
        return decompressor;
    decompressor.imageDecompress = reinterpret_cast<ImageDecompressProc>(
        reinterpret_cast<void*>(GetProcAddress(decompressor.library, "ICImageDecompress")));
    // Unloading also clears the struct, so a caller can test either member for null.
    if (decompressor.imageDecompress == nullptr)
        UnloadCodecDecompressor(decompressor);
    return decompressor;
}

void UnloadCodecDecompressor(CodecDecompressor& decompressor)
{
    if (decompressor.library)
        FreeLibrary(decompressor.library);
    decompressor = CodecDecompressor{};
}

int LoadCodecManager()
{
    // Overwrites the shared handle, so each successful load is paired with an unload before the
    // next.
    bound.library = LoadLibrary(CodecManagerPath().c_str());
    if (bound.library == nullptr)
        return 0;
    bound.imageCompress = Bind<ImageCompressProc>("ICImageCompress");
    bound.open = Bind<CodecOpenProc>("ICOpen");
    bound.close = Bind<CodecCloseProc>("ICClose");
    if (bound.imageCompress == nullptr || bound.open == nullptr || bound.close == nullptr) {
        UnloadCodecManager();
        return 0;
    }
    return 1;
}

void UnloadCodecManager()
{
    if (bound.library)
        FreeLibrary(bound.library);
    // Drops pointers into the freed library and makes a second unload do nothing.
    bound = CodecManager{};
}

const CodecManager& BoundCodecManager()
{
    // A reference to the shared binding, not a snapshot: its pointers turn null on unload.
    return bound;
}
