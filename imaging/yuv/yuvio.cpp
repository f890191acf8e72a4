/*
 * Reads raw 4:2:2 video frames whose geometry comes from the byte count alone. ReadImageInfo and
 * LoadFrame both open the named file and let Measure fill in a local info, which is copied back to
 * the caller's only once the size is accepted. LoadFrame then passes the still open file to
 * ReadLines, which converts it line by line into a new storage that the caller receives.
 * BeginOutput and EndOutput only switch the state held in openMode, map and bi, and an open output
 * blocks loading until EndOutput.
 */
#include "yuvio.h"

#include <memory>
#include <vector>

#include "bitmapmanager.h"
#include "kit/framedialogs.h"
#include "resource.h"
#include "tchar.h"
#include "uyvy.h"
#include "yuv.h"

namespace {

const char* const Author = "Brontal Imaging";
const char* const Notice = "Copyright 1996, Brontal";

const kit::AboutBox aboutBox{IDD_ABOUT, IDC_AUTHOR, IDC_NOTICE, Author, Notice, false};
const kit::ControlDialog controlDialog{IDD_CONTROL, false};

constexpr int LineWidth = 720;
// Two bytes a pixel, because each pair of pixels shares one Cb and one Cr.
constexpr int64_t LineBytes = 2 * LineWidth;

// unique_ptr skips its deleter for a null pointer, so a failed open never reaches fclose.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

struct StorageDeleter {
    void operator()(BitmapStorage* storage) const { delete storage; }
};
using Storage = std::unique_ptr<BitmapStorage, StorageDeleter>;

int64_t LinesIn(int64_t size)
{
    // Both fixed sizes agree with the division below: 700000 / 1440 is 486 with 160 left over, and
    // 829440 / 1440 is exactly 576.
    if (size == 700000) {
        return 486;
    }
    if (size == 829440) {
        return 576;
    }
    return size / LineBytes;
}

}  // namespace

const char* YuvIO::LongDescriptionText()
{
    return LoadResText(IDS_LONG_DESCRIPTION);
}

const char* YuvIO::ShortDescriptionText()
{
    return LoadResText(IDS_CLASS_NAME);
}

const char* YuvIO::AuthorText()
{
    return Author;
}

const char* YuvIO::NoticeText()
{
    return Notice;
}

void YuvIO::OpenAboutBox(HWND parent)
{
    kit::OpenAboutBox(parent, aboutBox);
}

BOOL YuvIO::OpenControlDialog(HWND parent)
{
    return kit::OpenControlDialog(parent, controlDialog);
}

int YuvIO::Measure(FILE* file, BitmapInfo* info)
{
    // The size is the position at the end of the file. The second seek below goes back to the
    // start, because ReadLines reads from wherever the file stands.
    if (fseeko(file, 0, SEEK_END) != 0) {
        return BMMRES_IOERROR;
    }
    const int64_t size = ftello(file);
    const int64_t lines = LinesIn(size);
    if (size < 0 || fseeko(file, 0, SEEK_SET) != 0) {
        return BMMRES_IOERROR;
    }
    // Checked before the cast to int. 1439 bytes give 0 lines and are refused, as are 94,371,840
    // bytes, which give 65,536.
    if (lines < 1 || lines > 0xFFFF) {
        return BMMRES_INVALIDFORMAT;
    }
    info->SetWidth(LineWidth);
    info->SetHeight(static_cast<int>(lines));
    // The pixel aspect that shows the whole frame at 4:3: 486 lines give 4/3 * 486 / 720 = 0.9,
    // and 576 lines give about 1.067.
    info->SetAspect(4.0f / 3.0f * static_cast<float>(lines) / LineWidth);
    info->SetType(BMM_YUV_422);
    info->SetFirstFrame(0);
    info->SetLastFrame(0);
    return BMMRES_SUCCESS;
}

int YuvIO::ReadImageInfo(BitmapInfo* info)
{
    if (!info) {
        return BMMRES_INTERNALERROR;
    }
    const File file(_tfopen(info->Name(), "rb"));
    if (!file) {
        return BMMRES_FILENOTFOUND;
    }
    BitmapInfo measured;
    measured.CopyImageInfo(info);
    const int code = Measure(file.get(), &measured);
    if (code == BMMRES_SUCCESS) {
        info->CopyImageInfo(&measured);
    }
    return code;
}

BitmapStorage* YuvIO::LoadFrame(BitmapInfo* info, Bitmap* map, int* status)
{
    int result = BMMRES_SUCCESS;
    // A caller may pass no status; the local result then takes the codes, so the paths below write
    // through out without a test.
    int* const out = status ? status : &result;
    *out = BMMRES_SUCCESS;
    if (!info || openMode != BMM_NOT_OPEN) {
        *out = ProcessImageIOError(info, BMMRES_INTERNALERROR);
        return nullptr;
    }
    const File file(_tfopen(info->Name(), "rb"));
    if (!file) {
        *out = BMMRES_FILENOTFOUND;
        return nullptr;
    }
    BitmapInfo measured;
    measured.CopyImageInfo(info);
    const int code = Measure(file.get(), &measured);
    if (code != BMMRES_SUCCESS) {
        *out = ProcessImageIOError(info, code);
        return nullptr;
    }
    // The conversion writes alpha 0: the frame is opaque, whatever was asked.
    measured.ResetFlag(BMM_FLAG_ALPHA);
    // Must come before ReadLines, which takes the frame's width and height from info.
    info->CopyImageInfo(&measured);
    return ReadLines(file.get(), info, map, out);
}

BitmapStorage* YuvIO::ReadLines(FILE* file, BitmapInfo* info, Bitmap* map, int* status)
{
    // The unique_ptr owns the storage until the release at the end, so each early return deletes a
    // half filled one.
    Storage storage(BMMCreateStorage(map ? map->Manager() : TheManager, BMM_TRUE_32));
    if (!storage) {
        *status = ProcessImageIOError(info, BMMRES_INTERNALERROR);
        return nullptr;
    }
    if (!storage->AllocateStorage(info, map ? map->Manager() : TheManager, BMM_OPEN_R)) {
        *status = ProcessImageIOError(info, BMMRES_MEMORYERROR);
        return nullptr;
    }
    const int width = info->Width();
    const int height = info->Height();
    std::vector<uint8_t> bytes(LineBytes);
    std::vector<BMM_Color_64> pixels(width);
    for (int y = 0; y < height; ++y) {
        // Counted in pixels of two bytes, so a full line returns 720. Measure left out a partial
        // last line, so a count from 1 to 719 means that the read failed or the file shrank after
        // it was measured.
        const size_t read = std::fread(bytes.data(), 2, width, file);
        if (read == 0) {
            break;  // a file that ends on a line boundary: the lines below stay black
        }
        if (read != static_cast<size_t>(width)) {
            *status = ProcessImageIOError(info);
            return nullptr;
        }
        UyvyToRgb64(pixels.data(), bytes.data(), LineWidth);
        if (storage->WritePixels(0, y, width, pixels.data()) != 1) {
            *status = ProcessImageIOError(info);
            return nullptr;
        }
        // Lines are reported from 1, so the last message says height of height.
        if (HWND window = info->GetUpdateWindow()) {
            SendMessage(window, BMM_PROGRESS, y + 1, height);
        }
    }
    return storage.release();
}

int YuvIO::BeginOutput(BitmapInfo* info, Bitmap* output)
{
    if (!info || !output || openMode != BMM_NOT_OPEN) {
        return ProcessImageIOError(info, BMMRES_INTERNALERROR);
    }
    // Kept because WriteFrame gets no info of its own and reports its error against bi.
    bi.CopyImageInfo(info);
    map = output;
    openMode = BMM_OPEN_W;
    return BMMRES_SUCCESS;
}

int YuvIO::WriteFrame(int)
{
    return ProcessImageIOError(&bi, BMMRES_INTERNALERROR);
}

int YuvIO::EndOutput(BOOL)
{
    openMode = BMM_NOT_OPEN;
    map = nullptr;
    return 1;
}
