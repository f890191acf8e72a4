// The commands of image devices: the test disk recorder, and frames written to and read from a
// device through an image I/O class chosen by its class name.
//
//   recorder-peer PORT [FAULT]     the test recorder on 127.0.0.1 (PORT 0: any free port) until
//                                  the session ends; its address becomes the "Hostname" of
//                                  wsd.ini in the plug-in configuration folder
//   host-folder WHICH FOLDER       one of the host's folders (9: plug-in configuration)
//   device-save NAME CLASS FRAME   the bitmap written as the frame through the class
//   device-load NAME CLASS FRAME   the frame read through the class into a new bitmap
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "bitmapio.h"
#include "bitmapmanager.h"
#include "commandtable.h"
#include "namedbitmaps.h"
#include "recorderpeer.h"
#include "shellsession.h"

namespace {

// The recorder outlives the command that starts it, so it is held here between commands. The
// holder is allocated once and never freed, so no destructor stops the recorder at program exit;
// RunPeer or the cleanup it registers does that by resetting the pointer.
std::unique_ptr<RecorderPeer>& Peer() {
    static auto* peer = new std::unique_ptr<RecorderPeer>;
    return *peer;
}

// Accepts a whole decimal word from low to high and leaves value untouched otherwise. Empty text
// needs its own test, because strtol reads it as 0 with end on the terminator. Too large a number
// comes back as the limit of long, which the range refuses. With 0 to 65535, "8080" passes while
// "80x" and "65536" fail.
bool Number(const std::string& text, int low, int high, int& value) {
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || number < low || number > high) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

std::string RunPeer(ShellSession& session, const Words& words) {
    int port = 0;
    PeerFault fault = PeerFault::None;
    // The fault word is parsed only when there are three words; with two, fault stays None.
    if (words.size() < 2 || words.size() > 3 || !Number(words[1], 0, 65535, port) ||
        (words.size() == 3 && !ParsePeerFault(words[2], fault))) {
        return "usage: recorder-peer PORT "
               "[none|refuse|silent-login|stop-mid-frame|no-closing-ack|close-early|answer-late|trickle]";
    }
    // The old recorder must go before the new one is made, or it would still hold the port when
    // the same number is given again. If the new one then cannot listen, no recorder is left
    // running.
    Peer().reset();
    auto peer = std::make_unique<RecorderPeer>(fault, port);
    if (!peer->Listening()) {
        return "recorder-peer: cannot listen on port " + words[1];
    }
    // A separator is added only where the folder lacks one: "C:\cfg" gives "C:\cfg/wsd.ini", and
    // "C:\cfg\" gives "C:\cfg\wsd.ini".
    std::string ini = TheManager->GetDir(APP_PLUGCFG_DIR);
    if (!ini.empty() && ini.back() != '\\' && ini.back() != '/') {
        ini += '/';
    }
    ini += "wsd.ini";
    // The address is asked of the recorder rather than built from the word given, since port 0
    // lets it pick the port. Until the move below, the recorder belongs to this call, so a failed
    // write destroys it on return.
    if (!WritePrivateProfileString("Default State", "Hostname", peer->Address().c_str(), ini.c_str())) {
        return "recorder-peer: cannot write " + ini;
    }
    session.Out() << "test recorder listening (" << (words.size() == 3 ? words[2] : "none") << ")\n";
    Peer() = std::move(peer);
    session.BeforeUnload(&Peer(), [] { Peer().reset(); });
    return "";
}

std::string RunFolder(ShellSession&, const Words& words) {
    int which = 0;
    if (words.size() != 3 || !Number(words[1], 0, 15, which)) {
        return "usage: host-folder WHICH FOLDER";
    }
    // With an error code, create_directories reports a failure here instead of throwing, and a
    // folder that already exists is no error. The host is told of the folder only once it exists.
    std::error_code error;
    std::filesystem::create_directories(words[2], error);
    if (error) {
        return "host-folder: cannot make " + words[2];
    }
    TheManager->SetDir(which, words[2].c_str());
    return "";
}

// A new object of the image I/O class of that name, or null with the error.
std::unique_ptr<BitmapIO> DeviceIO(ShellSession& session, const std::string& name, std::string& error) {
    ConnectStorages(session);
    const RegisteredClass* found = session.Registry().FindByName(name);
    // The name is looked up among classes of every kind, so the super-class is checked before the
    // cast below; the cast itself checks nothing, and using another kind of object as a BitmapIO
    // would be undefined behaviour.
    if (!found || !found->descriptor || found->descriptor->GetSuperClassCode() != BitmapIOSuperClass) {
        error = "no image I/O class named " + name;
        return nullptr;
    }
    return std::unique_ptr<BitmapIO>(static_cast<BitmapIO*>(found->descriptor->CreateInstanceForHost(FALSE)));
}

// Adds the manager's last error when it has one. Callers clear the errors before their work, so
// that an older message is not reported with the new code.
std::string Failure(const std::string& what, int code) {
    const std::string reported = TheManager->ErrorCount() ? ": " + TheManager->LastError() : "";
    return what + " failed (code " + std::to_string(code) + ")" + reported;
}

std::string RunSave(ShellSession& session, const Words& words) {
    int frame = 0;
    if (words.size() != 4 || !Number(words[3], -2000000, 2000000, frame)) {
        return "usage: device-save NAME CLASS FRAME";
    }
    std::string error;
    Bitmap* bitmap = Find(words[1], error);
    // No device object is made when the bitmap is unknown, so error then still holds the text from
    // Find.
    const std::unique_ptr<BitmapIO> io = bitmap ? DeviceIO(session, words[2], error) : nullptr;
    if (!io) {
        return error;
    }
    TheManager->ClearErrors();
    BitmapInfo info;
    int result = io->BeginOutput(&info, bitmap);
    if (result == BMMRES_SUCCESS) {
        result = io->WriteFrame(frame);
        // EndOutput is called only after a successful BeginOutput, also when the frame failed, and
        // is told which of the two happened. The code from WriteFrame stays in result for the
        // report.
        io->EndOutput(result == BMMRES_SUCCESS);
    }
    if (result != BMMRES_SUCCESS) {
        return Failure("writing frame " + words[3] + " to " + words[2], result);
    }
    session.Out() << "wrote " << words[1] << " as frame " << frame << " of " << words[2] << "\n";
    return "";
}

std::string RunLoad(ShellSession& session, const Words& words) {
    int frame = 0;
    if (words.size() != 4 || !Number(words[3], -2000000, 2000000, frame)) {
        return "usage: device-load NAME CLASS FRAME";
    }
    std::string error;
    const std::unique_ptr<BitmapIO> io = DeviceIO(session, words[2], error);
    if (!io) {
        return error;
    }
    TheManager->ClearErrors();
    BitmapInfo info;
    // The frame is set before ReadImageInfo, and the same info then goes on to LoadFrame, so both
    // calls work on the frame asked for.
    info.SetCurrentFrame(frame);
    int result = io->ReadImageInfo(&info);
    // LoadFrame puts its own code in result, which Failure reports when no storage comes back.
    BitmapStorage* storage = result == BMMRES_SUCCESS ? io->LoadFrame(&info, nullptr, &result) : nullptr;
    Bitmap* bitmap = storage ? TheManager->Create(storage) : nullptr;
    if (!bitmap) {
        // Without a bitmap the storage is still this method's to delete; when LoadFrame gave none,
        // deleting null does nothing.
        delete storage;
        return Failure("reading frame " + words[3] + " from " + words[2], result);
    }
    session.Out() << "read frame " << frame << " of " << words[2] << " (" << bitmap->Width() << " x "
                  << bitmap->Height() << ")\n";
    return Add(words[1], bitmap);
}

// These commands leave addsOnly false, so a redraw still waiting is done before they run.
const ShellCommand peerCommand("recorder-peer", "PORT [FAULT]", "start the test disk recorder and point wsd.ini at it",
                               RunPeer);
const ShellCommand folderCommand("host-folder", "WHICH FOLDER", "set one of the host's folders", RunFolder);
const ShellCommand saveCommand("device-save", "NAME CLASS FRAME",
                               "write a bitmap as a frame through an image I/O class", RunSave);
const ShellCommand loadCommand("device-load", "NAME CLASS FRAME",
                               "read a frame through an image I/O class into a bitmap", RunLoad);

}  // namespace
