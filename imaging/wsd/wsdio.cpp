/*
 * Carries the host's image calls over to the recorder link. A load is complete in itself:
 * LoadFrame opens the link, reads one frame into a new storage and closes the link again. An
 * output spans several calls: BeginOutput opens the link, each WriteFrame sends one frame over it
 * and EndOutput closes it. Both ways share one link and one set of settings, so a load is refused
 * while an output is open. In either direction a frame is a text command, a byte from the
 * recorder, the lines, and a closing byte from the recorder.
 */
#include "wsdio.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "bitmapmanager.h"
#include "kit/framedialogs.h"
#include "resource.h"
#include "uyvy.h"
#include "wsd.h"
#include "wsddialogs.h"

namespace {

const char* const Author = "Brontal Imaging";
const char* const Notice = "Copyright 1996, Brontal";

const kit::AboutBox aboutBox{IDD_ABOUT, IDC_AUTHOR, IDC_NOTICE, Author, Notice};

// Frees the storage on every early return of LoadFrame; only a completely read frame is released
// to the caller.
struct StorageDeleter {
    void operator()(BitmapStorage* storage) const { delete storage; }
};
using Storage = std::unique_ptr<BitmapStorage, StorageDeleter>;

// UYVY packs two pixels into four bytes, so a line of 720 pixels takes 1440 bytes.
constexpr int LineBytes = 2 * RecorderWidth;

std::string CommandText(const char* verb, int frame)
{
    // Room for the longest case: a four-letter verb, a space, an int of up to 11 characters, the
    // newline and the terminator make 18. The result reads like "recv 105\n".
    char text[32];
    std::snprintf(text, sizeof(text), "%s %d\n", verb, frame);
    return text;
}

}  // namespace

const char* WsdIO::LongDescriptionText()
{
    return LoadResText(IDS_LONG_DESCRIPTION);
}

const char* WsdIO::ShortDescriptionText()
{
    return LoadResText(IDS_SHORT_DESCRIPTION);
}

const char* WsdIO::AuthorText()
{
    return Author;
}

const char* WsdIO::NoticeText()
{
    return Notice;
}

void WsdIO::OpenAboutBox(HWND parent)
{
    kit::OpenAboutBox(parent, aboutBox);
}

BOOL WsdIO::OpenControlDialog(HWND parent)
{
    // The dialog works on the driver's own settings, so its start frame and chroma choice apply to
    // the next frame read or written.
    return OpenWsdControlDialog(parent, settings_);
}

BOOL WsdIO::ReadConfigBlock(void* block)
{
    return block && ReadSceneBlock(static_cast<const uint8_t*>(block), settings_) ? TRUE : FALSE;
}

BOOL WsdIO::WriteConfigBlock(void* block)
{
    if (!block) {
        return FALSE;
    }
    WriteSceneBlock(settings_, static_cast<uint8_t*>(block));
    return TRUE;
}

void WsdIO::EvalMatch(char* text)
{
    if (text) {
        // Writes at most 16 bytes, terminator included, so `text` must have that much room. A
        // start frame of up to 99999 needs six.
        std::snprintf(text, 16, "%d", settings_.startFrame);
    }
}

int WsdIO::ReadImageInfo(BitmapInfo* info)
{
    if (!info) {
        return BMMRES_INTERNALERROR;
    }
    // The result is not needed: without the file the settings keep their present values, and the
    // description uses those.
    ReadWsdIni(settings_);
    info->SetWidth(RecorderWidth);
    info->SetHeight(settings_.lines);
    info->SetType(BMM_TRUE_24);
    // A 4:3 picture on 720 pixels per line: 486 lines give a pixel aspect of 0.9, 576 lines about
    // 1.067.
    info->SetAspect(4.0f / 3.0f * static_cast<float>(settings_.lines) / RecorderWidth);
    info->SetFirstFrame(0);
    info->SetLastFrame(999999);
    return BMMRES_SUCCESS;
}

void WsdIO::Describe(BitmapInfo* info) const
{
    info->SetWidth(RecorderWidth);
    info->SetHeight(settings_.lines);
    info->SetType(BMM_YUV_422);
    info->ResetFlag(BMM_FLAG_ALPHA);
    info->SetFirstFrame(0);
    info->SetLastFrame(999999);
    info->SetAspect(4.0f / 3.0f * static_cast<float>(settings_.lines) / RecorderWidth);
}

BitmapStorage* WsdIO::LoadFrame(BitmapInfo* info, Bitmap* bitmap, int* status)
{
    int result = BMMRES_SUCCESS;
    // `status` may be null; a local then takes its place, so that each path can store its result
    // without a test.
    int* const out = status ? status : &result;
    *out = BMMRES_SUCCESS;
    if (!info || openMode != BMM_NOT_OPEN) {
        *out = ProcessImageIOError(info, BMMRES_INTERNALERROR);
        return nullptr;
    }
    // Must come before Describe: the height that the storage is allocated with and the line count
    // that ReadLines uses are then the same.
    ReadWsdIni(settings_);
    Describe(info);
    BitmapManager* manager = bitmap ? bitmap->Manager() : TheManager;
    Storage storage(BMMCreateStorage(manager, BMM_TRUE_32));
    if (!storage || !storage->AllocateStorage(info, manager, BMM_OPEN_R)) {
        *out = ProcessImageIOError(info, BMMRES_INTERNALERROR);
        return nullptr;
    }
    switch (link_.Open(info->GetUpdateWindow(), settings_.hostName)) {
    case RecorderLink::Opened::NoObject:
        *out = ProcessImageIOError(info, LoadResText(IDS_NO_TCP_INSTANCE));
        return nullptr;
    case RecorderLink::Opened::InitFailed:
        *out = ProcessImageIOError(info, LoadResText(IDS_TCP_INIT_FAILED));
        return nullptr;
    case RecorderLink::Opened::LoginFailed:
        // The failure is logged here and reported as already taken care of, where the other
        // failures go through ProcessImageIOError.
        LogResourceText(SYSLOG_ERROR, false, IDS_COULD_NOT_CONNECT, settings_.hostName);
        *out = BMMRES_ERRORTAKENCARE;
        return nullptr;
    case RecorderLink::Opened::Ready:
        break;
    }
    const bool read = ReadLines(info, storage.get());
    // Closed before the outcome is looked at, so that a failed read leaves no open link behind for
    // the next call.
    link_.Close();
    if (!read) {
        *out = BMMRES_ERRORTAKENCARE;
        return nullptr;
    }
    return storage.release();
}

bool WsdIO::ReadLines(BitmapInfo* info, BitmapStorage* storage)
{
    // With a start frame of 100 the host's frame 5 is the recorder's frame 105. A sum outside 0 to
    // the highest frame ends here, before any command is sent.
    const int number = settings_.startFrame + info->CurrentFrame();
    if (!InRange(number)) {
        LogResourceText(SYSLOG_ERROR, false, IDS_INVALID_FRAME, number);
        return false;
    }
    const int lines = settings_.lines;
    std::vector<uint8_t> bytes(LineBytes);
    std::vector<BMM_Color_64> pixels(RecorderWidth);
    uint8_t ack = 0;
    link_.StartFrame();
    // `whole` turns false at the first failure, and each later step tests it first, so nothing
    // more is read after an error. The byte's arrival counts; its value is not examined.
    bool whole = link_.SendText(CommandText("recv", number).c_str()) && link_.Receive(&ack, 1);
    for (int i = 0; whole && i < lines; ++i) {
        whole = link_.Receive(bytes.data(), LineBytes);
        if (whole) {
            UyvyToRgb64(pixels.data(), bytes.data(), RecorderWidth);
            whole = storage->WritePixels(0, i, RecorderWidth, pixels.data()) == 1;
        }
        if (whole && info->GetUpdateWindow()) {
            SendMessage(info->GetUpdateWindow(), BMM_PROGRESS, i, lines);
        }
    }
    // The closing byte is awaited only after all lines have arrived. Without it the frame counts
    // as failed, even though its lines are already in the storage.
    whole = whole && link_.Receive(&ack, 1);
    if (!whole) {
        LogResourceText(SYSLOG_ERROR, false, IDS_INVALID_FRAME, number);
    }
    return whole;
}

int WsdIO::BeginOutput(BitmapInfo* info, Bitmap* output)
{
    if (!info || !output || openMode != BMM_NOT_OPEN) {
        return ProcessImageIOError(info, BMMRES_INTERNALERROR);
    }
    ReadWsdIni(settings_);
    const RecorderLink::Opened opened = link_.Open(info->GetUpdateWindow(), settings_.hostName);
    if (opened == RecorderLink::Opened::LoginFailed) {
        LogResourceText(SYSLOG_ERROR, false, IDS_COULD_NOT_CONNECT, settings_.hostName);
    }
    if (opened != RecorderLink::Opened::Ready) {
        return BMMRES_ERRORTAKENCARE;
    }
    // WriteFrame gets no image description of its own; this copy serves its error reports.
    bi.CopyImageInfo(info);
    window_ = info->GetUpdateWindow();
    map = output;
    // Set only once the link is ready, so after a refused or failed start WriteFrame and EndOutput
    // still see no open output.
    openMode = BMM_OPEN_W;
    return BMMRES_SUCCESS;
}

int WsdIO::WriteFrame(int frame)
{
    if (openMode != BMM_OPEN_W || !link_.IsOpen() || !map) {
        return ProcessImageIOError(&bi, BMMRES_INTERNALERROR);
    }
    // The host's code for a single image stands for offset 0: with a start frame of 100 it goes to
    // 100, while frame 5 goes to 105.
    const int number = settings_.startFrame + (frame == SingleFrame ? 0 : frame);
    if (!InRange(number)) {
        LogResourceText(SYSLOG_ERROR, true, IDS_INVALID_FRAME, number);
        return BMMRES_ERRORTAKENCARE;
    }
    if (!WriteLines(number)) {
        LogResourceText(SYSLOG_ERROR, false, IDS_INVALID_FRAME, number);
        return BMMRES_ERRORTAKENCARE;
    }
    return BMMRES_SUCCESS;
}

// Sends exactly as many lines as the system has, whatever the size of the picture. Excess width
// and height are cut off, and what is missing is filled with black: a 640 by 480 picture on NTSC
// gets 80 black pixels at the right of each line and six black lines, 480 to 485, at the end.
bool WsdIO::WriteLines(int number)
{
    const int width = map->Width() < RecorderWidth ? map->Width() : RecorderWidth;
    const int height = map->Height();
    const int lines = settings_.lines;
    std::vector<uint8_t> bytes(LineBytes, 0);
    std::vector<BMM_Color_64> pixels(RecorderWidth);
    std::vector<uint8_t> black(LineBytes, 0);
    uint8_t ack = 0;
    link_.StartFrame();
    bool whole = link_.SendText(CommandText("send", number).c_str()) && link_.Receive(&ack, 1);
    for (int i = 0; whole && i < lines; ++i) {
        const uint8_t* line = bytes.data();
        // Clearing before each line keeps the pixels beyond a narrow picture black. It also
        // supplies the black pixels that the first line below the picture is converted from.
        std::fill(pixels.begin(), pixels.end(), BMM_Color_64{});
        if (i < height) {
            // A line that cannot be read goes out black rather than as the one before.
            if (width > 0 && GetOutputPixels(0, i, width, pixels.data()) != 1) {
                std::fill(pixels.begin(), pixels.end(), BMM_Color_64{});
            }
            Rgb64ToUyvy(pixels.data(), bytes.data(), RecorderWidth, settings_.chroma);
        } else {
            // Black is converted once, at the first line below the picture, and reused for the
            // rest. The buffer's initial zeros would not do, since black in UYVY has a chroma of
            // 128.
            if (i == height) {
                Rgb64ToUyvy(pixels.data(), black.data(), RecorderWidth, settings_.chroma);
            }
            line = black.data();
        }
        whole = link_.Send(line, LineBytes);
        if (whole && window_) {
            SendMessage(window_, BMM_PROGRESS, i, lines);
        }
    }
    return whole && link_.Receive(&ack, 1);
}

int WsdIO::EndOutput(BOOL)
{
    // Returns 0 when no output is open. Otherwise the host's bitmap is only forgotten, not freed.
    if (openMode != BMM_OPEN_W) {
        return 0;
    }
    link_.Close();
    openMode = BMM_NOT_OPEN;
    map = nullptr;
    window_ = nullptr;
    return 1;
}
