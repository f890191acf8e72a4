/*
 * Supplies the default behaviour of an image format plug-in, so that a format overrides just what
 * it supports. Optional features answer with zero, FALSE or a harmless success, while loading and
 * writing fail with BMMRES_INTERNALERROR. Load and output failures pass through
 * ProcessImageIOError, which sends one text to the manager's error list and to the system log.
 */
#include "bitmapio.h"

#include <cstdio>
#include <string>

#include "bitmapmanager.h"
#include "logsys.h"

namespace {

const char* CodeText(int code)
{
    switch (code) {
    case BMMRES_FILENOTFOUND:
        return "File not found";
    case BMMRES_MEMORYERROR:
        return "Not enough memory";
    case BMMRES_NODRIVER:
        return "No driver for this image type";
    case BMMRES_IOERROR:
        return "Error reading or writing the image";
    case BMMRES_CORRUPTFILE:
        return "The image file is damaged";
    case BMMRES_INVALIDFORMAT:
        return "Invalid image format";
    case BMMRES_INTERNALERROR:
        return "The operation cannot be done";
    default:
        return "Image I/O error";
    }
}

// Empty for a null info or an unnamed image, so the message then ends without brackets.
std::string NamePart(const BitmapInfo* info)
{
    return info && info->Name()[0] ? std::string(" (") + info->Name() + ")" : std::string();
}

// Either receiver may be absent. The text goes to the log as an argument to "%s", so a percent
// sign in a file name is not read as a format.
void Report(const std::string& text)
{
    if (TheManager) {
        TheManager->ReportError(text);
    }
    if (LogSys* log = GetSystemLog()) {
        log->LogEntry(SYSLOG_ERROR, FALSE, "Image I/O", "%s", text.c_str());
    }
}

}  // namespace

BitmapIO::~BitmapIO() = default;

BOOL BitmapIO::ShowImage(HWND, BitmapInfo*)
{
    return FALSE;
}

BOOL BitmapIO::OpenControlDialog(HWND)
{
    return FALSE;
}

DWORD BitmapIO::ConfigBlockSize()
{
    return 0;
}

BOOL BitmapIO::ReadConfigBlock(void*)
{
    return TRUE;
}

BOOL BitmapIO::WriteConfigBlock(void*)
{
    return TRUE;
}

BOOL BitmapIO::ValidatePiData(BitmapInfo*)
{
    return TRUE;
}

DWORD BitmapIO::ChannelsRequired()
{
    return 0;
}

// Shows no dialog; it stores the file name, if given, and then reads the image's details through
// ReadImageInfo.
int BitmapIO::GetImageInfoDlg(HWND, BitmapInfo* info, const char* fileName)
{
    if (info && fileName) {
        info->SetName(fileName);
    }
    return ReadImageInfo(info);
}

int BitmapIO::ReadImageInfo(BitmapInfo*)
{
    return BMMRES_INTERNALERROR;
}

BOOL BitmapIO::GetImageName(BitmapInfo* info, char* name)
{
    if (!info || !name) {
        return FALSE;
    }
    // The caller's buffer must hold MAX_PATH characters; a longer name is cut and still
    // terminated.
    std::snprintf(name, MAX_PATH, "%s", info->Name());
    return TRUE;
}

BitmapStorage* BitmapIO::LoadFrame(BitmapInfo* info, Bitmap*, int* status)
{
    const int code = ProcessImageIOError(info, BMMRES_INTERNALERROR);
    if (status) {
        *status = code;
    }
    return nullptr;
}

int BitmapIO::BeginOutput(BitmapInfo* info, Bitmap*)
{
    return ProcessImageIOError(info, BMMRES_INTERNALERROR);
}

int BitmapIO::WriteFrame(int)
{
    return ProcessImageIOError(&bi, BMMRES_INTERNALERROR);
}

int BitmapIO::EndOutput(BOOL)
{
    return 1;
}

void* BitmapIO::GetPaviFile()
{
    return nullptr;
}

void BitmapIO::EvalMatch(char* text)
{
    if (text) {
        text[0] = '\0';
    }
}

// Returns BMMRES_ERRORTAKENCARE whatever the text, whereas the overload below hands its code back
// for the caller to return.
int BitmapIO::ProcessImageIOError(BitmapInfo* info, const char* text)
{
    Report((text ? std::string(text) : std::string("Error reading or writing the image")) +
           NamePart(info));
    return BMMRES_ERRORTAKENCARE;
}

int BitmapIO::ProcessImageIOError(BitmapInfo* info, int code)
{
    Report(CodeText(code) + NamePart(info));
    return code;
}

// Reads from the bitmap being output, and returns 0 pixels while there is none.
int BitmapIO::GetOutputPixels(int x, int y, int count, BMM_Color_64* pixels)
{
    return map ? map->GetPixels(x, y, count, pixels) : 0;
}
