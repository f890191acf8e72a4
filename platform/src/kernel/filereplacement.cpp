// Files written through a temporary beside them. The temporary is made with O_EXCL under a name
// of its own, so two writers of one target never share one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "fileerrors.h"
#include "filereplacement.h"
#include "headless.h"

using namespace headless;

namespace {

// An empty temporary means that target is written directly, so there is nothing to rename or
// unlink.
struct Replacement {
    std::string temporary;
    std::string target;
};

std::mutex replacementsMutex;
// Callers hold replacementsMutex while they use the table. It is never destroyed, so it outlasts
// other static objects at exit.
std::map<FILE*, Replacement>& replacements()
{
    static auto* table = new std::map<FILE*, Replacement>;
    return *table;
}

// Lookup and removal share one lock, so of two calls that finish the same file only one gets the
// entry and closes it.
bool take(FILE* file, Replacement& replacement)
{
    std::lock_guard<std::mutex> lock(replacementsMutex);
    auto found = replacements().find(file);
    if (found == replacements().end())
        return false;
    replacement = found->second;
    replacements().erase(found);
    return true;
}

// A new file beside target, or -1 with errno set.
int createTemporary(const std::string& target, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Process id and counter make the name: for "/a/x.txt", process 42 starts with
        // "/a/x.txt.~42-0". Staying in the target's folder normally keeps the later rename within
        // one file system.
        temporary = target + ".~" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already in use is worth another attempt; other errors go straight back with
        // errno intact.
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

}  // namespace

FILE* OpenFileReplacement(LPCSTR target)
{
    if (!target || !*target) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Replacement replacement;
    replacement.target = MapPath(target);
    struct stat existing;
    bool exists = stat(replacement.target.c_str(), &existing) == 0;
    // A rename asks for write permission on the folder, not on the file, so without this check a
    // read-only target could be replaced.
    if (exists && (S_ISDIR(existing.st_mode) || isReadOnly(replacement.target, existing))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    FILE* file = nullptr;
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or pipe cannot be replaced and keeps nothing: it is written directly.
        file = std::fopen(replacement.target.c_str(), "wb");
        if (!file) {
            setLastErrorFromErrno(errno, replacement.target);
            return nullptr;
        }
    } else {
        if (exists) {
            // Through a link, the file it names is replaced.
            char* real = realpath(replacement.target.c_str(), nullptr);
            // If the link cannot be resolved, the mapped name stays the target.
            if (real)
                replacement.target = real;
            std::free(real);
        }
        int descriptor = createTemporary(replacement.target, replacement.temporary);
        if (descriptor < 0) {
            setLastErrorFromErrno(errno, replacement.target);
            return nullptr;
        }
        // The replacement takes over the permission bits of the old file; a new file keeps 0666
        // less the umask.
        if (exists)
            fchmod(descriptor, existing.st_mode & 07777);
        file = fdopen(descriptor, "wb");
        if (!file) {
            close(descriptor);
            unlink(replacement.temporary.c_str());
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    // The stream is the key by which commit and discard find the names again, so it is entered
    // only once it is open.
    std::lock_guard<std::mutex> lock(replacementsMutex);
    replacements()[file] = replacement;
    return file;
}

BOOL CommitFileReplacement(FILE* file)
{
    Replacement replacement;
    if (!file || !take(file, replacement)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    bool direct = replacement.temporary.empty();
    // The stream's buffer must reach the descriptor before fsync can put it on disk.
    bool written = std::fflush(file) == 0 && !std::ferror(file);
    // errno is kept here because fsync and fclose may overwrite it.
    int writeError = errno;
    // The calls stand before written in both conditions, so an earlier failure does not skip them
    // and the stream is closed in every case.
    written = (direct || fsync(fileno(file)) == 0) && written;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        if (!direct)
            unlink(replacement.temporary.c_str());
        SetLastError(writeError == ENOSPC || writeError == EFBIG ? ERROR_DISK_FULL
                                                                 : ERROR_WRITE_FAULT);
        return FALSE;
    }
    // The rename comes after the sync and the close, so the target's name passes from the old
    // content to the complete new one in a single step.
    if (!direct && std::rename(replacement.temporary.c_str(), replacement.target.c_str()) != 0) {
        setLastErrorFromErrno(errno, replacement.target);
        unlink(replacement.temporary.c_str());
        return FALSE;
    }
    return TRUE;
}

// The target keeps its old content when a temporary was used; a device or pipe keeps what was
// already sent to it. An unknown or already finished stream is ignored and not closed.
void DiscardFileReplacement(FILE* file)
{
    Replacement replacement;
    if (!file || !take(file, replacement))
        return;
    std::fclose(file);
    if (!replacement.temporary.empty())
        unlink(replacement.temporary.c_str());
}
