// Jumping to another panorama file as a document: its picture, then its folder becomes the current
// one, its companion sound plays, its note is kept and its automatic hot spots run.
#include <cstdio>
#include <string>

#include <tchar.h>
#include <windows.h>

#include "GlobalBlock.h"
#include "chunkseek.h"
#include "glidera.h"

namespace {

// The full path's folder, with its separator for a root; empty when there is none.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return std::string();
    return path.substr(0, slash == 0 || path[slash - 1] == ':' ? slash + 1 : slash);
}

}  // namespace

void CGlidera::LoadPanoramaDocument(const char* path, HWND window, int32_t notifyMessage, int16_t frameRate,
                                    uint16_t mediaObjectCount, int16_t targetDepth) {
    ClosePanorama(0, 0);
    // The binding's state of the old panorama; its gestures are the binding's own to end.
    if (actionBinding_.continuous) *actionBinding_.continuous = 0;
    LoadPanoramaFile(path, window, notifyMessage, frameRate, mediaObjectCount, targetDepth);
    char fullPath[256] = {};
    const DWORD length = GetFullPathName(path, sizeof fullPath, fullPath, nullptr);
    if (length == 0 || length >= sizeof fullPath) return;
    const std::string folder = FolderOf(fullPath);
    if (!folder.empty()) SetCurrentDirectory(folder.c_str());
    PlayCompanionSound(fullPath);
    // The note first: an automatic jump replaces the panorama.
    if (std::FILE* file = _tfopen(fullPath, "rb")) {
        if (const uint32_t size = SeekChunk("NOTE", file)) {
            HGLOBAL note = AllocFixedBlock(size);
            if (note && std::fread(LockBlock(note), 1, size, file) == size)
                ReadNotes(static_cast<const uint8_t*>(LockBlock(note)), size);
            if (note) FreeBlock(note);
        }
        std::fclose(file);
    }
    RunAutomaticHotSpots(fullPath);
}
