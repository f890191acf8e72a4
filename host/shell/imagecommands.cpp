// The image file commands: bitmaps loaded and saved through the image I/O class of the file's
// extension, by name.
//
//   bitmap-load NAME FILE    the file's image into a new bitmap
//   bitmap-save NAME FILE    the bitmap into the file
#include <ostream>
#include <string>

#include "bitmapio.h"
#include "bitmapmanager.h"
#include "commandtable.h"
#include "namedbitmaps.h"

namespace {

// The manager's last message is added only when it has logged one: code 5 with no message gives
// just "loading a.tga failed (code 5)".
std::string Failure(const std::string& what, int code) {
    const std::string reported = TheManager->ErrorCount() ? ": " + TheManager->LastError() : "";
    return what + " failed (code " + std::to_string(code) + ")" + reported;
}

std::string RunLoad(ShellSession& session, const Words& words) {
    if (words.size() != 3) {
        return "usage: bitmap-load NAME FILE";
    }
    // The storages are connected before the manager makes a bitmap, and old errors are cleared so
    // that Failure reports only what this load logged.
    ConnectStorages(session);
    TheManager->ClearErrors();
    BitmapInfo info;
    info.SetName(words[2].c_str());
    int status = BMMRES_SUCCESS;
    Bitmap* bitmap = TheManager->Load(&info, &status);
    if (!bitmap) {
        return Failure("loading " + words[2], status);
    }
    session.Out() << "loaded " << words[2] << " (" << bitmap->Width() << " x " << bitmap->Height() << ")\n";
    // The text from Add is the command's result, so a bitmap that could not be kept under the name
    // makes the command fail.
    return Add(words[1], bitmap);
}

std::string RunSave(ShellSession& session, const Words& words) {
    if (words.size() != 3) {
        return "usage: bitmap-save NAME FILE";
    }
    std::string error;
    // The name is looked up first, so an unknown bitmap ends the command before the manager or the
    // file is touched.
    Bitmap* bitmap = Find(words[1], error);
    if (!bitmap) {
        return error;
    }
    ConnectStorages(session);
    TheManager->ClearErrors();
    BitmapInfo info;
    info.SetName(words[2].c_str());
    // Save reports by its code alone, and anything but BMMRES_SUCCESS is a failure.
    const int status = TheManager->Save(bitmap, &info);
    if (status != BMMRES_SUCCESS) {
        return Failure("saving " + words[2], status);
    }
    session.Out() << "saved " << words[2] << " (" << bitmap->Width() << " x " << bitmap->Height() << ")\n";
    return "";
}

// The unnamed namespace lets these commands and their functions share names with those of the
// device commands without clashing; the table tells them apart by the command word.
const ShellCommand loadCommand("bitmap-load", "NAME FILE", "load an image file through the I/O of its extension",
                               RunLoad);
const ShellCommand saveCommand("bitmap-save", "NAME FILE", "save a bitmap through the I/O of the file's extension",
                               RunSave);

}  // namespace
