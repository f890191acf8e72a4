/*
 * Saves a chunk container to disk and loads it back. Saving writes through a replacement file that
 * is committed once the byte count matches TotalSize(), and a return of 0 means failure. Loading
 * gathers the whole file in memory and leaves the judgement of its contents to ReadFrom.
 */
#include <cerrno>
#include <cstring>
#include <vector>

#include "ChunkContainer.h"
#include "filereplacement.h"
#include "tchar.h"

DWORD ChunkContainer::SaveToFile(const char* path) const
{
    // A replacement, so that a failed save leaves the old file.
    std::FILE* file = OpenFileReplacement(path);
    if (file == nullptr)
        return 0;
    DWORD written = WriteTo(file);
    // A short write keeps the old file: only a whole container replaces it.
    if (written != TotalSize()) {
        // errno is read before the discard, whose own calls may change it, and the last error is
        // set after the discard for the same reason.
        DWORD why = errno == ENOSPC || errno == EFBIG ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
        DiscardFileReplacement(file);
        SetLastError(why);
        return 0;
    }
    if (!CommitFileReplacement(file))
        return 0;
    return written;
}

DWORD ChunkContainer::WriteTo(std::FILE* file) const
{
    ChunkHeader header;
    if (!ReadContainerHeader(&header))
        return 0;
    return DWORD(std::fwrite(block_, 1, header.totalSize, file));
}

bool ChunkContainer::LoadFromFile(const char* path, const char** error)
{
    std::FILE* file = _tfopen(path, "rb");
    if (file == nullptr) {
        if (error)
            *error = "Cannot open the panorama file";
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t piece[65536];
    size_t read;
    while ((read = std::fread(piece, 1, sizeof piece, file)) > 0)
        bytes.insert(bytes.end(), piece, piece + read);
    // fread returns 0 both at the end of the file and on an error, so ferror tells them apart
    // while the file is still open.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        if (error)
            *error = "Cannot read the panorama file";
        return false;
    }
    return ReadFrom(bytes.data(), bytes.size(), error);
}
