/*
 * Opens a picture or a movie as an object in the panorama and moves, resizes and animates it frame
 * by frame. OpenMedia looks at the first bytes to choose between a bitmap and a movie and resets
 * all state. The setters store rates and countdowns under the engine's lock, then let the engine
 * run for that many frames after releasing it; AdvanceFrame applies the rates, and PictureForFrame
 * hands out the picture to draw. The lock guards state shared with the render thread and must not
 * be taken twice by one call chain.
 */
#include "mediaobject.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "DibLayout.h"
#include "glideraengine.h"
#include "screendepth.h"

namespace {

constexpr DWORD RunLengthCode = mmioFOURCC('d', 'k', 'r', 'l');
constexpr size_t PictureHeaders = 14 + sizeof(BITMAPINFOHEADER);
// The largest picture file read into memory.
constexpr uint64_t LargestPictureFile = uint64_t(1) << 28;

bool IsAvatarPath(const std::string& path) {
    return path.find(".avt") != std::string::npos || path.find(".AVT") != std::string::npos ||
           path.find(".Avt") != std::string::npos;
}

// Builds the number from single bytes, so it works at unaligned offsets such as 2 in the file
// header.
uint32_t Little32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The cell of a fractional column or row.
double CellOf(double value) {
    // Rounds down below zero as well: -0.5 becomes -1.4999 and so cell -1, while -1.0 stays in
    // cell -1. Values within 0.0001 below a whole number count as that number, which absorbs small
    // rounding errors of repeated steps.
    return std::trunc(value >= 0 ? value : value - 0.9999);
}

// Into [first, last] in one step; a range given backwards is used the right way round, and a
// cell that is no number starts the range again.
double WrapCell(double value, int32_t first, int32_t last) {
    if (!std::isfinite(value)) return first;
    const double cell = CellOf(value);
    if (cell >= first && cell <= last) return value;
    const double span = double(last) - first + 1;
    // Whole spans are removed and the fraction is kept, so the animation's pace survives the wrap:
    // in 2 to 5 the span is 4 and 6.25 becomes 2.25. For very large values rounding can miss the
    // range, which the next line catches.
    const double wrapped = value - span * std::floor((value - first) / span);
    return std::isfinite(wrapped) && CellOf(wrapped) >= first && CellOf(wrapped) <= last ? wrapped : first;
}

// No steps left means standing still, and a negative count runs without end. A step is used up
// when the whole cell changes, not at each frame: a rate of 12 at 48 frames a second adds 0.25, so
// every fourth frame uses one. This must run before WrapCell, as otherwise a wrap within a
// one-cell range would go uncounted.
void StepCell(double& cell, double rate, int32_t& steps, int16_t frameRate) {
    if (steps == 0) return;
    const double before = std::trunc(cell);
    cell += rate / frameRate;
    if (steps > 0 && std::trunc(cell) != before) --steps;
}

// A packed DIB held in a block of `size` bytes: its pixels must lie inside.
bool HoldsPixels(const BITMAPINFOHEADER& header, uint64_t size) {
    // Other compressions have no fixed row size to check here; OpenPicture passes them to
    // DecodeImageBlock together with the block's size.
    if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) return true;
    if (header.biWidth <= 0 || header.biHeight == 0 || !WithinPictureLimit(uint64_t(header.biWidth), AbsHeight(header)))
        return false;
    return sizeof(BITMAPINFOHEADER) + ColourTableBytes(header) + PaddedRowBytes(header) * AbsHeight(header) <= size;
}

// An 8-bit picture with all 256 colours behind its header: a shorter table is widened (the rest
// black), so that remapping and drawing may read and write the whole table.
HGLOBAL WithFullColourTable(HGLOBAL block, uint64_t size) {
    // Takes over the block: the result is either the same block, a wider copy with the old one
    // freed, or null with the old one freed. The caller must not free the old handle afterwards.
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    const uint32_t used = header->biClrUsed;
    // A count of 0 stands for the full 256 colours in an 8-bit bitmap.
    if (used == 0 || used >= 256) {
        GlobalUnlock(block);
        return block;
    }
    const uint64_t table = uint64_t(used) * sizeof(RGBQUAD);
    // Relies on HoldsPixels having accepted the block, as the unsigned subtraction would wrap if
    // the table did not fit.
    const uint64_t pixels = size - sizeof(BITMAPINFOHEADER) - table;
    HGLOBAL wide = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size_t(sizeof(BITMAPINFOHEADER) + 1024 + pixels));
    if (wide) {
        auto* out = static_cast<uint8_t*>(GlobalLock(wide));
        const auto* in = reinterpret_cast<const uint8_t*>(header);
        std::memcpy(out, in, sizeof(BITMAPINFOHEADER) + size_t(table));
        // The pixels move up behind the full table: with 16 colours from offset 104 to 1064.
        std::memcpy(out + sizeof(BITMAPINFOHEADER) + 1024, in + sizeof(BITMAPINFOHEADER) + table, size_t(pixels));
        reinterpret_cast<BITMAPINFOHEADER*>(out)->biClrUsed = 256;
        GlobalUnlock(wide);
    }
    GlobalUnlock(block);
    GlobalFree(block);
    return wide;
}

}  // namespace

MediaObject::~MediaObject() {
    Release();
    picture_ = nullptr;
}

// Also succeeds without a lock when there is no engine or it has no lock handle; false means that
// taking it failed. locked_ is one flag, not a count: an inner Lock and Unlock would clear it and
// the outer Unlock would then release nothing. Code holding the lock therefore calls the unlocked
// helpers, such as Release and Open.
bool MediaObject::Lock() {
    locked_ = false;
    if (!engine_ || !engine_->EngineLockHandle()) return true;
    if (!engine_->TakeLock()) return false;
    locked_ = true;
    return true;
}

void MediaObject::Unlock() {
    if (locked_) engine_->ReleaseLock();
    locked_ = false;
}

// As in the other setters, 1 means that nothing was changed.
int MediaObject::SetVisible(bool visible) {
    if (!Lock()) return 1;
    visible_ = visible;
    Unlock();
    return 0;
}

// Expects the caller to hold the lock where one is needed. With a movie, picture_ points to a
// frame this object does not own through pictureBlock_, so just the block is unlocked and freed.
// Clearing the block makes a second call harmless.
void MediaObject::Release() {
    hotSpotSlot_ = hotSpotId_ = -1;
    active_ = false;
    ReleaseMovie();
    if (pictureBlock_) {
        GlobalUnlock(pictureBlock_);
        GlobalFree(pictureBlock_);
    }
    pictureBlock_ = nullptr;
    picture_ = nullptr;
}

int MediaObject::CloseMedia() {
    if (!Lock()) return 1;
    Release();
    Unlock();
    return 0;
}

// The path as given wins over the same name in the engine's temporary folder. Being able to open
// the file is the test; an empty result means that neither could be opened.
std::string MediaObject::FoundPath(const char* path) {
    if (std::FILE* file = std::fopen(path, "rb")) {
        std::fclose(file);
        return path;
    }
    if (!engine_ || engine_->TempFolder().Path().empty()) return std::string();
    const std::string inTemp = engine_->TempFolder().Path() + "/" + path;
    if (std::FILE* file = std::fopen(inTemp.c_str(), "rb")) {
        std::fclose(file);
        return inTemp;
    }
    return std::string();
}

// The whole open holds the lock: the render thread never sees an object half opened.
int MediaObject::OpenMedia(const char* path, double width, double depth, double height, bool visible) {
    if (!Lock()) return 1;
    Release();
    // A null path just closes what was open and counts as success.
    const int result = path ? Open(path, width, depth, height, visible) : 0;
    Unlock();
    return result;
}

// Runs under OpenMedia's lock and after its Release, so a failure leaves the object inactive and
// without a picture.
int MediaObject::Open(const char* path, double width, double depth, double height, bool visible) {
    visible_ = visible;
    placementMode_ = 0;
    size_[0] = width, size_[1] = depth, size_[2] = height;
    for (int i = 0; i < 3; ++i) sizeRates_[i] = position_[i] = positionRates_[i] = 0;
    sizeCountdown_ = moveCountdown_ = 0;
    cell_[0] = cell_[1] = cellRates_[0] = cellRates_[1] = 0;
    firstColumn_ = lastColumn_ = firstRow_ = lastRow_ = columnSteps_ = rowSteps_ = 0;
    movable_ = true;
    const std::string found = FoundPath(path);
    std::FILE* file = found.empty() ? nullptr : std::fopen(found.c_str(), "rb");
    if (!file) return 1;
    char kind[4] = {};
    const bool movie = std::fread(kind, 1, 4, file) == 4 && std::memcmp(kind, "RIFF", 4) == 0;
    if (!movie) {
        // The four bytes of the test are already consumed, and OpenPicture reads the headers from
        // the start.
        std::rewind(file);
        const int result = OpenPicture(file, found);
        std::fclose(file);
        return result;
    }
    std::fclose(file);
    columns_ = rows_ = 1;
    lastColumn_ = lastRow_ = 0;
    const BITMAPINFOHEADER* panorama = engine_ ? engine_->Panorama() : nullptr;
    const int16_t bitCount = panorama && panorama->biCompression == BI_RGB ? int16_t(panorama->biBitCount) : 0;
    OpenMovie(found.c_str(), bitCount);
    // A movie without video frames, for instance sound alone, has no picture here but still
    // becomes active.
    picture_ = HasVideo() && VideoLength() > 0 ? FrameHeld() : nullptr;
    active_ = true;
    return 0;
}

int MediaObject::OpenPicture(std::FILE* file, const std::string& path) {
    uint8_t headers[PictureHeaders];
    if (std::fread(headers, 1, sizeof headers, file) != sizeof headers) return 1;
    // The size comes from the file's own header: a file shorter than it says is refused below, and
    // bytes beyond it are not read.
    const uint64_t fileSize = Little32(headers + 2);
    if (headers[0] != 'B' || headers[1] != 'M' || Little32(headers + 14) != sizeof(BITMAPINFOHEADER) ||
        fileSize < PictureHeaders || fileSize > LargestPictureFile)
        return 1;
    // The block is a packed DIB, without the 14 bytes of the file header: a file of 3126 bytes
    // gives 3112.
    const uint64_t blockSize = fileSize - 14;
    // Fixed memory does not move, so bytes stays a valid pointer after the GlobalUnlock below,
    // until the block is freed.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, size_t(blockSize));
    if (!block) return 1;
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    std::memcpy(bytes, headers + 14, sizeof(BITMAPINFOHEADER));
    const size_t rest = size_t(fileSize - PictureHeaders);
    const bool whole = std::fread(bytes + sizeof(BITMAPINFOHEADER), 1, rest, file) == rest;
    GlobalUnlock(block);
    if (!whole) {
        GlobalFree(block);
        return 1;
    }
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    uint64_t size = blockSize;
    if (header.biCompression == RunLengthCode) {
        HGLOBAL expanded = header.biBitCount == 8 ? ExpandRunLengthDib(bytes, size_t(blockSize)) : nullptr;
        GlobalFree(block);
        if (!expanded) return 1;
        block = expanded;
        // The expanded block has a size of its own, and the checks that follow must use that one.
        size = GlobalSize(block);
        std::memcpy(&header, GlobalLock(block), sizeof header);
        GlobalUnlock(block);
    }
    if (!HoldsPixels(header, size)) {
        GlobalFree(block);
        return 1;
    }
    if (header.biBitCount == 8 && header.biCompression == BI_RGB) {
        // The old handle is gone after this call, even when it returns null.
        block = WithFullColourTable(block, size);
        if (!block) return 1;
    }
    auto* picture = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    // An avatar keeps its grid in the resolution fields. In other bitmaps they hold a real
    // resolution, and 2835 pixels per metre would be read as 2835 columns.
    if (!IsAvatarPath(path)) picture->biXPelsPerMeter = picture->biYPelsPerMeter = 1;
    columns_ = picture->biXPelsPerMeter >= 2 ? uint32_t(picture->biXPelsPerMeter) : 1;
    rows_ = picture->biYPelsPerMeter >= 2 ? uint32_t(picture->biYPelsPerMeter) : 1;
    lastColumn_ = int32_t(columns_ - 1);
    lastRow_ = int32_t(rows_ - 1);
    const BITMAPINFOHEADER* panorama = engine_ ? engine_->Panorama() : nullptr;
    if (panorama && panorama->biBitCount == 8 && picture->biBitCount == 8 && picture->biCompression == BI_RGB)
        MatchPaletteToPanorama(picture, reinterpret_cast<const RGBQUAD*>(panorama + 1));
    // Uncompressed 8-bit pictures stay as they are. Other uncompressed ones are converted when
    // their depth differs from the panorama's, so a 24-bit picture stays so over a 24-bit panorama
    // or when there is none.
    const bool convert = picture->biCompression != BI_RGB ||
                         (picture->biBitCount != 8 && panorama && picture->biBitCount != panorama->biBitCount);
    // The block stays locked while the object is open; Release undoes that lock before freeing it.
    pictureBlock_ = block;
    picture_ = picture;
    if (convert) {
        int16_t depth = engine_ ? engine_->TargetDepth() : 0;
        const char* error = nullptr;
        // The source must outlive the decoding, so it is unlocked and freed just after.
        HGLOBAL decoded = DecodeImageBlock(reinterpret_cast<const uint8_t*>(picture), size_t(size), depth, &error);
        GlobalUnlock(block);
        GlobalFree(block);
        pictureBlock_ = decoded;
        picture_ = decoded ? static_cast<BITMAPINFOHEADER*>(GlobalLock(decoded)) : nullptr;
    }
    active_ = true;
    return 0;
}

int MediaObject::OpenForHotSpot(const char* path, int16_t hotSpotIndex, bool visible) {
    HotSpotRecord* record = engine_ ? engine_->GetHotSpotRecord(hotSpotIndex) : nullptr;
    if (!record) return 1;
    const int32_t id = record->id;
    if (OpenMedia(path, 0, 0, 0, visible) != 0) return 1;
    // Set after OpenMedia, because its Release puts both back to -1.
    hotSpotSlot_ = hotSpotIndex;
    hotSpotId_ = id;
    return 0;
}

// position_ holds x, y, z in mode 0 and pan, tilt, distance in mode 1. A change converts it so
// that the object stays in place, and stops its movement, since the old rates are in the other
// units. Asking for the current mode leaves the rates running.
void MediaObject::SetPlacementMode(int16_t mode) {
    if (!active_ || mode == placementMode_) return;
    positionRates_[0] = positionRates_[1] = positionRates_[2] = 0;
    double* p = position_;
    if (placementMode_ == 1 && mode == 0) {
        AnglesToPosition(p[0], p[1], p[2], p[0], p[1], p[2]);
    } else if (placementMode_ == 0 && mode == 1) {
        // Copies, as p is overwritten while all three values are still needed. The point (0, 5, 5)
        // gives pan 0, tilt 45 and distance 7.07; (5, 0, 0) gives pan -90. Twice acos(0) is pi.
        const double x = p[0], y = p[1], z = p[2];
        p[0] = -std::atan2(x, y) * 180 / (2 * std::acos(0.0));
        p[1] = std::atan2(z, std::sqrt(x * x + y * y)) * 180 / (2 * std::acos(0.0));
        p[2] = std::sqrt(x * x + y * y + z * z);
    }
    placementMode_ = mode;
}

int MediaObject::SetObjectAngles(double pan, double tilt, double distance) {
    if (!Lock()) return 1;
    const bool settable = Settable();
    if (settable) {
        // The mode must change first, or the new angles would be converted as if they were x, y
        // and z.
        SetPlacementMode(1);
        position_[0] = WrapAngle(pan);
        position_[1] = WrapAngle(tilt);
        position_[2] = distance;
    }
    Unlock();
    return settable ? 0 : 1;
}

int MediaObject::GetObjectAngles(double& pan, double& tilt, double& distance) {
    if (!Lock()) return 1;
    const bool active = active_;
    if (active) {
        // Reading the angles is not free of effects: an object in mode 0 changes to mode 1 and
        // loses the rates given by SetMoveRates.
        SetPlacementMode(1);
        pan = position_[0], tilt = position_[1], distance = position_[2];
    }
    Unlock();
    return active ? 0 : 1;
}

int MediaObject::SetFrameCell(uint32_t column, uint32_t row) {
    if (!Lock()) return 1;
    const bool settable = Settable();
    // Stored unchecked; the next AdvanceFrame brings it into the current range, so column 9 of a
    // range 0 to 3 becomes 1.
    if (settable) cell_[0] = column, cell_[1] = row;
    Unlock();
    return settable ? 0 : 1;
}

int MediaObject::GetFrameGrid(uint32_t& lastColumn, uint32_t& lastRow) {
    if (!Lock()) return 1;
    const bool active = active_;
    if (active) lastColumn = columns_ - 1, lastRow = rows_ - 1;
    Unlock();
    return active ? 0 : 1;
}

int MediaObject::RunFor(double frames, int waitMode) {
    if (!engine_ || !engine_->IsLoaded()) return 0;
    // Converting a double outside the range of int32_t is undefined, so huge values are cut to the
    // largest count and huge negative ones to -1. NaN fails both comparisons and becomes the
    // largest count.
    const double clamped = std::fabs(frames) < 2147483647.0 ? frames : (frames < 0 ? -1 : 2147483647.0);
    engine_->RunAnimation(int32_t(clamped), waitMode);
    return 0;
}

// Rates are per second but the duration is in frames: x = 2 for 48 frames at 48 frames a second
// moves by 2. A negative count moves without end, and 0 does not move.
int MediaObject::SetMoveRates(double x, double y, double z, int32_t frames, int waitMode) {
    if (!Lock()) return 1;
    const bool settable = Settable();
    if (settable) {
        SetPlacementMode(0);
        positionRates_[0] = x, positionRates_[1] = y, positionRates_[2] = z;
        moveCountdown_ = frames;
    }
    Unlock();
    return settable ? RunFor(frames, waitMode) : 1;
}

int MediaObject::SetAngularMoveRates(double pan, double tilt, double distance, int32_t frames, int waitMode) {
    if (!Lock()) return 1;
    const bool settable = Settable();
    if (settable) {
        // Changing the mode clears the rates, so it has to come before they are set.
        SetPlacementMode(1);
        positionRates_[0] = pan, positionRates_[1] = tilt, positionRates_[2] = distance;
        moveCountdown_ = frames;
    }
    Unlock();
    return settable ? RunFor(frames, waitMode) : 1;
}

// Works in either placement mode, as the size has its own rates and countdown.
int MediaObject::SetSizeRates(double width, double depth, double height, int32_t frames, int waitMode) {
    if (!Lock()) return 1;
    const bool settable = Settable();
    if (settable) {
        sizeRates_[0] = width, sizeRates_[1] = depth, sizeRates_[2] = height;
        sizeCountdown_ = frames;
    }
    Unlock();
    return settable ? RunFor(frames, waitMode) : 1;
}

int MediaObject::SetCellAnimation(int32_t firstColumn, int32_t lastColumn, double columnRate, int32_t columnSteps,
                                  int32_t firstRow, int32_t lastRow, double rowRate, int32_t rowSteps, int waitMode) {
    if (!Lock()) return 1;
    const bool settable = Settable();
    if (settable) {
        const int32_t lastCol = int32_t(columns_ - 1), lastRowIndex = int32_t(rows_ - 1);
        // A negative first means 0 and a negative last means the grid's end. With 4 columns, first
        // 6 and last 1 become 3 and 1, then the swap makes them 1 to 3.
        firstColumn_ = firstColumn < 0 ? 0 : std::min(firstColumn, lastCol);
        firstRow_ = firstRow < 0 ? 0 : std::min(firstRow, lastRowIndex);
        lastColumn_ = lastColumn < 0 ? lastCol : std::min(lastColumn, lastCol);
        lastRow_ = lastRow < 0 ? lastRowIndex : std::min(lastRow, lastRowIndex);
        if (lastColumn_ < firstColumn_) std::swap(firstColumn_, lastColumn_);
        if (lastRow_ < firstRow_) std::swap(firstRow_, lastRow_);
        columnSteps_ = columnSteps, rowSteps_ = rowSteps;
        cellRates_[0] = columnRate, cellRates_[1] = rowRate;
    }
    Unlock();
    if (!settable) return 1;
    // In seconds; it stays negative when either count is endless. Otherwise the longer axis
    // decides: 8 steps at 4 a second take 2 seconds, 96 frames at a rate of 48.
    double duration = -1.0;
    if (columnSteps >= 0 && rowSteps >= 0) {
        if (columnRate != 0) duration = columnSteps / columnRate;
        if (rowRate != 0) duration = std::max(duration, rowSteps / rowRate);
    }
    int16_t frameRate = 48;
    if (engine_ && engine_->IsLoaded()) engine_->QueryFrameRate(frameRate);
    return RunFor(std::trunc(frameRate * duration), waitMode);
}

double MediaObject::DepthForSorting() const {
    if (!active_) return -1;
    // Objects tied to a hot spot sort as farther than any ordinary distance, and inactive ones get
    // -1.
    if (hotSpotSlot_ >= 0 || hotSpotId_ >= 0) return 9e99;
    if (placementMode_ == 1) return position_[2];
    return std::sqrt(position_[0] * position_[0] + position_[1] * position_[1] + position_[2] * position_[2]);
}

// Moves the object on by one frame and takes no lock itself. The test of the frame rate also
// protects the divisions below.
void MediaObject::AdvanceFrame(int16_t frameRate) {
    if (!active_ || frameRate <= 0) return;
    if (moveCountdown_ != 0) {
        for (int i = 0; i < 3; ++i) position_[i] += positionRates_[i] / frameRate;
        // Negative countdowns are left alone, which is what makes a movement endless.
        if (moveCountdown_ > 0) moveCountdown_ -= 1.0;
    }
    if (sizeCountdown_ != 0) {
        // A shrinking object stops at size 0 instead of turning negative.
        for (int i = 0; i < 3; ++i) size_[i] = std::max(0.0, size_[i] + sizeRates_[i] / frameRate);
        if (sizeCountdown_ > 0) sizeCountdown_ -= 1.0;
    }
    if (placementMode_ == 1) {
        position_[0] = WrapAngle(position_[0]);
        position_[1] = WrapAngle(position_[1]);
    }
    StepCell(cell_[0], cellRates_[0], columnSteps_, frameRate);
    StepCell(cell_[1], cellRates_[1], rowSteps_, frameRate);
    // Done even when no steps are left, so that a cell set by SetFrameCell or a newly narrowed
    // range takes effect.
    cell_[0] = WrapCell(cell_[0], firstColumn_, lastColumn_);
    cell_[1] = WrapCell(cell_[1], firstRow_, lastRow_);
}

MoviePlayer::EndNotice MediaObject::NoticeForEngine() const {
    EndNotice notice;
    if (!engine_) return notice;
    uint32_t index = 0xFFFF;
    // The test for i >= 0 ends the loop should the 16-bit index wrap. An object that is not found
    // keeps 0xFFFF.
    for (int16_t i = 0; i < engine_->MediaObjectCount() + 1 && i >= 0; ++i)
        if (engine_->GetMediaObject(i) == this) {
            index = uint32_t(i);
            break;
        }
    notice.window = engine_->notifyWindow_;
    notice.message = UINT(engine_->notifyMessage_);
    // The index goes into the high word and 32 into the low word: object 2 gives 131104.
    notice.lParam = LPARAM(index * 65536 + 32);
    return notice;
}

bool MediaObject::StartMovie(int32_t repeatCount, bool windowPlayback) {
    if (!active_ || !HasMovie()) return false;
    HWND window = windowPlayback && engine_ ? engine_->DrawWindow() : nullptr;
    // Any text from StartPlayback is queued for the engine and does not change the result.
    QueueNotice(StartPlayback(repeatCount, NoticeForEngine(), window));
    return true;
}

void MediaObject::QueueNotice(const std::string& notice) {
    if (notice.empty() || !engine_) return;
    std::string& pending = engine_->pendingNotice_;
    // Notices collect one to a line until the engine's pending text is emptied.
    pending += pending.empty() ? notice : "\n" + notice;
}

void MediaObject::OnPlaybackEnded(int flag) {
    // Posted, not sent, so playback does not wait for the receiving window.
    if (flag == 1 && Notice().window) PostMessage(Notice().window, Notice().message, 2, Notice().lParam);
}

const BITMAPINFOHEADER* MediaObject::PictureForFrame() {
    if (!active_) return nullptr;
    if (!HasMovie()) return picture_;
    std::string notice;
    // A movie's picture is fetched anew for each call and may differ from the last, so callers
    // should not keep the pointer from one frame to the next.
    picture_ = MovieFrame(notice);
    QueueNotice(notice);
    return picture_;
}
