// The bitmap manager's load and save through the image I/O classes of the loaded modules.
#include <strings.h>

#include <memory>
#include <string>

#include "bitmapio.h"
#include "bitmapmanager.h"
#include "classregistry.h"

namespace {

// A dot counts only after the last slash of either kind: "C:\a.b\pan.tga" gives "tga", "dir.d/out"
// gives an empty string.
std::string Extension(const char* fileName)
{
    const std::string name = fileName ? fileName : "";
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    return name.substr(dot + 1);
}

// Ignores case, so "BMP" matches "bmp", and passes over null texts.
bool Handles(BitmapIO& io, const std::string& extension)
{
    for (int i = 0; i < io.ExtensionCount(); ++i) {
        const char* text = io.ExtensionText(i);
        if (text && strcasecmp(text, extension.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

// Other codes add no message here.
void Report(BitmapManager& manager, int code, const BitmapInfo* info)
{
    if (code == BMMRES_NODRIVER) {
        manager.ReportError(std::string("No driver for this image type (") + info->Name() + ")");
    } else if (code == BMMRES_FILENOTFOUND) {
        manager.ReportError(std::string("File not found (") + info->Name() + ")");
    }
}

}  // namespace

// Creates an instance of each registered class in turn until one handles the extension; the
// rejected ones are deleted on the way. The caller owns the result, and null means no match.
BitmapIO* BitmapManager::CreateImageIO(const char* fileName) const
{
    const ClassRegistry* registry =
        registry_ ? registry_ : (TheManager ? TheManager->registry_ : nullptr);
    const std::string extension = Extension(fileName);
    if (!registry || extension.empty()) {
        return nullptr;
    }
    for (const RegisteredClass* found : registry->OfSuperClass(BitmapIOSuperClass)) {
        std::unique_ptr<BitmapIO> io(
            found->descriptor
                ? static_cast<BitmapIO*>(found->descriptor->CreateInstanceForHost(FALSE))
                : nullptr);
        if (io && Handles(*io, extension)) {
            return io.release();
        }
    }
    return nullptr;
}

Bitmap* BitmapManager::Load(BitmapInfo* info, int* status)
{
    int ignored = BMMRES_SUCCESS;
    // Gives the code below one place to write to even when the caller passes no status.
    int& result = status ? *status : ignored;
    if (!info) {
        result = BMMRES_INTERNALERROR;
        return nullptr;
    }
    const std::unique_ptr<BitmapIO> io(CreateImageIO(info->Name()));
    // Without an io the result is BMMRES_NODRIVER, so io is known to be set once the next check
    // has passed.
    result = io ? io->ReadImageInfo(info) : BMMRES_NODRIVER;
    if (result != BMMRES_SUCCESS) {
        Report(*this, result, info);
        return nullptr;
    }
    BitmapStorage* storage = io->LoadFrame(info, nullptr, &result);
    if (!storage) {
        // A null bitmap must not come with a success code.
        if (result == BMMRES_SUCCESS) {
            result = BMMRES_INTERNALERROR;
        }
        return nullptr;
    }
    Bitmap* bitmap = Create(storage);
    if (!bitmap) {
        // When Create fails the storage still belongs to this function.
        delete storage;
        result = BMMRES_INTERNALERROR;
    }
    return bitmap;
}

int BitmapManager::Save(Bitmap* bitmap, BitmapInfo* info)
{
    if (!bitmap || !info) {
        return BMMRES_INTERNALERROR;
    }
    const std::unique_ptr<BitmapIO> io(CreateImageIO(info->Name()));
    if (!io) {
        Report(*this, BMMRES_NODRIVER, info);
        return BMMRES_NODRIVER;
    }
    int result = io->BeginOutput(info, bitmap);
    if (result == BMMRES_SUCCESS) {
        result = io->WriteFrame(info->CurrentFrame());
        // Once BeginOutput has succeeded, EndOutput follows even if the frame failed, and is told
        // which it was. The frame's code is what the caller gets.
        io->EndOutput(result == BMMRES_SUCCESS);
    }
    return result;
}
