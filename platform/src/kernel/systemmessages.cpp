// The system's texts for the error codes that the platform's calls leave.
#include <cstring>
#include <iterator>

#include "windows.h"

namespace {

struct SystemMessage {
    DWORD code;
    const char* text;
};

// The texts carry no line end; FormatMessage adds it and allows for it in the length.
constexpr SystemMessage kMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_WRITE_PROTECT, "The media is write protected."},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device."},
    {ERROR_READ_FAULT, "The system cannot read from the specified device."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_FILE_TOO_LARGE, "The file size exceeds the limit allowed and cannot be saved."},
};

}  // namespace

// Looks the code up in kMessages and copies its text, giving the length without the terminating
// null. Zero means failure, with the reason in the last error: a bad argument, a buffer too small,
// or a code that the table lacks.
DWORD FormatMessage(DWORD flags, const void*, DWORD messageId, DWORD, LPSTR buffer, DWORD size,
                    void*)
{
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (const SystemMessage& message : kMessages) {
        if (message.code != messageId)
            continue;
        // The 2 is for the carriage return and line feed. "Access is denied." has 17 characters,
        // so length is 19 and the buffer must hold 20 with the null; a smaller one is left
        // untouched, with no shortened text.
        const size_t length = std::strlen(message.text) + 2;
        if (length + 1 > size) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::memcpy(buffer, message.text, length - 2);
        // Three bytes: the line end and the literal's own terminating null.
        std::memcpy(buffer + length - 2, "\r\n", 3);
        return static_cast<DWORD>(length);
    }
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
}
