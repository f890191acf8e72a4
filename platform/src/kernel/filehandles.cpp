// CreateFile and the calls on its handles, over Linux descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "fileerrors.h"
#include "headless.h"
#include "kernelobjects.h"

using namespace headless;

namespace {

struct OpenFile : KernelObject {
    explicit OpenFile(int descriptor) : descriptor(descriptor) {}
    // The descriptor closes with the last shared pointer, so a call that still holds the object
    // can finish after its handle is gone from the table.
    ~OpenFile() override { close(descriptor); }
    int descriptor;
};

std::shared_ptr<OpenFile> openFile(HANDLE handle)
{
    // The table holds other kernel objects too; the cast turns their handles away just like
    // unknown ones.
    auto file = std::dynamic_pointer_cast<OpenFile>(kernelObjects().get(handle));
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

int accessFlags(DWORD desiredAccess)
{
    bool read = desiredAccess & GENERIC_READ;
    bool write = desiredAccess & GENERIC_WRITE;
    return write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
}

// The open flags of a disposition, or -1 for an unknown one.
int dispositionFlags(DWORD disposition)
{
    switch (disposition) {
    case CREATE_NEW:
        return O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
        return O_CREAT | O_TRUNC;
    case OPEN_EXISTING:
        return 0;
    case OPEN_ALWAYS:
        return O_CREAT;
    case TRUNCATE_EXISTING:
        return O_TRUNC;
    default:
        return -1;
    }
}

}  // namespace

HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                  DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE)
{
    int disposition = dispositionFlags(creationDisposition);
    bool writing = desiredAccess & GENERIC_WRITE;
    // Truncating needs write access, so TRUNCATE_EXISTING without GENERIC_WRITE is refused before
    // the file is touched.
    if (!fileName || disposition < 0 || (creationDisposition == TRUNCATE_EXISTING && !writing)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string path = MapPath(fileName);
    struct stat info;
    // Existence is noted before the open, since a successful open with O_CREAT does not tell
    // whether it made the file.
    bool existed = stat(path.c_str(), &info) == 0;
    // Linux would open a folder for reading, and a privileged process could write a read-only
    // file, so both are refused here. CREATE_ALWAYS counts as a change even without GENERIC_WRITE,
    // because it truncates.
    if (existed &&
        (S_ISDIR(info.st_mode) || ((writing || disposition & O_TRUNC) && isReadOnly(path, info)))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    mode_t mode = flagsAndAttributes & FILE_ATTRIBUTE_READONLY ? 0444 : 0666;
    int descriptor = open(path.c_str(), accessFlags(desiredAccess) | disposition | O_CLOEXEC, mode);
    if (descriptor < 0) {
        setLastErrorFromErrno(errno, path);
        return INVALID_HANDLE_VALUE;
    }
    bool told =
        existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
    // The last error is set on success too: it is how a caller learns that CREATE_ALWAYS or
    // OPEN_ALWAYS met an existing file.
    SetLastError(told ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return kernelObjects().add(std::make_shared<OpenFile>(descriptor));
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped)
{
    if (bytesRead)
        *bytesRead = 0;
    auto open = openFile(file);
    if (!open)
        return FALSE;
    // Overlapped calls are refused. A null buffer passes only with a count of 0.
    if (overlapped || (!buffer && bytesToRead)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD done = 0;
    // A single read may return less than asked, so the loop runs until the buffer is full or the
    // file ends. Asking for 10 bytes with 4 left reads 4, then 0, and succeeds with a count of 4.
    while (done < bytesToRead) {
        ssize_t count =
            read(open->descriptor, static_cast<char*>(buffer) + done, bytesToRead - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            // The descriptor is open as long as the object lives, so EBADF here means it was not
            // opened for reading.
            SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT);
            return FALSE;
        }
        if (count == 0)
            break;
        done += static_cast<DWORD>(count);
    }
    if (bytesRead)
        *bytesRead = done;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped)
{
    if (bytesWritten)
        *bytesWritten = 0;
    auto open = openFile(file);
    if (!open)
        return FALSE;
    if (overlapped || (!buffer && bytesToWrite)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD done = 0;
    while (done < bytesToWrite) {
        ssize_t count =
            write(open->descriptor, static_cast<const char*>(buffer) + done, bytesToWrite - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            SetLastError(errno == EBADF                      ? ERROR_ACCESS_DENIED
                         : errno == ENOSPC || errno == EFBIG ? ERROR_DISK_FULL
                                                             : ERROR_WRITE_FAULT);
            // Unlike a failed read, a failed write reports the bytes that earlier rounds already
            // wrote.
            if (bytesWritten)
                *bytesWritten = done;
            return FALSE;
        }
        done += static_cast<DWORD>(count);
    }
    if (bytesWritten)
        *bytesWritten = done;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LPLONG distanceHigh, DWORD moveMethod)
{
    auto open = openFile(file);
    if (!open)
        return INVALID_SET_FILE_POINTER;
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // FILE_END is the last index of kWhence, so this check also keeps the lookup below in range.
    if (moveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // With distanceHigh the two halves form one signed 64-bit offset: high 1 and low 0 give
    // 4294967296, high -1 and low -10 give -10. Without it, distance keeps its own sign.
    int64_t offset = distanceHigh
                         ? static_cast<int64_t>((static_cast<uint64_t>(*distanceHigh) << 32) |
                                                static_cast<uint32_t>(distance))
                         : distance;
    off_t position = lseek(open->descriptor, offset, kWhence[moveMethod]);
    if (position < 0) {
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
    // The low half of a valid position can equal INVALID_SET_FILE_POINTER, so callers need a
    // cleared last error to tell success from failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh)
{
    auto open = openFile(file);
    struct stat info;
    if (!open)
        return INVALID_FILE_SIZE;
    if (fstat(open->descriptor, &info) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    // A file of 5368709120 bytes gives high 1 and low 1073741824. Without sizeHigh the caller gets
    // the low half alone.
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(info.st_size) >> 32);
    // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE; the cleared last error marks it as a real
    // size.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(info.st_size);
}
