#include "CodecManager.h"

namespace {

CodecManager bound{};

template <typename Proc>
Proc Bind(const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(bound.library, name)));
}

}  // namespace

int LoadCodecManager()
{
    bound.library = LoadLibrary("MSvfw32.dll");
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
    bound = CodecManager{};
}

const CodecManager& BoundCodecManager()
{
    return bound;
}
